#pragma once

#include <memory>

#include "Core/Singeltons/BaseSingelton.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Object.h"

// The game's one player of non-positional sound effects. Every sound is a
// one-shot on the same source, so sounds overlap and never cut each other;
// it lives with the start-up holder, so a scene change does not cut them
// either.
class SingleSound2D : public BaseSingelton {
public:
    static engine::Ref<SingleSound2D> Instance() { return instance_; }

    engine::Ref<engine::AudioSource> output;

    // Takes the slot, and only then the source of its own object, when the
    // slot is empty: a second player never becomes the shared one.
    void Initialize() override;

    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
    // `volume` is a factor on the source's own volume.
    void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

private:
    static inline engine::Ref<SingleSound2D> instance_;
};
