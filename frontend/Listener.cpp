/*
 * Copies the main camera's pose into a plain value, then measures a source's offset against such a
 * pose to get pan and gain; no state is kept between calls.
 */
#include "frontend/Listener.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioSource.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"

namespace frontend {

Listener Listener::Current() {
    Listener ears;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Transform* at = camera->transform();
        ears.position = at->position();
        ears.rotation = at->rotation();
    }
    return ears;
}

Placement Place(const Listener& listener, const engine::AudioSource& source) {
    const float blend = source.spatialBlend();
    // Returns pan 0 and gain 1 without reading the source's transform.
    if (blend <= 0.0f) return {};
    const glm::vec3 offset = source.transform()->position() - listener.position;
    const glm::vec3 local = glm::inverse(listener.rotation) * offset;
    const float distance = glm::length(offset);
    // Height is left out: a local offset of (3, 5, 4) gives 5 here and pan 0.6.
    const float across = std::hypot(local.x, local.z);
    // Straight above or below, or at the listener's own place: the middle.
    const float pan = across > 1e-4f ? std::clamp(local.x / across, -1.0f, 1.0f) : 0.0f;
    const float rolloff = source.DistanceGain(distance);
    // Blend 0.5, pan 1 and rolloff 0.2 give pan 0.5 and gain 0.5 + 0.1 = 0.6.
    return {blend * pan, 1.0f - blend + blend * rolloff};
}

}  // namespace frontend
