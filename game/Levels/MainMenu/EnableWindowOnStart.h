#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SceneEvent.h"

namespace Gloamwick::OtherLevels {

// Opens the main menu's start-up windows one after another: calls one
// window's opening operation, waits until that window no longer needs the
// player, then goes on with the next.
class EnableWindowOnStart : public engine::Behaviour {
public:
    // The ordered calls: a window and one of its public operations each. The
    // list is only ever read, never raised as a whole.
    class WindowFunctions : public engine::SceneEvent {};

    WindowFunctions startFunction;

    void Start() override;

private:
    engine::Routine StartFunctions();
};

}  // namespace Gloamwick::OtherLevels
