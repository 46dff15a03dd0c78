#include "Scenes/ScenePictures.h"

#include <memory>

#include "engine/UI/Image.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"

namespace Gloamwick::Scenes::Style {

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

}  // namespace Gloamwick::Scenes::Style
