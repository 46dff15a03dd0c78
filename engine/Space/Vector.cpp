/*
 * Stateless helpers for distance, bounded steps, clamped interpolation and conversion between
 * degrees and quaternions. Euler and EulerAngles rely on the same Y-X-Z order; changing it in one
 * alone would stop them from undoing each other.
 */
#include "engine/Space/Vector.h"

#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace engine {

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(b - a); }

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
    const glm::vec3 toTarget = target - current;
    const float distanceSquared = glm::dot(toTarget, toTarget);
    // The zero test keeps the division below from dividing by 0, even with a negative delta. The
    // sign test is needed because squaring would make a delta of -5 look like 5.
    if (distanceSquared == 0.0f || (maxDistanceDelta >= 0.0f && distanceSquared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float distance = std::sqrt(distanceSquared);
    return current + toTarget / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

glm::quat Euler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    float y = 0.0f, x = 0.0f, z = 0.0f;
    // The results come out in the order y, x, z and in radians; the next line puts them back as x,
    // y, z.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    glm::vec3 degrees = glm::degrees(glm::vec3{x, y, z});
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -450 becomes -90 here and 270 after the next step.
        degrees[i] = std::fmod(degrees[i], 360.0f);
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
        // -0.00001 wraps to 359.99999; it reads better as 0.
        if (degrees[i] > 359.999f) degrees[i] = 0.0f;
    }
    return degrees;
}

}  // namespace engine
