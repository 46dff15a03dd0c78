#pragma once
// The widgets the scene builders lay their screens out with, in the look of
// docs/style.md: placing, buttons, texts, panels, windows and bars.

#include <string>

#include <glm/glm.hpp>

#include "engine/UI/Color.h"
#include "engine/UI/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace Gloamwick::Scenes {

// A button with a caption child, named `name` for scripts and tests.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size = {360.0f, 110.0f});
// Sets where an object's rectangle sits (its pivot, relative to the nearest
// ancestor with a rectangle) and how big it is.
engine::GameObject* Place(engine::GameObject* object, glm::vec2 at, glm::vec2 size);
// A new object covering the whole 1920 by 1080 canvas.
engine::GameObject* FullScreen(engine::GameObject* parent, const std::string& name);
// The label shows the default table's text of `key` in the player's language.
engine::Text* Localize(engine::Text* label, const std::string& key);
engine::Text* CaptionOf(engine::Button* button);
// The button's caption shows the text of `key`, as Localize does.
engine::Button* Captioned(engine::Button* button, const std::string& key);

// A bordered plate of `fill` named `name`: the border is the object's own
// image, the fill its first child, so whatever else is put under it lies
// over both. Neither takes a touch.
engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                              const engine::Color& fill);
// A window over the screen: `name` is the dim veil over the whole canvas,
// which takes every touch meant for what lies beneath and is what opens and
// closes; on it, centred, the panel `name + " Panel"` that holds the content.
struct Window {
    engine::GameObject* veil;
    engine::GameObject* panel;
};
Window MakeWindow(engine::GameObject* canvas, const std::string& name, glm::vec2 size);
// An image of `color` that only shows: the controls take the touches.
engine::Image* MakePicture(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                           const engine::Color& color);
// A text that takes no touch, in the look's text colour unless told.
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size, int fontSize,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A bar: the trough, its fill growing from the left, and beside it the label
// of `labelKey` saying what it measures. Returns the fill.
enum class LabelSide { Left, Above, Below };
engine::Image* MakeBar(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                       const std::string& labelKey, LabelSide side = LabelSide::Left);

}  // namespace Gloamwick::Scenes
