#pragma once
// The main menu's start-up windows, each built by its own function, and the
// error pop-up that lives with the start-up holder.

#include <string>

class ErrorHandlePopUp;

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

// The error pop-up with its hidden window and "Close Error" button. Not
// initialised: the start-up holder does that.
ErrorHandlePopUp* BuildErrorHandlePopUp(engine::GameObject* parent);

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
