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

std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

template <class T>
std::uint64_t IdOf(const T* who, const std::string& name, std::uint64_t salt = 0) {
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(who);
    std::uint64_t id = Fnv(&p, sizeof p, salt ^ 1469598103934665603ull);
    return Fnv(name.data(), name.size(), id);
}

}  // namespace

float MasterGain() {
    float gain = 1.0f;
    for (const auto& mixer : engine::AudioMixer::LoadedMixers()) {
        float db = 0.0f;
        if (!mixer->GetFloat("Master", db)) continue;
        gain *= db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
    }
    return gain;
}

std::vector<Voice> CollectVoices(const AssetIndex* files) {
    std::vector<Voice> out;
    const float master = MasterGain();
    const Listener listener = Listener::Current();
    const double now = engine::Time::timeAsDouble();
    for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        const Placement placed = Place(listener, *source);
        for (const auto& heard : source->HeardNow()) {
            Voice v;
            std::uint64_t id = IdOf(source, heard.clip->name());
            id = Fnv(&heard.startTime, sizeof heard.startTime, id);
            id = Fnv(&heard.oneShot, sizeof heard.oneShot, id);
            v.id = id;
            v.clip = heard.clip->name();
            v.length = heard.clip->length();
            v.loops = heard.loops;
            v.offset = std::max(0.0, now - heard.startTime);
            v.gain = heard.volume * master * placed.gain;
            v.pan = placed.pan;
            out.push_back(std::move(v));
        }
    }
    // An attack sequence carries its scream, as a timeline carries its
    // sound track.
    for (const engine::PlayableDirector* director : engine::FindObjectsOfType<engine::PlayableDirector>()) {
        if (!director->isActiveAndEnabled() || director->state() != engine::PlayState::Playing) continue;
        if (!director->playableAsset || !TimelineHasSound(director->playableAsset->name())) continue;
        Voice v;
        v.clip = director->playableAsset->name();
        v.id = IdOf(director, v.clip, 1);
        v.length = director->duration();
        v.offset = director->time();
        v.gain = master;
        out.push_back(std::move(v));
    }
    for (const engine::VideoPlayer* video : engine::FindObjectsOfType<engine::VideoPlayer>()) {
        if (!video->isActiveAndEnabled() || !video->isPlaying() || !video->clip) continue;
        const std::string& name = video->clip->name();
        if (!VideoHasSound(name) && !(files && files->Sound(name))) continue;
        float gain = master;
        if (video->audioOutputMode == engine::VideoAudioOutputMode::AudioSource) {
            const auto target = video->GetTargetAudioSource(0);
            if (!video->IsAudioTrackEnabled(0) || !target || !target->isActiveAndEnabled()) continue;
            gain *= target->volume();
        } else if (video->audioOutputMode != engine::VideoAudioOutputMode::Direct) {
            continue;
        }
        Voice v;
        v.clip = name;
        v.id = IdOf(video, name, 2);
        v.length = video->length();
        v.loops = video->isLooping;
        v.offset = video->time();
        v.gain = gain;
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace frontend
