#include "Core/Others/RandomSounds.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"

void RandomSounds::Start() {
    waitTime = maxWait;
    if (sounds.empty()) engine::Debug::LogWarning("RandomSounds: no sounds set on \"" + gameObject()->name() + "\"");
}

void RandomSounds::OnEnable() {
    // Switching the object off ends the routine of a sound in progress before
    // it could clear the flag; left set, the ambience would stay silent for
    // good once the object is back.
    if (isPlaying && !playing_.IsRunning()) isPlaying = false;
}

void RandomSounds::Update() {
    if (sounds.empty()) return;
    if (waitTime > 0.0f || isPlaying) {
        waitTime -= engine::Time::deltaTime();
    } else {
        isPlaying = true;
        waitTime = maxWait;
        playing_ = StartCoroutine(PlaySound());
    }
}

engine::Routine RandomSounds::PlaySound() {
    const int index = engine::Random::Range(0, static_cast<int>(sounds.size()));
    // A queued draw may lie outside the list; so may a slot the scene left
    // empty or whose source is gone. Either way the ambience goes on.
    engine::AudioSource* source =
        index >= 0 && index < static_cast<int>(sounds.size()) ? sounds[static_cast<std::size_t>(index)].get() : nullptr;
    float length = 0.0f;
    if (!source) {
        engine::Debug::LogWarning("RandomSounds: sound " + std::to_string(index) + " of \"" + gameObject()->name() +
                                  "\" is missing");
    } else {
        source->Play();
        if (source->clip) length = source->clip->length();
    }
    co_await engine::WaitForSeconds(length);
    isPlaying = false;
}
