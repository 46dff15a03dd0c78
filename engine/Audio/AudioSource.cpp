/*
 * Models playback by clock arithmetic: a voice is a clip with its start time, and whether it still
 * sounds is worked out from Time when someone asks. Play fills the single main voice, PlayOneShot
 * adds to a list of overlapping ones, and the queries put both through Sounding. Each accepted
 * play is also recorded in played_, which Stop leaves alone. Disabling the source stops all its
 * voices.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Time.h"

namespace engine {
namespace {
// As for the engine's waits: a sound of 1 s that began 31 frames of 1/31 s
// ago has ended, however the sum of those steps rounded.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

// NaN is tested first because clamp's comparisons are false for it and would let it through.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    const auto usable = [](float d) { return std::isfinite(d) && d > 0.0f; };
    if (!usable(minDistance) || !usable(maxDistance)) {
        Debug::LogWarning("AudioSource \"" + (gameObject() ? gameObject()->name() : std::string()) +
                          "\": distances must be finite and above 0; kept " + std::to_string(minDistance_) + " to " +
                          std::to_string(maxDistance_));
        return;
    }
    minDistance_ = minDistance;
    // A maximum below the minimum is raised to it: (10, 4) is kept as 10 and 10.
    maxDistance_ = std::max(minDistance, maxDistance);
}

// Full gain up to the minimum distance, then falling, and constant beyond the maximum. With
// distances 1 to 5, a listener at 3 gets (5 - 3) / (5 - 1) = 0.5 in Linear mode and 1/3 otherwise;
// at 20 the distance counts as 5, giving 0 and 0.2. So only Linear fades to silence.
float AudioSource::DistanceGain(float distance) const {
    if (std::isnan(distance) || distance <= minDistance_) return 1.0f;
    const float d = std::min(distance, maxDistance_);
    if (rolloffMode == AudioRolloffMode::Linear)
        return maxDistance_ > minDistance_ ? std::clamp((maxDistance_ - d) / (maxDistance_ - minDistance_), 0.0f, 1.0f)
                                           : 0.0f;
    return minDistance_ / d;
}

bool AudioSource::Sounding(const Voice& voice) const {
    if (!voice.clip) return false;
    // Decided before the length is looked at, so a looping clip of length 0 counts as sounding
    // until it is stopped, while a non-looping one never sounds.
    if (voice.loops) return true;
    return Time::timeAsDouble() - voice.startTime + kTimeTolerance < static_cast<double>(voice.clip->length());
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    // The wording the editor's console uses for the same mistake.
    Debug::LogWarning(std::string(what) + ": Can not play a disabled audio source (\"" +
                      (gameObject() ? gameObject()->name() : std::string()) + "\")");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play")) return;
    if (!clip) {
        Debug::LogWarning("AudioSource.Play on \"" + gameObject()->name() + "\": no clip to play");
        return;
    }
    // Replaces the main voice, so playing again restarts from the beginning. Clip and loop are
    // copied in: changing them later does not touch the sound already running.
    main_ = {clip, Time::timeAsDouble(), loop};
    mainOn_ = true;
    played_.push_back({clip->name(), volume_, main_.startTime, false});
}

// Emptying the voices also releases their shared clips.
void AudioSource::Stop() {
    mainOn_ = false;
    main_ = {};
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogError("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    // Ended voices are dropped here rather than every frame: the source needs
    // no Update of its own.
    std::erase_if(oneShots_, [this](const Voice& v) { return !Sounding(v); });
    // The scale is stored apart from the source's volume; HeardNow multiplies the two, so a later
    // SetVolume still reaches a running one-shot.
    oneShots_.push_back({oneShot, Time::timeAsDouble(), false, volumeScale});
    played_.push_back({oneShot->name(), volumeScale, Time::timeAsDouble(), true});
}

bool AudioSource::isPlaying() const {
    if (mainOn_ && Sounding(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return Sounding(v); });
}

bool AudioSource::IsPlaying(const std::string& clipName) const {
    if (mainOn_ && main_.clip && main_.clip->name() == clipName && Sounding(main_)) return true;
    // No null check on v.clip is needed: PlayOneShot refuses null clips before adding a voice.
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const Voice& v) { return v.clip->name() == clipName && Sounding(v); });
}

std::vector<AudioSource::HeardSound> AudioSource::HeardNow() const {
    std::vector<HeardSound> out;
    HeardNow(out);
    return out;
}

void AudioSource::HeardNow(std::vector<HeardSound>& out) const {
    // Clearing keeps the vector's capacity, so a caller that passes the same one each frame seldom
    // allocates.
    out.clear();
    if (!isActiveAndEnabled()) return;
    if (mainOn_ && Sounding(main_)) out.push_back({main_.clip, main_.startTime, main_.loops, volume_, false});
    for (const Voice& v : oneShots_)
        if (Sounding(v)) out.push_back({v.clip, v.startTime, false, volume_ * v.volumeScale, true});
}

// Position within the main voice; one-shots do not count. A looping 2 s clip started at 10 s reads
// fmod(5, 2) = 1 at 15 s. The length test keeps fmod from dividing by zero, which would give NaN.
float AudioSource::time() const {
    if (!mainOn_ || !Sounding(main_)) return 0.0f;
    const double elapsed = Time::timeAsDouble() - main_.startTime;
    const double length = static_cast<double>(main_.clip->length());
    return static_cast<float>(main_.loops && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

// Runs on each enabling, not just the first, and starts from the beginning because OnDisable has
// cleared the main voice.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// A source that is switched off or leaves with its object falls silent, as on
// the phone; one that is kept across scene loads is never disabled by them.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
