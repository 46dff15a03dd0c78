/*
 * Adds a small version label to the menu and a hidden notice to the canvas, with a
 * CheckOutdatedVersion component that is given the notice to control. The label's text is left to
 * GetVersionScreen; the notice's button calls Hide on the component by name.
 */
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "Levels/MainMenu/GetVersionScreen.h"
#include "Scenes/StartUpWindows.h"
#include "Scenes/Style.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

OtherLevels::CheckOutdatedVersion* BuildVersionCheck(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* label = engine::GameObject::Create("Version", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(label->gameObject())->SetAnchoredPosition({820.0f, -500.0f});
    label->SetSize(240.0f, 40.0f);
    // The type scale's small step in the dim text colour, like every note.
    label->SetFontSize(Style::kSmall);
    label->SetColor(Style::kTextDim);
    label->SetAlignment(engine::TextAnchor::MiddleRight);
    label->raycastTarget = false;
    label->gameObject()->AddComponent<OtherLevels::GetVersionScreen>();

    // Sits on its own object beside the window, so hiding the window does not switch off the
    // component that has to show it.
    auto* check = engine::GameObject::Create("Version Check", canvas)->AddComponent<OtherLevels::CheckOutdatedVersion>();
    const NoticeWindow built =
        BuildNoticeWindow(canvas, "Outdated Version Window", "outdated_version", "Close Notice", "b_close");
    built.button->onClick.AddCall(check, "Hide");
    check->outdatedWindow = built.window;
    return check;
}

}  // namespace Gloamwick::Scenes
