#pragma once
// Ray casts against the colliders of every loaded scene.

#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Space/LayerMask.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f, 0.0f, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f, 0.0f, 0.0f};
    glm::vec3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    // Everything but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycast);

    // The nearest collider hit by the ray from `origin` along `direction`
    // (any length but zero) within maxDistance, among the active and enabled
    // colliders whose object's layer is in layerMask. Nothing behind the
    // origin counts, nor a collider the origin lies inside. Equally near
    // colliders: the one created first. A zero or non-finite direction, a
    // non-finite origin or a negative maxDistance gives no hit.
    static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = kDefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = kDefaultRaycastLayers);

    // What a finger at a canvas point touches in space: the ray of the main
    // camera through the point, between its near and far planes, against the
    // default raycast layers. No hit without a main camera.
    static std::optional<RaycastHit> RaycastFromMainCamera(glm::vec2 canvasPoint);
};

}  // namespace engine
