#pragma once
// Small helpers on glm vectors, in single precision like the rest of the
// game's arithmetic, and the unit vectors by name.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Vector3 {
    static constexpr glm::vec3 zero{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 one{1.0f, 1.0f, 1.0f};
    // The object's own axes at rest: +z ahead, +x to the right, +y up.
    static constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
    static constexpr glm::vec3 back{0.0f, 0.0f, -1.0f};
    static constexpr glm::vec3 right{1.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 left{-1.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
};

// Straight-line distance.
float Distance(glm::vec3 a, glm::vec3 b);

// From `current` straight towards `target` by at most `maxDistanceDelta`;
// lands exactly on the target when it is that close or closer, so repeated
// steps never overshoot. A negative delta moves away.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);

// a + (b - a) * t with t clamped to 0..1.
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
float Lerp(float a, float b, float t);

// Rotation by Euler angles in degrees: z first, then x, then y, each about
// the fixed axes (the order scene data of this kind of game is written in).
glm::quat Euler(glm::vec3 degrees);
// The inverse of Euler, each angle in 0..360.
glm::vec3 EulerAngles(const glm::quat& rotation);

}  // namespace engine
