#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "Levels/MainMenu/GetVersionScreen.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

OtherLevels::CheckOutdatedVersion* BuildVersionCheck(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* label = engine::GameObject::Create("Version", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(label->gameObject())->SetAnchoredPosition({820.0f, -500.0f});
    label->SetSize(240.0f, 40.0f);
    label->SetFontSize(24);
    label->raycastTarget = false;
    label->gameObject()->AddComponent<OtherLevels::GetVersionScreen>();

    auto* check = engine::GameObject::Create("Version Check", canvas)->AddComponent<OtherLevels::CheckOutdatedVersion>();
    auto* window = FullScreen(canvas, "Outdated Version Window");
    window->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    auto* text = engine::GameObject::Create("Outdated Version Text", window)->AddComponent<engine::Text>();
    text->SetSize(1400.0f, 300.0f);
    text->raycastTarget = false;
    Localize(text, "outdated_version");
    auto* close = MakeButton(window, "Close Notice", {0.0f, -250.0f}, "");
    Localize(CaptionOf(close), "b_close");
    close->onClick.AddCall(check, "Hide");
    window->SetActive(false);
    check->outdatedWindow = window;
    return check;
}

}  // namespace Gloamwick::Scenes
