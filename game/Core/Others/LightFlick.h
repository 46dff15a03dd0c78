#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

// A light that now and then dims down to `minIntensity` and comes back up to
// `maxIntensity`, one small step at a time, after a pause of about `waitTime`.
class LightFlick : public engine::Behaviour {
public:
    float minIntensity = 0.0f;
    float maxIntensity = 1.0f;
    // Mean pause before each dip; the pause is drawn within half a second of it.
    float waitTime = 1.0f;
    // Seconds between two steps of 0.01.
    float delay = 0.1f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restart();
    engine::Routine FlickLoop();
};
