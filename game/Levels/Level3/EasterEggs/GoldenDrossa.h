#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Level3 {

class Drossa;

// Counts the cupcakes collected in this run of the level; the fifth finds
// the game's third secret and turns Drossa gold.
class GoldenDrossa : public engine::Behaviour {
public:
    static constexpr int kCupcakesNeeded = 5;

    engine::Ref<Drossa> drossaSystem;
    std::shared_ptr<const engine::AudioClip> easterEggFinished;
    std::shared_ptr<const engine::AudioClip> flashedCupcake;
    int numCupcakesFlashed = 0;
    bool finished = false;

    void FlashedCupcake();
};

}  // namespace Level3
