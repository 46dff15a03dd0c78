#pragma once
// The main menu's start-up windows, each built by its own function.

#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Gloamwick::OtherLevels {
class BetaWarning;
class ChangelogWindow;
class CheckOutdatedVersion;
class EnableWindowOnStart;
}  // namespace Gloamwick::OtherLevels

namespace Gloamwick::Scenes {

// A hidden full-screen notice: a dimmed screen that takes every touch meant
// for what lies beneath, the text of `textKey` and one button.
struct NoticeWindow {
    engine::GameObject* window;
    engine::Button* button;
};
NoticeWindow BuildNoticeWindow(engine::GameObject* canvas, const std::string& name, const std::string& textKey,
                               const std::string& buttonName, const std::string& buttonKey);

// The test-build notice, hidden, acknowledged with "Got It".
OtherLevels::BetaWarning* BuildBetaWarning(engine::GameObject* canvas);

// The changelog window, hidden, closed with "Close Changelog", its entries
// made from the changelog asset; and the menu's "Changelog" button.
OtherLevels::ChangelogWindow* BuildChangelogWindow(engine::GameObject* canvas, engine::GameObject* menu);

// The outdated-version notice, hidden, closed with "Close Notice"; and the
// version label on the menu.
OtherLevels::CheckOutdatedVersion* BuildVersionCheck(engine::GameObject* canvas, engine::GameObject* menu);

// The queue that opens the three windows one after another, in this order.
OtherLevels::EnableWindowOnStart* BuildStartUpQueue(OtherLevels::BetaWarning* betaWarning,
                                                    OtherLevels::ChangelogWindow* changelog,
                                                    OtherLevels::CheckOutdatedVersion* versionCheck);

}  // namespace Gloamwick::Scenes
