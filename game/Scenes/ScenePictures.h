#pragma once
// The pictures of docs/style.md for the scene builders: the plates and icons
// the sprite generator draws, by name, and the button states that swap them.

#include <memory>
#include <string>

#include "Scenes/SceneStyle.h"
#include "engine/UI/Color.h"

namespace engine {
class Selectable;
class Sprite;
}  // namespace engine

namespace Gloamwick::Scenes::Style {

// A plate the generator draws under Sprites/UI ("ui_panel", "ui_button",
// "ui_dropdown", ...): 32 pixels square, its outline kept whole by a border
// of 8 pixels when stretched. Made here rather than read, so building a
// scene touches no file.
std::shared_ptr<const engine::Sprite> Plate(const std::string& name);
// A picture the generator draws whole on a clear ground (the icons under
// Sprites/Icons, "icon_battery" and the like, and the marks under
// Sprites/UI), stretched to the image.
std::shared_ptr<const engine::Sprite> Icon(const std::string& name);

// Gives a control docs/style.md's button states: the plate `plate` on its own
// image (kept white, so the picture shows its own colours), the highlighted,
// pressed and disabled plates, and the caption's tint per state.
void Dress(engine::Selectable* control, const std::string& plate = "ui_button");

}  // namespace Gloamwick::Scenes::Style
