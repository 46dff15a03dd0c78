/*
 * Tests rays against boxes and spheres and keeps the list of colliders that Physics::Raycast
 * walks. Colliders join the list on construction and leave it on destruction, and removal keeps
 * the others in creation order. Each Intersect gives the distance along a unit ray and a unit
 * normal, or nothing for a miss, a start inside the shape or a hit out of range.
 */
#include "engine/Space/Collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Space/Physics.h"
#include "engine/Space/Transform.h"

namespace engine {
namespace {

std::vector<Collider*>& Registry() {
    static std::vector<Collider*> all;
    return all;
}

}  // namespace

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() { std::erase(Registry(), this); }

const std::vector<Collider*>& Collider::All() { return Registry(); }

glm::vec3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

std::optional<ColliderHit> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
    // In the box's own space the box is axis-aligned. The direction is taken
    // over unnormalised, so a distance along it there is the same distance
    // along the world's unit direction.
    const Transform* t = transform();
    const glm::vec3 origin = t->InverseTransformPoint(ray.origin) - center;
    const glm::vec3 direction = t->InverseTransformVector(ray.direction);
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Starts with the whole line; each axis then trims it to the stretch between its two faces.
    // Whatever is left after three axes lies inside the box.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces is between them everywhere or nowhere, and dividing by its
        // zero direction must be avoided.
        if (direction[i] == 0.0f) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return std::nullopt;
            continue;
        }
        // From z = -5 along +z against a unit box, a is 4.5 and b is 5.5.
        float a = (-half[i] - origin[i]) / direction[i];
        float b = (half[i] - origin[i]) / direction[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            enterAxis = i;
        }
        exit = std::min(exit, b);
        if (enter > exit) return std::nullopt;
    }
    // A negative entry means that the box lies behind the origin or around it.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance || !std::isfinite(enter)) return std::nullopt;
    glm::vec3 localNormal{0.0f};
    // The ray enters through the face turned towards it, so the normal opposes the direction on
    // that axis.
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    // Normals go through the inverse scale, so they stay square to the faces.
    glm::vec3 normal = t->rotation() * (localNormal / glm::max(glm::abs(t->lossyScale()), glm::vec3(1e-12f)));
    normal = glm::normalize(normal);
    return ColliderHit{enter, normal};
}

std::optional<ColliderHit> SphereCollider::Intersect(const Ray& ray, float maxDistance) const {
    const Transform* t = transform();
    const glm::vec3 scale = glm::abs(t->lossyScale());
    const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 centre = t->TransformPoint(center);
    const glm::vec3 fromCentre = ray.origin - centre;
    const float c = glm::dot(fromCentre, fromCentre) - r * r;
    if (c <= 0.0f) return std::nullopt;  // the origin lies inside
    const float b = glm::dot(fromCentre, ray.direction);
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    // The nearer root of the quadratic: for a centre 5 ahead and a radius of 0.5, b is -5, c is
    // 24.75 and the distance is 5 - 0.5 = 4.5.
    const float distance = -b - std::sqrt(discriminant);
    // The origin is outside here, so both roots share a sign, and a negative one puts the whole
    // sphere behind the ray.
    if (distance < 0.0f || distance > maxDistance) return std::nullopt;
    return ColliderHit{distance, glm::normalize(ray.GetPoint(distance) - centre)};
}

}  // namespace engine
