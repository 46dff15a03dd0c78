#pragma once
// A light in the scene. Headless nothing is lit; the light keeps the state the
// game sets (how bright, whether it is on) for tests to read and a front end
// to draw.

#include "engine/GameObject.h"

namespace engine {

class Light : public Behaviour {
public:
    ~Light() override;

    // Written directly by the game, as on the phone: nothing clamps it, since
    // the flickering lights step it in single precision and stop on the first
    // value past their bound, which may lie a hair outside 0..1.
    float intensity = 1.0f;
};

}  // namespace engine
