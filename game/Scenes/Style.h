#pragma once
// docs/style.md's palette and type scale as the scene builders use them, and
// the names of the plates the sprite generator draws.

#include <memory>
#include <string>

#include "engine/UI/Color.h"

namespace engine {
class Selectable;
class Sprite;
}

namespace Gloamwick::Scenes::Style {

inline constexpr engine::Color kInk{0.043f, 0.047f, 0.059f, 1.0f};
inline constexpr engine::Color kPanel{0.086f, 0.094f, 0.114f, 1.0f};
inline constexpr engine::Color kPlate{0.137f, 0.149f, 0.176f, 1.0f};
inline constexpr engine::Color kPlateHover{0.184f, 0.200f, 0.235f, 1.0f};
inline constexpr engine::Color kPlatePressed{0.102f, 0.110f, 0.129f, 1.0f};
inline constexpr engine::Color kNeutral{0.165f, 0.176f, 0.204f, 1.0f};
inline constexpr engine::Color kBorder{0.231f, 0.247f, 0.286f, 1.0f};
inline constexpr engine::Color kText{0.902f, 0.882f, 0.839f, 1.0f};
inline constexpr engine::Color kTextDim{0.663f, 0.647f, 0.612f, 1.0f};
inline constexpr engine::Color kTextDisabled{0.541f, 0.533f, 0.502f, 1.0f};
inline constexpr engine::Color kAccent{0.851f, 0.643f, 0.255f, 1.0f};
inline constexpr engine::Color kDanger{0.910f, 0.341f, 0.298f, 1.0f};
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};

inline constexpr int kDisplay = 96;
inline constexpr int kHeading = 56;
inline constexpr int kBody = 40;
inline constexpr int kSmall = 28;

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
