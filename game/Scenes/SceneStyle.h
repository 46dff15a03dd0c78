#pragma once
// The game's one look in numbers, as docs/style.md writes it down: every
// scene builder, and every component that paints in the look, takes its
// colours and text sizes from here. The palette is written in the style
// sheet's hexadecimal, the same bytes the sprite generator and the window
// paint with.

#include <cstdint>

#include "engine/UI/Color.h"

namespace Gloamwick::Scenes::Style {

namespace detail {
constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    engine::Color c =
        engine::ToColor(engine::Color32{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                        static_cast<std::uint8_t>(rgb), 0xFF});
    c.a = alpha;
    return c;
}
}  // namespace detail

inline constexpr engine::Color kInk = detail::Hex(0x0B0C0F);
inline constexpr engine::Color kPanel = detail::Hex(0x16181D);
inline constexpr engine::Color kPlate = detail::Hex(0x23262D);
inline constexpr engine::Color kPlateHover = detail::Hex(0x2F333C);
inline constexpr engine::Color kPlatePressed = detail::Hex(0x1A1C21);
inline constexpr engine::Color kNeutral = detail::Hex(0x2A2D34);
inline constexpr engine::Color kBorder = detail::Hex(0x3B3F49);
inline constexpr engine::Color kText = detail::Hex(0xE6E1D6);
inline constexpr engine::Color kTextDim = detail::Hex(0xA9A59C);
inline constexpr engine::Color kTextDisabled = detail::Hex(0x8A8880);
inline constexpr engine::Color kAccent = detail::Hex(0xD9A441);
inline constexpr engine::Color kDanger = detail::Hex(0xE8574C);
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};

// Beyond the look: what the office's own screen and lamp show. The
// computer's screen glows a dull green behind its bars; the door feed's
// static is a faint white veil over the feed; the flashlight's lamp is lit
// pale yellow when the light is ready.
inline constexpr engine::Color kComputerScreen{0.05f, 0.08f, 0.05f, 1.0f};
inline constexpr engine::Color kFeedStatic{1.0f, 1.0f, 1.0f, 0.3f};
inline constexpr engine::Color kLampReady{1.0f, 1.0f, 0.6f, 1.0f};
// White with no alpha: a picture or a video that fades in shows its own
// colours once opaque.
inline constexpr engine::Color kUnlitWhite{1.0f, 1.0f, 1.0f, 0.0f};

inline constexpr int kDisplay = 96;
inline constexpr int kHeading = 56;
inline constexpr int kBody = 40;
inline constexpr int kSmall = 28;

// Around a panel's or a plate's edge.
inline constexpr float kBorderWidth = 2.0f;
// Between a panel's edge and what it holds.
inline constexpr float kPadding = 40.0f;

}  // namespace Gloamwick::Scenes::Style
