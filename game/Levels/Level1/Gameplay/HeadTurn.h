#pragma once

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Gloamwick::Level1 {

// Turns the player's head (the main camera, and so the ears of the mix) as
// the player's clips turn the view: each clip turns from one heading to the
// next over its length and holds the last once it has ended, so a laugh in a
// hall is heard from the side the hall is on until the player faces it.
class HeadTurn : public engine::Behaviour {
public:
    struct Turn {
        std::string clip;
        float fromYaw;  // degrees about the world's up; +90 faces the right
        float toYaw;
    };

    engine::Ref<engine::Animation> clips;
    engine::Ref<engine::GameObject> head;
    std::vector<Turn> turns;

    // After the clips have moved on, so the head shows this frame's pose.
    void LateUpdate() override;
    float yaw() const { return yaw_; }

private:
    float yaw_ = 0.0f;
};

}  // namespace Gloamwick::Level1
