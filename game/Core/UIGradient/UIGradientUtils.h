#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/UI/Color.h"
#include "engine/UI/Rect.h"
#include "engine/UI/UIVertex.h"

// The maths shared by the gradient effects. Everything is single precision:
// the gradients must land on the same 8-bit colours as on the phone.
class UIGradientUtils {
public:
    struct Matrix2x3 {
        float m00;
        float m01;
        float m02;
        float m10;
        float m11;
        float m12;

        Matrix2x3(float m00, float m01, float m02, float m10, float m11, float m12);

        // The first row subtracts m01 x qy; with LocalPositionMatrix that turns
        // the centred position by the direction's angle.
        glm::vec2 operator*(glm::vec2 q) const;
    };

    // Maps a point of `rect` to the gradient's space: the second component is
    // the position along `dir`, 0 to 1 across the rectangle, 0.5 at its centre.
    static Matrix2x3 LocalPositionMatrix(const engine::Rect& rect, glm::vec2 dir);

    // The corners of one character quad in the order its vertices come:
    // top-left, top-right, bottom-right, bottom-left.
    static const std::array<glm::vec2, 4>& VerticePositions() { return ms_verticesPositions; }

    // (cos, sin) of an angle in degrees.
    static glm::vec2 RotationDir(float angle);

    // Stretches the direction by the rectangle's aspect ratio, so that a 45
    // degree gradient runs corner to corner on a wide rectangle; (0, 0) when
    // nothing is left of it.
    static glm::vec2 CompensateAspectRatio(const engine::Rect& rect, glm::vec2 dir);

    // Where v lies between a and b (0 at a, 1 at b), not clamped; 0 when a
    // and b are equal.
    static float InverseLerp(float a, float b, float v);

    // Blends four corner colours: a1 to a2 along x at the bottom, b1 to b2 at
    // the top, then bottom to top along y. Not clamped.
    static engine::Color Bilerp(const engine::Color& a1, const engine::Color& a2, const engine::Color& b1,
                                const engine::Color& b2, glm::vec2 t);

    // Every part of the vertex blended by t, not clamped; the colour through
    // its 0-to-1 form.
    static engine::UIVertex Lerp(const engine::UIVertex& a, const engine::UIVertex& b, float t);

private:
    static const std::array<glm::vec2, 4> ms_verticesPositions;
};
