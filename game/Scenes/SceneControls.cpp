#include "Scenes/SceneControls.h"

#include <string>

#include "Core/Others/KeyExit.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/UI/Color.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

namespace {
// Top-left corner of the 1920 by 1080 canvas, clear of the level's own
// controls, which sit along the bottom and the sides.
constexpr glm::vec2 kButtonCentre{100.0f, 980.0f};
constexpr glm::vec2 kButtonSize{140.0f, 140.0f};
}  // namespace

engine::EventSystem* BuildEventSystem(engine::GameObject* parent) {
    return engine::GameObject::Create("EventSystem", parent)->AddComponent<engine::EventSystem>();
}

KeyExit* BuildKeyExit(engine::GameObject* canvasParent) {
    // The component sits above its button: hiding the button must not stop
    // the component that shows it again.
    auto* root = engine::GameObject::Create("KeyExit", canvasParent);
    auto* keyExit = root->AddComponent<KeyExit>();

    auto* buttonObject = engine::GameObject::Create("Exit Level", root);
    auto* buttonRect = engine::RectTransform::Of(buttonObject);
    buttonRect->SetAnchoredPosition(kButtonCentre);
    buttonRect->SetSize(kButtonSize);
    auto* background = buttonObject->AddComponent<engine::Image>();
    background->SetColor(Style::kPlate);
    auto* trigger = buttonObject->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.AddCall(keyExit, "Hold");
    trigger->onPointerUp.AddCall(keyExit, "UnHold");

    // Drawn over the button's background; it lets the touch through to the
    // button, which owns the trigger.
    auto* fillObject = engine::GameObject::Create("Fill", buttonObject);
    engine::RectTransform::Of(fillObject)->SetSize(kButtonSize);
    auto* fill = fillObject->AddComponent<engine::Image>();
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    fill->SetColor(Style::kAccent);
    fill->raycastTarget = false;

    // What the control does, over its fill.
    Localize(MakeText(buttonObject, "Exit Level Caption", {0.0f, 0.0f}, kButtonSize - glm::vec2{12.0f}, Style::kSmall),
             "b_exit");

    // To the right of the button; transparent until the button is held.
    auto* hintObject = engine::GameObject::Create("Hint", buttonObject);
    auto* hintRect = engine::RectTransform::Of(hintObject);
    hintRect->SetPivot({0.0f, 0.5f});
    hintRect->SetAnchoredPosition({kButtonSize.x * 0.5f + 20.0f, 0.0f});
    hintRect->SetSize(520.0f, 50.0f);
    auto* hint = hintObject->AddComponent<engine::Text>();
    hint->SetFontSize(Style::kSmall);
    hint->SetAlignment(engine::TextAnchor::MiddleLeft);
    hint->SetColor(engine::Color(Style::kText.r, Style::kText.g, Style::kText.b, 0.0f));
    hint->raycastTarget = false;
    Localize(hint, "hold_to_exit");

    keyExit->text = hint;
    keyExit->image = fill;
    keyExit->button = buttonObject;
    keyExit->isEnabled = true;

    const std::string scene = "KeyExit";
    Require(keyExit->text && keyExit->image && keyExit->button, scene, "a reference is unset");
    for (const engine::GameObject* g = root; g; g = g->parent())
        Require(g != keyExit->button.get(), scene, "the button holds the component that shows it");
    return keyExit;
}

}  // namespace Gloamwick::Scenes
