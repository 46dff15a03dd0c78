#pragma once

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Level3 {

// Turns the player's camera as its animator's clips would: each view state
// holds a heading, and each move state turns from one heading to the next
// over the clip. The flashlight aims through this camera, so the heading is
// what decides which side of the room a finger can reach.
class CameraRig : public engine::Behaviour {
public:
    struct View {
        std::string state;
        float yaw;  // degrees about the world's up
    };
    struct Turn {
        std::string state;
        float fromYaw;
        float toYaw;
    };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> pivot;
    std::vector<View> views;
    std::vector<Turn> turns;

    // After the animators have moved on, so the camera shows this frame's pose.
    void LateUpdate() override;
    // The heading of the animator's current state and time.
    float CurrentYaw() const;

private:
    float yaw_ = 0.0f;
};

}  // namespace Level3
