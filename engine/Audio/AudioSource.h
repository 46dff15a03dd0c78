#pragma once
// A sound emitter on a scene object: one main clip (Play, Stop, loop) and any
// number of one-shots layered on top of it. Headless nothing is heard; the
// source keeps what it was asked to play, and when, on the engine clock, so
// tests can assert it and a front end can mix it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/BoundedHistory.h"
#include "engine/GameObject.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    struct PlayedSound {
        std::string clip;
        // For Play, the source's volume; for a one-shot, its volumeScale,
        // a factor on the source's volume.
        float volume;
        double startTime;  // Time::timeAsDouble() when it was asked for
        bool oneShot;
    };

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // Plays `clip` each time the source becomes enabled and active, the
    // first time with its scene.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    // Clamped to 0..1; NaN is taken as 0.
    void SetVolume(float volume);

    // Starts `clip` from its beginning, replacing the main clip if it plays;
    // one-shots go on. Refused with a warning on a disabled or inactive
    // source or without a clip.
    void Play();
    // Silences everything: the main clip and every one-shot.
    void Stop();
    // Layers `clip` on whatever plays, once; nothing is cut. Refused with an
    // error without a clip, with a warning on a disabled or inactive source.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);

    // The main clip or any one-shot has not reached its length yet (a looping
    // main clip plays until Stop).
    bool isPlaying() const;
    // A sound of that clip, main or one-shot, still sounds.
    bool IsPlaying(const std::string& clipName) const;
    // Seconds into the main clip (wrapped for a looping one); 0 when it is off.
    float time() const;

    // A sound that is heard now, for a front end to mix: the main clip's
    // volume is the source's, a one-shot's the source's times its scale.
    struct HeardSound {
        std::shared_ptr<const AudioClip> clip;
        double startTime;
        bool loops;
        float volume;
        bool oneShot;
    };
    std::vector<HeardSound> HeardNow() const;

    // The most recent sounds that were started (at least the last
    // BoundedHistory::capacity / 2), oldest first.
    const std::vector<PlayedSound>& played() const { return played_.entries(); }
    void ClearPlayed() { played_.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double startTime;
        bool loops;
        float volumeScale = 1.0f;
    };
    bool Sounding(const Voice& voice) const;
    bool CanPlay(const char* what) const;

    float volume_ = 1.0f;
    bool mainOn_ = false;
    Voice main_{};
    std::vector<Voice> oneShots_;
    BoundedHistory<PlayedSound> played_;
};

}  // namespace engine
