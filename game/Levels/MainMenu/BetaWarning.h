#pragma once

#include "Levels/MainMenu/SecuencialWindow.h"
#include "engine/Object.h"

namespace Gloamwick::OtherLevels {

// The test-build notice: shown at each start of the menu until the player
// acknowledges it, and again once the game's version changes.
class BetaWarning : public SecuencialWindow {
public:
    engine::Ref<engine::GameObject> betaWindow;

    static void RegisterOperations();
    void Show();
    void Viewed();
};

}  // namespace Gloamwick::OtherLevels
