#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Gloamwick::OtherLevels {

// Frees memory, then waits for the start-up holder to bring every service up
// before it loads the studio intro.
class SettingsAwake : public engine::Behaviour {
public:
    static constexpr const char* kIntroScene = "TamselGames Intro";

    void Start() override;

private:
    engine::Routine LoadSceneAsync();
};

}  // namespace Gloamwick::OtherLevels
