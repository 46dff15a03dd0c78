#include "Core/Others/LocalizationPCMobile.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Style.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

namespace Style {

std::shared_ptr<const engine::Sprite> Plate(const std::string& name) {
    return std::make_shared<const engine::Sprite>(name, 32.0f, 32.0f, 100.0f, 8.0f);
}

std::shared_ptr<const engine::Sprite> Icon(const std::string& name) {
    return std::make_shared<const engine::Sprite>(name, 128.0f, 128.0f);
}

namespace {

// What a colour must be multiplied by to become `to`: the caption is drawn in
// the text colour and the control's state tints it.
engine::Color TintFrom(const engine::Color& from, const engine::Color& to) {
    return {to.r / from.r, to.g / from.g, to.b / from.b, 1.0f};
}

}  // namespace

void Dress(engine::Selectable* control, const std::string& plate) {
    if (auto* image = control->GetComponent<engine::Image>()) {
        image->SetSprite(Plate(plate));
        image->SetColor(engine::Color::white);
    }
    control->spriteState.highlightedSprite = Plate("ui_button_highlighted");
    control->spriteState.pressedSprite = Plate("ui_button_pressed");
    control->spriteState.disabledSprite = Plate("ui_button_disabled");
    control->colors.pressedColor = TintFrom(kText, kAccent);
    control->colors.disabledColor = TintFrom(kText, kTextDisabled);
}

}  // namespace Style

engine::GameObject* Place(engine::GameObject* object, glm::vec2 at, glm::vec2 size) {
    auto* rect = engine::RectTransform::Of(object);
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    return object;
}

engine::GameObject* FullScreen(engine::GameObject* parent, const std::string& name) {
    return Place(engine::GameObject::Create(name, parent), {960.0f, 540.0f}, {1920.0f, 1080.0f});
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size) {
    auto* object = Place(engine::GameObject::Create(name, parent), at, size);
    // Dark plates with light captions, so a caption reads on any background;
    // docs/style.md's button states for the pointer over it, holding it, or a
    // button that does not answer.
    object->AddComponent<engine::Image>();
    auto* label = engine::GameObject::Create(name + " Label", object)->AddComponent<engine::Text>();
    label->SetSize(size.x, size.y);
    label->SetText(caption);
    label->SetFontSize(Style::kBody);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(Style::kText);
    label->raycastTarget = false;  // the button, not its caption, takes the touch
    auto* button = object->AddComponent<engine::Button>();
    Style::Dress(button);
    return button;
}

engine::Text* Localize(engine::Text* label, const std::string& key) {
    auto* localized = label->gameObject()->AddComponent<LocalizationPCMobile>();
    localized->textIdPC = key;
    localized->textIdMobile = key;
    return label;
}

engine::Text* CaptionOf(engine::Button* button) {
    return button->gameObject()->FindChild(button->gameObject()->name() + " Label")->GetComponent<engine::Text>();
}

}  // namespace Gloamwick::Scenes
