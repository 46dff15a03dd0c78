/*
 * Assembles the stock controls of a scene from engine objects, sized, placed and coloured in the
 * shared style. Place fixes a rectangle's size and position for nearly all of them, and larger
 * widgets are made from smaller ones: a window is a veil with a panel on it, a bar is a panel with
 * a level and a localised text. A button and its caption are tied together only by the child's
 * name.
 */
#include "Scenes/SceneWidgets.h"

#include "Core/Others/LocalizationPCMobile.h"
#include "Scenes/ScenePictures.h"
#include "Scenes/SceneStyle.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

engine::GameObject* Place(engine::GameObject* object, glm::vec2 at, glm::vec2 size) {
    auto* rect = engine::RectTransform::Of(object);
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    return object;
}

engine::GameObject* FullScreen(engine::GameObject* parent, const std::string& name) {
    // (960, 540) is the middle of the canvas, so whatever is placed under the result counts from
    // the screen's centre: x -960 is the left edge, y 540 the top.
    return Place(engine::GameObject::Create(name, parent), {960.0f, 540.0f}, {1920.0f, 1080.0f});
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size) {
    auto* object = Place(engine::GameObject::Create(name, parent), at, size);
    // Dark plates with light captions, so a caption reads on any background;
    // docs/style.md's button states for the pointer over it, holding it, or a
    // button that does not answer.
    object->AddComponent<engine::Image>();
    // CaptionOf finds the caption by this exact name, so the suffix must stay the same in both.
    auto* label = engine::GameObject::Create(name + " Label", object)->AddComponent<engine::Text>();
    label->SetSize(size.x, size.y);
    label->SetText(caption);
    label->SetFontSize(Style::kBody);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Dress computes its pressed and disabled tints as ratios to kText, so the caption has to
    // start in that colour to end up in the accent or the disabled one.
    label->SetColor(Style::kText);
    label->raycastTarget = false;  // the button, not its caption, takes the touch
    auto* button = object->AddComponent<engine::Button>();
    // Needs the Image added above: Dress puts the plate on it and skips that step when the object
    // has none.
    Style::Dress(button);
    return button;
}

engine::Text* Localize(engine::Text* label, const std::string& key) {
    auto* localized = label->gameObject()->AddComponent<LocalizationPCMobile>();
    // Both ids get the same key, so the wording doesn't differ between PC and mobile.
    localized->textIdPC = key;
    localized->textIdMobile = key;
    return label;
}

engine::Text* CaptionOf(engine::Button* button) {
    // The lookup uses the button's current name, so it works for buttons from MakeButton that
    // haven't been renamed since.
    return button->gameObject()->FindChild(button->gameObject()->name() + " Label")->GetComponent<engine::Text>();
}

engine::Button* Captioned(engine::Button* button, const std::string& key) {
    Localize(CaptionOf(button), key);
    return button;
}

engine::Image* MakePicture(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                           const engine::Color& color) {
    auto* image = Place(engine::GameObject::Create(name, parent), at, size)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                              const engine::Color& fill) {
    auto* panel = Place(engine::GameObject::Create(name, parent), at, size);
    auto* border = panel->AddComponent<engine::Image>();
    border->SetColor(Style::kBorder);
    border->raycastTarget = false;
    // The border shows because the fill is smaller: an 880 by 495 panel gets an 876 by 491 fill,
    // leaving 2 uncovered on each side.
    auto* inside = Place(engine::GameObject::Create(name + " Fill", panel), {0.0f, 0.0f},
                         size - glm::vec2{2.0f * Style::kBorderWidth})
                       ->AddComponent<engine::Image>();
    inside->SetColor(fill);
    inside->raycastTarget = false;
    return panel;
}

Window MakeWindow(engine::GameObject* canvas, const std::string& name, glm::vec2 size) {
    auto* veil = FullScreen(canvas, name);
    // Unlike the panel's images, the veil's image keeps its raycast setting, which is how it
    // catches touches. The window is returned active, so one that starts closed must be
    // deactivated by the caller.
    veil->AddComponent<engine::Image>()->SetColor(Style::kDim);
    return {veil, MakePanel(veil, name + " Panel", {0.0f, 0.0f}, size, Style::kPanel)};
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size, int fontSize,
                       engine::TextAnchor alignment) {
    auto* text = Place(engine::GameObject::Create(name, parent), at, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetColor(Style::kText);
    text->raycastTarget = false;
    return text;
}

engine::Image* MakeBar(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                       const std::string& labelKey, LabelSide side) {
    auto* trough = MakePanel(parent, name, at, size, Style::kPanel);
    // Created after the panel's own fill and with the same size, so it hides that fill at full
    // level and uncovers it as the level drops.
    auto* fill = Place(engine::GameObject::Create(name + " Level", trough), {0.0f, 0.0f},
                       size - glm::vec2{2.0f * Style::kBorderWidth})
                     ->AddComponent<engine::Image>();
    fill->SetColor(Style::kAccent);
    fill->SetType(engine::Image::Type::Filled);
    fill->raycastTarget = false;
    // Beside the bar, as tall as one small line: at its left, right-aligned
    // towards it, or centred above or below it.
    constexpr float kGap = 12.0f;
    const glm::vec2 labelSize{side == LabelSide::Left ? 360.0f : size.x, 40.0f};
    const float offset = size.y * 0.5f + kGap + labelSize.y * 0.5f;
    // For a bar 300 by 30, Left centres the label at -150 - 12 - 180 = -342, which puts its right
    // edge 12 short of the bar. Above and below, the centre lies 15 + 12 + 20 = 47 from the bar's
    // own.
    const glm::vec2 labelAt = side == LabelSide::Left    ? glm::vec2{-size.x * 0.5f - kGap - labelSize.x * 0.5f, 0.0f}
                              : side == LabelSide::Above ? glm::vec2{0.0f, offset}
                                                         : glm::vec2{0.0f, -offset};
    Localize(MakeText(trough, name + " Label", labelAt, labelSize, Style::kSmall,
                      side == LabelSide::Left ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleCenter),
             labelKey);
    return fill;
}

}  // namespace Gloamwick::Scenes
