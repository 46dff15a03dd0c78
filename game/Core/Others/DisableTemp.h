#pragma once

#include "engine/GameObject.h"

// Switches its object off, or destroys it, `timeToDelete` seconds after the
// component starts; once only, so an object switched on again stays.
class DisableTemp : public engine::Behaviour {
public:
    float timeToDelete = 1.0f;
    // Destroy the object instead of switching it off.
    bool destroyIt = false;
    bool done = false;
    float timer = 0.0f;

    void Update() override;

private:
    void Disable();
};
