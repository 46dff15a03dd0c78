#pragma once

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Level3 {

class GoldenDrossa;

// One of the cupcakes hidden around the last night's room. Kept lit for two
// seconds, it is collected: it tells the counter and removes itself.
class Cupcake : public engine::Behaviour {
public:
    static void RegisterOperations();

    engine::Ref<GoldenDrossa> goldenDrossa;
    engine::Ref<engine::Animator> animator;
    float maxTimeFlash = 2.0f;
    float time = 0.0f;
    // Written by the flashlight in its lit frames only, so a cupcake hit
    // once keeps counting until a lit frame misses every cupcake.
    bool flashed = false;

    void Flash() { flashed = true; }
    void UnFlash() { flashed = false; }

    void Update() override;
};

}  // namespace Level3
