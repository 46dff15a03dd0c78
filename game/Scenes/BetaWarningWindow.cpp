#include "Levels/MainMenu/BetaWarning.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

OtherLevels::BetaWarning* BuildBetaWarning(engine::GameObject* canvas) {
    auto* notice = engine::GameObject::Create("Beta Warning", canvas)->AddComponent<OtherLevels::BetaWarning>();
    auto* window = FullScreen(canvas, "Beta Warning Window");
    window->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    auto* text = engine::GameObject::Create("Beta Warning Text", window)->AddComponent<engine::Text>();
    text->SetSize(1400.0f, 300.0f);
    text->raycastTarget = false;
    Localize(text, "beta_warning");
    auto* gotIt = MakeButton(window, "Got It", {0.0f, -250.0f}, "");
    Localize(CaptionOf(gotIt), "b_got_it");
    gotIt->onClick.AddCall(notice, "Viewed");
    window->SetActive(false);
    notice->betaWindow = window;
    return notice;
}

}  // namespace Gloamwick::Scenes
