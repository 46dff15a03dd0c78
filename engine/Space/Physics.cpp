/*
 * Finds the nearest collider along a ray by testing every registered one. Cheap checks on state
 * and layer come first, and the shape test runs only for colliders that pass them.
 * RaycastFromMainCamera turns a canvas point into a ray with a limited length and sends it through
 * the same search.
 */
#include "engine/Space/Physics.h"

#include <cmath>

#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/Space/Transform.h"

namespace engine {
namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them as well; an infinite maxDistance passes.
    if (!(length > 0.0f) || !std::isfinite(length) || !Finite(origin) || !(maxDistance >= 0.0f)) return std::nullopt;
    // Dividing by the length makes hit distances world units, however long the given direction
    // was.
    const Ray ray{origin, direction / length};
    const auto mask = static_cast<unsigned>(layerMask);
    std::optional<RaycastHit> nearest;
    for (Collider* collider : Collider::All()) {
        if (!collider->IsAlive() || !collider->enabled()) continue;
        GameObject* object = collider->gameObject();
        if (!object) continue;
        const int layer = object->layer;
        // The range is checked before the shift, which is undefined for a negative count or one of
        // 32 and more.
        if (layer < 0 || layer >= LayerMask::kLayerCount || !(mask & (1u << layer))) continue;
        if (!object->activeInHierarchy()) continue;
        // Each hit shortens the reach, so later colliders that are farther away are rejected
        // inside Intersect.
        const float reach = nearest ? nearest->distance : maxDistance;
        const auto hit = collider->Intersect(ray, reach);
        // Strictly nearer only: of two equally near, the first created stays.
        if (!hit || (nearest && !(hit->distance < nearest->distance))) continue;
        nearest = RaycastHit{collider, ray.GetPoint(hit->distance), hit->normal, hit->distance};
    }
    return nearest;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::RaycastFromMainCamera(glm::vec2 canvasPoint) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(canvasPoint);
    // The ray starts on the near plane, so only the depth between the planes remains.
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    if (!(reach > 0.0f)) return std::nullopt;
    // The perspective ray starts on the near plane but slants outwards, so
    // the far plane lies farther along it than straight ahead.
    const float slant = camera->orthographic ? 1.0f : glm::dot(ray.direction, camera->transform()->forward());
    // The slant is the cosine of the angle to forward: at 0.8, a depth of 999.7 becomes a length
    // of about 1249.6.
    return Raycast(ray, slant > 0.0f ? reach / slant : reach);
}

}  // namespace engine
