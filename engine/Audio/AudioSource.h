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

// How a source placed in space fades with its distance from the listener.
enum class AudioRolloffMode {
    Logarithmic,  // as the ear hears a point in open air: halved each time the distance doubles past minDistance
    Linear,       // straight down from full at minDistance to silence at maxDistance
};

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

    // ---- Where the sound is heard from. 0 plays it alike in both ears
    // wherever the source is (the 2D sound player, music, a room's air); 1
    // places it at the object's position, heard from its side and fainter
    // with its distance from the listener; between, a blend of the two.
    // Clamped to 0..1; NaN is taken as 0.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Within minDistance the sound is at its full volume; past maxDistance it
    // fades no further (Logarithmic) or is silent (Linear). A distance that is
    // not a finite positive number is refused with a warning; maxDistance is
    // kept at or above minDistance.
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);
    // The rolloff's factor (0..1) on the volume at `distance` from the
    // listener; 1 for a distance that is not a number.
    float DistanceGain(float distance) const;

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
    // The same into `out`, emptied first: a caller asking every frame keeps
    // one list and allocates nothing.
    void HeardNow(std::vector<HeardSound>& out) const;

    // The most recent sounds that were started (at least the last
    // BoundedHistory::capacity / 2), oldest first.
    const std::vector<PlayedSound>& played() const { return played_.entries(); }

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
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool mainOn_ = false;
    Voice main_{};
    std::vector<Voice> oneShots_;
    BoundedHistory<PlayedSound> played_;
};

}  // namespace engine
