/*
 * Builds the shared pieces of the menu screens out of engine objects: a panel with a heading and a
 * back button, a click that shows a panel, and a labelled dropdown and toggle. Each maker creates
 * child objects under the parent it is given, sizes and dresses them, and returns the object or
 * component that the caller goes on to wire. Wording is set by passing a key to Localize. Opening
 * and closing a screen both come down to SetActive on one object.
 */
#include "Scenes/MainMenuScreens.h"
#include "Scenes/Style.h"
#include "Scenes/SceneParts.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace Gloamwick::Scenes {
namespace {

// Labels sit to the left of their control, right-aligned on this line.
constexpr float kLabelWidth = 420.0f;

// The label's centre is kLabelWidth left of the control and its box is 40 narrower than that. For
// a control at x = 200 it is centred at -220 and 380 wide, so it ends at -30, 20 short of a
// 420-wide dropdown's left edge at -10.
engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, glm::vec2 at, const std::string& key) {
    auto* label = Place(engine::GameObject::Create(name + " Title", parent), at - glm::vec2{kLabelWidth, 0.0f},
                        {kLabelWidth - 40.0f, 60.0f})
                      ->AddComponent<engine::Text>();
    label->SetFontSize(36);
    label->raycastTarget = false;
    return Localize(label, key);
}

}  // namespace

engine::GameObject* MakeScreen(engine::GameObject* canvas, const std::string& name, const std::string& titleKey) {
    auto* screen = FullScreen(canvas, name);
    screen->AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.07f, 1.0f});
    auto* title = Place(engine::GameObject::Create(name + " Heading", screen), {0.0f, 440.0f}, {1200.0f, 110.0f})
                      ->AddComponent<engine::Text>();
    title->SetFontSize(72);
    title->raycastTarget = false;
    Localize(title, titleKey);
    auto* back = MakeButton(screen, "Back", {-760.0f, -440.0f}, "", {300.0f, 100.0f});
    Localize(CaptionOf(back), "b_back");
    // The listener keeps an engine::Ref and tests it on each click, so an empty reference makes
    // the click do nothing.
    back->onClick.AddListener([shown = engine::Ref<engine::GameObject>(screen)] {
        if (shown) shown->SetActive(false);
    });
    return screen;
}

void OpensOnClick(engine::Button* button, engine::GameObject* screen) {
    button->onClick.AddListener([shown = engine::Ref<engine::GameObject>(screen)] {
        if (shown) shown->SetActive(true);
    });
}

engine::Dropdown* MakeDropdown(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                               const std::string& labelKey, const std::vector<std::string>& options) {
    MakeLabel(parent, name, at, labelKey);
    auto* object = Place(engine::GameObject::Create(name, parent), at, {420.0f, 80.0f});
    object->AddComponent<engine::Image>();
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    Style::Dress(dropdown, "ui_dropdown");
    auto* arrow = Place(engine::GameObject::Create(name + " Arrow", object), {175.0f, 0.0f}, {48.0f, 48.0f})
                      ->AddComponent<engine::Image>();
    arrow->SetSprite(Style::Icon("ui_dropdown_arrow"));
    // The arrow and the caption lie over the plate; with raycasts off, a touch on them reaches the
    // plate, which carries the dropdown.
    arrow->raycastTarget = false;
    auto* caption = engine::GameObject::Create(name + " Label", object)->AddComponent<engine::Text>();
    caption->SetSize(400.0f, 70.0f);
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions(options);
    return dropdown;
}

engine::Toggle* MakeToggle(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& labelKey) {
    MakeLabel(parent, name, at, labelKey);
    auto* object = Place(engine::GameObject::Create(name, parent), at, {80.0f, 80.0f});
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    Style::Dress(toggle, "ui_toggle");
    // The mark is only sized, not placed: 56 inside an 80 box leaves a margin of 12 on each side.
    auto* mark = engine::GameObject::Create(name + " Checkmark", object)->AddComponent<engine::Image>();
    mark->SetSize(56.0f, 56.0f);
    mark->SetSprite(Style::Icon("ui_toggle_check"));
    mark->raycastTarget = false;
    toggle->graphic = mark;
    return toggle;
}

}  // namespace Gloamwick::Scenes
