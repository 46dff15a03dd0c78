#pragma once
// The colours of docs/style.md that the window itself paints with.

#include "engine/UI/Color.h"

namespace frontend::palette {

// An image whose sprite has no picture.
inline constexpr engine::Color32 kNeutral{0x2A, 0x2D, 0x34, 0xFF};
// Panel and plate outlines.
inline constexpr engine::Color32 kBorder{0x3B, 0x3F, 0x49, 0xFF};
// The outline's width in canvas pixels.
inline constexpr float kBorderWidth = 2.0f;

}  // namespace frontend::palette
