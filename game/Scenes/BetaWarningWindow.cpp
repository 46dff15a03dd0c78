/*
 * Builds the beta notice as two parts, a logic object and a window, then ties them together: the
 * button calls "Viewed" on the logic, which holds the window.
 */
#include "Levels/MainMenu/BetaWarning.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"

namespace Gloamwick::Scenes {

OtherLevels::BetaWarning* BuildBetaWarning(engine::GameObject* canvas) {
    auto* notice = engine::GameObject::Create("Beta Warning", canvas)->AddComponent<OtherLevels::BetaWarning>();
    const NoticeWindow built = BuildNoticeWindow(canvas, "Beta Warning Window", "beta_warning", "Got It", "b_got_it");
    built.button->onClick.AddCall(notice, "Viewed");
    notice->betaWindow = built.window;
    return notice;
}

}  // namespace Gloamwick::Scenes
