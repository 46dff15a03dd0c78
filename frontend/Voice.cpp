/*
 * Gathers what the engine's audio sources, timelines and videos sound like at this moment into one
 * list of voices with gain, pan and position. VoiceCollector refills the same storage on each
 * Collect, handing out slots through Next, while CollectVoices makes a one-off copy. The ids are
 * hashes of the object and the clip's name, so a consumer can follow one sound from call to call.
 */
#include "frontend/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/AssetIndex.h"
#include "frontend/ClipSynth.h"
#include "frontend/Listener.h"

namespace frontend {
namespace {

constexpr float kSilentDb = -80.0f;

// Passing an earlier result as h continues that hash, which is how several fields are chained into
// one id.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

template <class T>
std::uint64_t IdOf(const T* who, const std::string& name, std::uint64_t salt = 0) {
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(who);
    // The object's address goes in first, so ids hold only within one run of the program. The salt
    // keeps kinds apart: timelines pass 1, videos 2 and audio sources the default 0.
    std::uint64_t id = Fnv(&p, sizeof p, salt ^ 1469598103934665603ull);
    return Fnv(name.data(), name.size(), id);
}

}  // namespace

// The gains of all loaded mixers multiply, and a mixer without the "Master" value changes nothing.
// A level of -20 dB gives 10^(-20/20) = 0.1; two such mixers give 0.01.
float MasterGain() {
    float gain = 1.0f;
    engine::AudioMixer::ForEachLoadedMixer([&gain](const engine::AudioMixer& mixer) {
        float db = 0.0f;
        if (!mixer.GetFloat("Master", db)) return;
        gain *= db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
    });
    return gain;
}

std::vector<Voice> CollectVoices(const AssetIndex* files) {
    VoiceCollector collector;
    const std::span<const Voice> voices = collector.Collect(files);
    // Copied, because the span points into the local collector, which ends with this call.
    return {voices.begin(), voices.end()};
}

bool VoiceCollector::Heard(std::map<std::string, bool, std::less<>>& known, const std::string& name,
                           bool (*ask)(std::string_view)) {
    if (const auto it = known.find(name); it != known.end()) return it->second;
    return known.emplace(name, ask(name)).first->second;
}

// A reused slot still holds an older voice, so the caller must write every field. The reference is
// good only until the next call, which may grow the vector and move its elements.
Voice& VoiceCollector::Next() {
    if (count_ == voices_.size()) voices_.emplace_back();
    return voices_[count_++];
}

std::span<const Voice> VoiceCollector::Collect(const AssetIndex* files) {
    count_ = 0;
    const float master = MasterGain();
    const Listener listener = Listener::Current();
    const double now = engine::Time::timeAsDouble();
    engine::ForEachObjectOfType<engine::AudioSource>([&](const engine::AudioSource& source) {
        const Placement placed = Place(listener, source);
        source.HeardNow(heard_);
        for (const auto& heard : heard_) {
            Voice& v = Next();
            std::uint64_t id = IdOf(&source, heard.clip->name());
            // The start time and the one-shot flag join the id, so the same clip started again
            // from the same source counts as a new sound.
            id = Fnv(&heard.startTime, sizeof heard.startTime, id);
            id = Fnv(&heard.oneShot, sizeof heard.oneShot, id);
            v.id = id;
            v.clip = heard.clip->name();
            v.length = heard.clip->length();
            v.loops = heard.loops;
            // Seconds since the start, held at 0 for a start still ahead. It is not folded into
            // the length: a looping 2-second clip begun 5 seconds ago gives 5.
            v.offset = std::max(0.0, now - heard.startTime);
            v.gain = heard.volume * master * placed.gain;
            v.pan = placed.pan;
        }
    });
    // An attack sequence carries its scream, as a timeline carries its
    // sound track.
    engine::ForEachObjectOfType<engine::PlayableDirector>([&](const engine::PlayableDirector& director) {
        if (!director.isActiveAndEnabled() || director.state() != engine::PlayState::Playing) return;
        // A timeline with no sound known under its name adds no voice.
        if (!director.playableAsset || !Heard(timelines_, director.playableAsset->name(), TimelineHasSound)) return;
        Voice& v = Next();
        v.clip = director.playableAsset->name();
        v.id = IdOf(&director, v.clip, 1);
        v.length = director.duration();
        v.loops = false;
        v.offset = director.time();
        v.gain = master;
        v.pan = 0.0f;
    });
    engine::ForEachObjectOfType<engine::VideoPlayer>([&](const engine::VideoPlayer& video) {
        if (!video.isActiveAndEnabled() || !video.isPlaying() || !video.clip) return;
        const std::string& name = video.clip->name();
        // Either a sound known for the name or a file in the index is enough; `files` may be null.
        if (!Heard(videos_, name, VideoHasSound) && !(files && files->Sound(name))) return;
        float gain = master;
        if (video.audioOutputMode == engine::VideoAudioOutputMode::AudioSource) {
            // Sound routed through a source follows track 0 and that source: it is silent when
            // either is off, and otherwise scaled by the source's volume. Its placement in space
            // is not applied, so the pan stays at the centre.
            const auto target = video.GetTargetAudioSource(0);
            if (!video.IsAudioTrackEnabled(0) || !target || !target->isActiveAndEnabled()) return;
            gain *= target->volume();
        } else if (video.audioOutputMode != engine::VideoAudioOutputMode::Direct) {
            return;
        }
        Voice& v = Next();
        v.clip = name;
        v.id = IdOf(&video, name, 2);
        v.length = video.length();
        v.loops = video.isLooping;
        v.offset = video.time();
        v.gain = gain;
        v.pan = 0.0f;
    });
    // Only the slots filled this time; those beyond count_ are left from busier calls.
    return {voices_.data(), count_};
}

}  // namespace frontend
