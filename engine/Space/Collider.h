#pragma once
// Shapes in space that rays can hit (Physics::Raycast), on the layer of their
// object (GameObject::layer, named through LayerMask). A collider takes part
// while it is enabled and its object is active. Its shape follows its
// object's transform: position, rotation and scale.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"

namespace engine {

struct Ray;

struct ColliderHit {
    float distance;
    glm::vec3 normal;  // unit length, facing the ray
};

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    // The shape's centre in the object's own space.
    glm::vec3 center{0.0f, 0.0f, 0.0f};

    // Where the ray, whose direction is unit length, first enters the shape
    // within 0..maxDistance. A ray that starts inside the shape does not hit
    // it, as it never crosses its surface going in.
    virtual std::optional<ColliderHit> Intersect(const Ray& ray, float maxDistance) const = 0;
    // The shape's centre in the world.
    glm::vec3 WorldCenter() const;

    // Every collider alive, in creation order (also those switched off).
    static const std::vector<Collider*>& All();
};

// A box of `size` around `center`, turned and scaled with the object.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    std::optional<ColliderHit> Intersect(const Ray& ray, float maxDistance) const override;
};

// A ball of `radius` around `center`; the object's largest scale scales it,
// so it stays round.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    std::optional<ColliderHit> Intersect(const Ray& ray, float maxDistance) const override;
};

}  // namespace engine
