#pragma once
// The game's one look in numbers, as docs/style.md writes it down: every
// scene builder takes its colours and text sizes from here.

#include "engine/UI/Color.h"

namespace Gloamwick::Scenes::Style {

inline constexpr engine::Color kInk{0.043f, 0.047f, 0.059f, 1.0f};
inline constexpr engine::Color kPanel{0.086f, 0.094f, 0.114f, 1.0f};
inline constexpr engine::Color kPlate{0.137f, 0.149f, 0.176f, 1.0f};
inline constexpr engine::Color kNeutral{0.165f, 0.176f, 0.204f, 1.0f};
inline constexpr engine::Color kBorder{0.231f, 0.247f, 0.286f, 1.0f};
inline constexpr engine::Color kText{0.902f, 0.882f, 0.839f, 1.0f};
inline constexpr engine::Color kTextDim{0.663f, 0.647f, 0.612f, 1.0f};
inline constexpr engine::Color kAccent{0.851f, 0.643f, 0.255f, 1.0f};
inline constexpr engine::Color kDanger{0.910f, 0.341f, 0.298f, 1.0f};
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};

inline constexpr int kDisplay = 96;
inline constexpr int kHeading = 56;
inline constexpr int kBody = 40;
inline constexpr int kSmall = 28;

// Around a panel's or a plate's edge.
inline constexpr float kBorderWidth = 2.0f;
// Between a panel's edge and what it holds.
inline constexpr float kPadding = 40.0f;

}  // namespace Gloamwick::Scenes::Style
