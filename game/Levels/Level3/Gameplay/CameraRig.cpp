/*
 * Finds the yaw that fits the animator's current state and writes it to the pivot once a frame.
 */
#include "Levels/Level3/Gameplay/CameraRig.h"

#include <algorithm>

#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"

namespace Level3 {

float CameraRig::CurrentYaw() const {
    if (!animator) return yaw_;
    const std::string& state = animator->CurrentStateName();
    for (const View& view : views)
        if (view.state == state) return view.yaw;
    for (const Turn& turn : turns)
        if (turn.state == state) {
            // Clamped so a time past 1 holds the end heading; from 0 to 90 degrees, time 0.5 gives
            // 45.
            const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
            return turn.fromYaw + (turn.toYaw - turn.fromYaw) * t;
        }
    // An unlisted state keeps the last heading.
    return yaw_;
}

void CameraRig::LateUpdate() {
    yaw_ = CurrentYaw();
    if (pivot) pivot->transform()->SetLocalRotation(engine::Euler({0.0f, yaw_, 0.0f}));
}

}  // namespace Level3
