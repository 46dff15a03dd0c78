/*
 * Turns an angle into a linear map from vertex positions to gradient positions, and blends colours
 * and vertices by such positions. The angle becomes a direction, which may be corrected for the
 * rectangle's shape, and the direction becomes a matrix applied to each vertex. Both the
 * correction and the matrix divide by the rectangle's size, so callers must rule out a zero size
 * first.
 */
#include "Core/UIGradient/UIGradientUtils.h"

#include <cmath>
#include <numbers>

using engine::Color;
using engine::Rect;
using engine::UIVertex;

const std::array<glm::vec2, 4> UIGradientUtils::ms_verticesPositions = {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f),
                                                                        glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f)};

UIGradientUtils::Matrix2x3::Matrix2x3(float m00, float m01, float m02, float m10, float m11, float m12)
    : m00(m00), m01(m01), m02(m02), m10(m10), m11(m11), m12(m12) {}

glm::vec2 UIGradientUtils::Matrix2x3::operator*(glm::vec2 q) const {
    return {m00 * q.x - m01 * q.y + m02, m10 * q.x + m11 * q.y + m12};
}

UIGradientUtils::Matrix2x3 UIGradientUtils::LocalPositionMatrix(const Rect& rect, glm::vec2 dir) {
    const float c = dir.x;
    const float s = dir.y;
    // The rectangle's centre in units of its own size; the third column moves it to (0.5, 0.5), so
    // the turn is about the centre. For a 200 x 100 rectangle at (0, 0) and dir (1, 0) the second
    // row is (0, 0.01, 0): y = 25 gives 0.25.
    const float ax = rect.x / rect.width + 0.5f;
    const float ay = rect.y / rect.height + 0.5f;
    return Matrix2x3(c / rect.width, s / rect.height, -(c * ax - s * ay - 0.5f), s / rect.width, c / rect.height,
                     -(s * ax + c * ay - 0.5f));
}

glm::vec2 UIGradientUtils::RotationDir(float angle) {
    // The degree factor is rounded to float first, as the game's maths is.
    constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);
    const float r = angle * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

glm::vec2 UIGradientUtils::CompensateAspectRatio(const Rect& rect, glm::vec2 dir) {
    // On a 200 x 100 rectangle (0.707, 0.707) becomes (0.354, 0.707) and, back at unit length,
    // about (0.447, 0.894).
    const glm::vec2 w(dir.x * rect.height / rect.width, dir.y);
    const float length = std::sqrt(w.x * w.x + w.y * w.y);
    // A (0, 0) direction makes LocalPositionMatrix yield 0.5 at every point, an even mix instead
    // of a division by almost nothing.
    if (length > 0.00001f) return {w.x / length, w.y / length};
    return {0.0f, 0.0f};
}

float UIGradientUtils::InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }

Color UIGradientUtils::Bilerp(const Color& a1, const Color& a2, const Color& b1, const Color& b2, glm::vec2 t) {
    const Color a = Color::LerpUnclamped(a1, a2, t.x);
    const Color b = Color::LerpUnclamped(b1, b2, t.x);
    return Color::LerpUnclamped(a, b, t.y);
}

UIVertex UIGradientUtils::Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex out;
    out.position = a.position + (b.position - a.position) * t;
    out.normal = a.normal + (b.normal - a.normal) * t;
    out.tangent = a.tangent + (b.tangent - a.tangent) * t;
    out.color = engine::ToColor32(Color::LerpUnclamped(engine::ToColor(a.color), engine::ToColor(b.color), t));
    out.uv0 = a.uv0 + (b.uv0 - a.uv0) * t;
    out.uv1 = a.uv1 + (b.uv1 - a.uv1) * t;
    out.uv2 = a.uv2 + (b.uv2 - a.uv2) * t;
    out.uv3 = a.uv3 + (b.uv3 - a.uv3) * t;
    return out;
}
