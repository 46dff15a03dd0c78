#pragma once

#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// Background ambience: every `maxWait` seconds, counted from the start of the
// previous sound, one of `sounds` picked at random plays; a sound longer than
// that holds the next one back until it has ended.
class RandomSounds : public engine::Behaviour {
public:
    // Each source carries its own clip.
    std::vector<engine::Ref<engine::AudioSource>> sounds;
    // Countdown to the next sound. Whatever the scene stored is replaced by
    // `maxWait` when the component starts.
    float waitTime = 15.0f;
    float maxWait = 15.0f;
    // A picked sound is still playing.
    bool isPlaying = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine PlaySound();

    engine::Coroutine playing_;
};
