#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"

// Unlocks the achievements a scene names, once, when the scene starts.
class UnlockAchievementOnStart : public engine::Behaviour {
public:
    std::vector<std::string> ids;

    void Start() override;
};
