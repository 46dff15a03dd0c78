/*
 * Finds the turn listed for the current clip, blends its two headings by the clip's progress and
 * gives the head that yaw; an unlisted clip leaves the last yaw in place.
 */
#include "Levels/Level1/Gameplay/HeadTurn.h"

#include <algorithm>

#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"

namespace Gloamwick::Level1 {

void HeadTurn::LateUpdate() {
    if (clips) {
        const std::string& clip = clips->currentClip();
        for (const Turn& turn : turns) {
            if (turn.clip != clip) continue;
            const float length = clips->ClipLength(clip);
            // Halfway through a turn from 0 to 90 the yaw is 45; a stopped or zero-length clip
            // counts as finished.
            const float t = length > 0.0f && clips->isPlaying() ? std::clamp(clips->time() / length, 0.0f, 1.0f) : 1.0f;
            yaw_ = turn.fromYaw + (turn.toYaw - turn.fromYaw) * t;
            break;
        }
    }
    if (head) head->transform()->SetLocalRotation(engine::Euler({0.0f, yaw_, 0.0f}));
}

}  // namespace Gloamwick::Level1
