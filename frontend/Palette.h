#pragma once
// The colours of docs/style.md that the window itself paints with, under
// the names the style gives them.

#include "engine/UI/Color.h"

namespace frontend::palette {

// The backdrop of every screen.
inline constexpr engine::Color32 kInk{0x0B, 0x0C, 0x0F, 0xFF};
// A plate held down.
inline constexpr engine::Color32 kPlatePressed{0x1A, 0x1C, 0x21, 0xFF};
// An image whose sprite has no picture.
inline constexpr engine::Color32 kNeutral{0x2A, 0x2D, 0x34, 0xFF};
// Panel and plate outlines.
inline constexpr engine::Color32 kBorder{0x3B, 0x3F, 0x49, 0xFF};
// The outline's width in canvas pixels.
inline constexpr float kBorderWidth = 2.0f;
// Body text and captions.
inline constexpr engine::Color32 kText{0xE6, 0xE1, 0xD6, 0xFF};
// Captions of disabled controls.
inline constexpr engine::Color32 kTextDisabled{0x8A, 0x88, 0x80, 0xFF};
// The warm accent: focus, progress, charge, the title.
inline constexpr engine::Color32 kAccent{0xD9, 0xA4, 0x41, 0xFF};
// A threat, a low battery, a warning title.
inline constexpr engine::Color32 kDanger{0xE8, 0x57, 0x4C, 0xFF};

}  // namespace frontend::palette
