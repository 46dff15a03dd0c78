/*
 * Converts between canvas points and world space and finds the main camera. Cameras enter a shared
 * list on construction and leave it on destruction, and main searches that list. The two
 * conversions mirror each other: both pass through coordinates running from -1 to 1 across the
 * canvas, and both use the camera's position and rotation but not its scale.
 */
#include "engine/Space/Camera.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Instances.h"
#include "engine/Space/Transform.h"

namespace engine {

float Camera::aspect() { return Input::kCanvasWidth / Input::kCanvasHeight; }

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // Asked every frame by aiming code and at every touch: the cameras alone,
    // not the whole scene.
    for (Camera* camera : Instances<Camera>::All())
        if (camera->IsAlive() && camera->isMainCamera && camera->enabled() && camera->gameObject() &&
            camera->gameObject()->activeInHierarchy())
            return camera;
    return nullptr;
}

Camera::Camera() { Instances<Camera>::Add(this); }

Camera::~Camera() { Instances<Camera>::Remove(this); }

Ray Camera::ScreenPointToRay(glm::vec2 canvasPoint) const {
    const Transform* t = transform();
    const glm::quat rotation = t->rotation();
    // -1..1 across the canvas in each direction.
    const glm::vec2 ndc{canvasPoint.x / Input::kCanvasWidth * 2.0f - 1.0f,
                        canvasPoint.y / Input::kCanvasHeight * 2.0f - 1.0f};
    if (orthographic) {
        // The size is half the height, so only x is widened by the aspect: at size 5 and 16:9 the
        // right edge lies about 8.89 units out.
        const glm::vec3 local{ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, nearClipPlane};
        return {t->position() + rotation * local, rotation * Vector3::forward};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point on the plane one unit ahead; scaled to the near plane.
    const glm::vec3 ahead{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
    // The point ahead has a z of 1, so scaling it by nearClipPlane puts the start exactly on the
    // near plane. The direction is normalised because colliders measure distance along a unit ray.
    return {t->position() + rotation * (ahead * nearClipPlane), glm::normalize(rotation * ahead)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const Transform* t = transform();
    const glm::vec3 local = glm::inverse(t->rotation()) * (worldPoint - t->position());
    // Stays at zero when a division below is impossible, which maps to the middle of the canvas.
    glm::vec2 ndc{0.0f, 0.0f};
    if (orthographic) {
        if (orthographicSize != 0.0f) ndc = {local.x / (orthographicSize * aspect()), local.y / orthographicSize};
    } else if (local.z != 0.0f) {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        ndc = {local.x / (local.z * tanHalf * aspect()), local.y / (local.z * tanHalf)};
    }
    return {(ndc.x + 1.0f) * 0.5f * Input::kCanvasWidth, (ndc.y + 1.0f) * 0.5f * Input::kCanvasHeight, local.z};
}

}  // namespace engine
