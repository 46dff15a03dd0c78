/*
 * Assembles the common parts of the menu screens and gives them one look from the Style constants.
 * MakeScreen and OpensOnClick form a pair, since the listeners they add switch the same screen
 * object off and on. The dropdown and toggle makers first place a label beside the control, then
 * build the control's plate, behaviour and inner graphics, and return the component for the caller
 * to bind. The dropdown also receives two callbacks that dress its list and its items later on.
 */
#include "Scenes/MainMenuScreens.h"

#include "Scenes/ScenePictures.h"
#include "Scenes/SceneWidgets.h"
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
constexpr float kLabelWidth = 560.0f;

// The label's right edge falls 300 left of the control's position whatever the control's width:
// 560 back to the centre, then half of the 520 width forward. Controls sharing an x therefore get
// labels that end on one line; at x = 200 that line is -100.
engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, glm::vec2 at, const std::string& key) {
    auto* label = Place(engine::GameObject::Create(name + " Title", parent), at - glm::vec2{kLabelWidth, 0.0f},
                        {kLabelWidth - 40.0f, 60.0f})
                      ->AddComponent<engine::Text>();
    label->SetFontSize(Style::kBody);
    label->SetAlignment(engine::TextAnchor::MiddleRight);
    label->SetColor(Style::kText);
    label->raycastTarget = false;
    return Localize(label, key);
}

}  // namespace

engine::GameObject* MakeScreen(engine::GameObject* canvas, const std::string& name, const std::string& titleKey) {
    auto* screen = FullScreen(canvas, name);
    screen->AddComponent<engine::Image>()->SetColor(Style::kInk);
    auto* title = Place(engine::GameObject::Create(name + " Heading", screen), {0.0f, 440.0f}, {1200.0f, 110.0f})
                      ->AddComponent<engine::Text>();
    title->SetFontSize(Style::kHeading);
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    title->SetColor(Style::kText);
    title->raycastTarget = false;
    Localize(title, titleKey);
    auto* back = MakeButton(screen, "Back", {-760.0f, -480.0f}, "", {300.0f, 80.0f});
    Localize(CaptionOf(back), "b_back");
    // Back only hides the screen, so its objects and their values are still there at the next
    // opening.
    back->onClick.AddSetActive(screen, false);
    return screen;
}

void OpensOnClick(engine::Button* button, engine::GameObject* screen) { button->onClick.AddSetActive(screen, true); }

engine::Dropdown* MakeDropdown(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                               const std::string& labelKey, const std::vector<std::string>& options) {
    MakeLabel(parent, name, at, labelKey);
    auto* object = Place(engine::GameObject::Create(name, parent), at, {420.0f, 80.0f});
    object->AddComponent<engine::Image>()->SetColor(Style::kPlate);
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    Style::Dress(dropdown, "ui_dropdown");
    // Shifted 10 left and 380 wide, the caption starts at -200, which is 10 inside the plate's
    // left edge at -210.
    auto* caption = MakeText(object, name + " Label", {-10.0f, 0.0f}, {380.0f, 70.0f}, Style::kBody,
                             engine::TextAnchor::MiddleLeft);
    // What opens the list, at the plate's right end.
    auto* arrow = Place(engine::GameObject::Create(name + " Arrow", object), {180.0f, 0.0f}, {40.0f, 40.0f})
                      ->AddComponent<engine::Image>();
    arrow->SetSprite(Style::Icon("ui_dropdown_arrow"));
    arrow->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions(options);
    // The open list in the same look: a panel holding one plate per option,
    // as tall as the control, lit under the pointer like a button; the
    // chosen option's caption in the accent.
    dropdown->itemHeight = 80.0f;
    dropdown->listPadding = Style::kBorderWidth * 4.0f;
    // Neither callback captures anything, so both stay valid after this function has returned.
    dropdown->dressList = [](engine::Image& panel) {
        panel.SetSprite(Style::Plate("ui_panel"));
        panel.SetColor(engine::Color::white);
    };
    // The item must carry an Image, because its rect is read without a test. A 420 by 80 plate
    // gives a 380 by 70 label, the same size as the control's own caption.
    dropdown->dressItem = [](engine::Selectable& item, engine::Text& label, bool chosen) {
        Style::Dress(&item);
        const engine::Rect plate = item.GetComponent<engine::Image>()->rect();
        // Inset as the control's own caption is.
        label.SetSize(plate.width - 40.0f, plate.height - 10.0f);
        label.SetFontSize(Style::kBody);
        label.SetAlignment(engine::TextAnchor::MiddleLeft);
        // Both cases set the colour, so a label that was dressed as chosen before returns to the
        // plain colour when dressed again.
        label.SetColor(chosen ? Style::kAccent : Style::kText);
    };
    return dropdown;
}

engine::Toggle* MakeToggle(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& labelKey) {
    MakeLabel(parent, name, at, labelKey);
    auto* object = Place(engine::GameObject::Create(name, parent), at, {80.0f, 80.0f});
    object->AddComponent<engine::Image>()->SetColor(Style::kPlate);
    auto* toggle = object->AddComponent<engine::Toggle>();
    Style::Dress(toggle, "ui_toggle");
    auto* mark = engine::GameObject::Create(name + " Checkmark", object)->AddComponent<engine::Image>();
    mark->SetSize(48.0f, 48.0f);
    mark->SetSprite(Style::Icon("ui_toggle_check"));
    // The check mark covers the middle of the box, so it must let the touch through to the object
    // that owns the toggle.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    return toggle;
}

}  // namespace Gloamwick::Scenes
