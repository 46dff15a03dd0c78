#include "Core/Singeltons/SingleSound2D.h"

#include "engine/Debug.h"

void SingleSound2D::Initialize() {
    if (instance_) return;
    instance_ = this;
    output = GetComponent<engine::AudioSource>();
}

void SingleSound2D::Play(const std::shared_ptr<const engine::AudioClip>& clip) { Play(clip, 1.0f); }

void SingleSound2D::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    // Callers play sounds from inside their own sequences (wins, attacks);
    // a missing source must not end those sequences with an exception.
    if (!output) {
        engine::Debug::LogWarning("SingleSound2D sin AudioSource, no se reproduce \"" +
                                  (clip ? clip->name() : std::string()) + "\"");
        return;
    }
    output->PlayOneShot(clip, volume);
}
