#pragma once
// Small drawing helpers the views share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"
#include "engine/UI/Color.h"

namespace frontend {

// The canvas the views draw on, in reference pixels with the origin at the
// bottom left, and its middle: the engine's, so that a view and the UI over
// it always agree on where the edges are.
inline constexpr float kCanvasW = engine::Input::kCanvasWidth;
inline constexpr float kCanvasH = engine::Input::kCanvasHeight;
inline constexpr float kCanvasMidX = kCanvasW * 0.5f;
inline constexpr float kCanvasMidY = kCanvasH * 0.5f;

// A colour in `light` (0 dark, 1 as it is); alpha kept.
inline engine::Color32 Shade(engine::Color32 c, float light) {
    auto f = [light](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * light, 0.0f, 255.0f));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

inline std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radius, int sides = 20) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(sides) * 6.2831853f;
        out.push_back(centre + glm::vec2{std::cos(a) * radius.x, std::sin(a) * radius.y});
    }
    return out;
}

// A close-up's key for Painter::Pose: who, and the exact values his pose is
// drawn from (place, size, light), bit for bit.
inline std::string PoseKey(const char* who, std::initializer_list<float> values) {
    std::string key = who;
    for (float v : values) {
        char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        key.append(bytes, sizeof v);
    }
    return key;
}

}  // namespace frontend
