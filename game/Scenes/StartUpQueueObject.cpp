/*
 * Puts the three start-up windows of the main menu into one call list on a new object. The order
 * of the AddCall lines is the order of the queue, and the calls are bound by method name.
 */
#include "Levels/MainMenu/BetaWarning.h"
#include "Levels/MainMenu/ChangelogWindow.h"
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "Levels/MainMenu/EnableWindowOnStart.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"

namespace Gloamwick::Scenes {

OtherLevels::EnableWindowOnStart* BuildStartUpQueue(OtherLevels::BetaWarning* betaWarning,
                                                    OtherLevels::ChangelogWindow* changelog,
                                                    OtherLevels::CheckOutdatedVersion* versionCheck) {
    // Runs before Create, so a missing window throws before the queue object is made.
    Require(betaWarning && changelog && versionCheck, "Main Menu", "every start-up window");
    auto* queue = engine::GameObject::Create("Start Up Windows")->AddComponent<OtherLevels::EnableWindowOnStart>();
    queue->startFunction.AddCall(betaWarning, "Show");
    queue->startFunction.AddCall(changelog, "ForceShow");
    queue->startFunction.AddCall(versionCheck, "Show");
    return queue;
}

}  // namespace Gloamwick::Scenes
