#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Gloamwick::OtherLevels {

// The game's own way out: fade to black, then quit.
class CloseGame : public engine::Behaviour {
public:
    static void RegisterOperations();
    void Close();

private:
    engine::Routine Quit();
};

}  // namespace Gloamwick::OtherLevels
