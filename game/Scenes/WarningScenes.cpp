#include <string>

#include "Core/Others/ChnageSceneAnimEvent.h"
#include "Core/Others/SimpleChangeScene.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneSound.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

namespace {

// Long enough to read the warning twice; a tap cuts it short.
constexpr float kWarningSeconds = 6.0f;
// "Pre Main Menu" only lets the fade settle before the menu is built.
constexpr float kPreMenuSeconds = 0.5f;

// A clip whose event at its end loads `next`.
void LeaveAfter(engine::GameObject* object, const char* clip, float seconds, const std::string& next) {
    object->AddComponent<ChnageSceneAnimEvent>();
    auto* timer = object->AddComponent<engine::Animation>();
    timer->AddClip(clip, seconds);
    timer->AddEvent(clip, seconds, "ChnageScene", next);
    timer->playAutomatically = true;
}

}  // namespace

// "Warning Message": what the game is about to show, then on to the menu.
void BuildWarningMessage() {
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");

    // The whole screen is the button: any tap goes on.
    auto* tap = MakeButton(canvas, "Warning", {960.0f, 540.0f}, "", {1920.0f, 1080.0f});
    tap->GetComponent<engine::Image>()->SetColor(engine::Color::black);
    auto* text = engine::GameObject::Create("Warning Text", tap->gameObject())->AddComponent<engine::Text>();
    text->SetSize(1500.0f, 500.0f);
    text->SetFontSize(Style::kBody);
    text->raycastTarget = false;
    Localize(text, "warning_message");

    auto* logic = engine::GameObject::Create("Warning Logic");
    LeaveAfter(logic, "ShowWarning", kWarningSeconds, "Pre Main Menu");
    logic->AddComponent<SimpleChangeScene>()->BindChangeScene(tap->onClick, "Pre Main Menu");

    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);
    BuildLoop("Warning Drone", 9.6f);
}

// "Pre Main Menu": a black moment between the warning and the menu.
void BuildPreMainMenu() {
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* logic = engine::GameObject::Create("Pre Main Menu Logic");
    LeaveAfter(logic, "Wait", kPreMenuSeconds, "Main Menu");
    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::None);
}

}  // namespace Gloamwick::Scenes
