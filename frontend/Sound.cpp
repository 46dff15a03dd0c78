/*
 * Lists the sounds heard now and mixes them into interleaved stereo. CollectVoices gives each
 * sound an id that stays the same between frames; Update matches voices to the playing set by that
 * id, and Render advances the set and drops what has finished. A clip with samples set before its
 * voice first appears plays those; otherwise a waveform is made from a hash of its name.
 * SetSamples, Update and Render share one mutex, so each waits for the others.
 */
#include "frontend/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace frontend {
namespace {

constexpr float kSilentDb = -80.0f;
constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.02;

// Passing an earlier result as `h` chains several fields into one hash, and their order matters.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

float MasterGain() {
    float gain = 1.0f;
    for (const auto& mixer : engine::AudioMixer::LoadedMixers()) {
        float db = 0.0f;
        // A mixer without this parameter leaves the gain as it is. The others multiply: two at -20
        // dB give 0.1 * 0.1 = 0.01.
        if (!mixer->GetFloat("Master", db)) continue;
        gain *= db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
    }
    return gain;
}

std::vector<Voice> CollectVoices() {
    std::vector<Voice> out;
    const float master = MasterGain();
    const double now = engine::Time::timeAsDouble();
    for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        for (const auto& heard : source->HeardNow()) {
            Voice v;
            const std::uintptr_t who = reinterpret_cast<std::uintptr_t>(source);
            // The id mixes source address, start time, one-shot flag and clip name, so a restarted
            // clip counts as a new sound while a continuing one keeps its entry.
            std::uint64_t id = Fnv(&who, sizeof who);
            id = Fnv(&heard.startTime, sizeof heard.startTime, id);
            id = Fnv(&heard.oneShot, sizeof heard.oneShot, id);
            id = Fnv(heard.clip->name().data(), heard.clip->name().size(), id);
            v.id = id;
            v.clip = heard.clip->name();
            v.length = heard.clip->length();
            v.loops = heard.loops;
            v.offset = std::max(0.0, now - heard.startTime);
            v.gain = heard.volume * master;
            out.push_back(std::move(v));
        }
    }
    return out;
}

SoundMixer::SoundMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {}

void SoundMixer::SetSamples(const std::string& clip, std::vector<float> stereo) {
    std::lock_guard lock(mutex_);
    samples_[clip] = std::move(stereo);
}

void SoundMixer::Update(const std::vector<Voice>& voices) {
    std::lock_guard lock(mutex_);
    // Everything is unlisted first, then marked again if present in `voices`; what stays unlisted
    // is faded out by the next Render.
    for (auto& [id, p] : playing_) p.listed = false;
    for (const Voice& v : voices) {
        auto [it, fresh] = playing_.try_emplace(v.id);
        Playing& p = it->second;
        p.listed = true;
        p.target = v.gain;
        // Only the gain follows later updates. Position, clip and samples are fixed at first
        // sight, and from then on Render alone moves the position.
        if (!fresh) continue;
        p.voice = v;
        p.position = v.offset * rate_;
        // A sound that was already playing when first seen (a scene's music
        // as the window opens) starts at its volume; a new one from silence.
        p.gain = v.offset > 0.1 ? v.gain : 0.0f;
        // The same name gives the same sound in every run: a frequency of 160 to 879 Hz and 3 to
        // 11 pulses a second.
        const std::uint64_t h = Fnv(v.clip.data(), v.clip.size());
        p.kind = static_cast<Kind>(h % 3);
        p.frequency = 160.0f + static_cast<float>((h >> 8) % 720);
        p.pulseRate = 3.0f + static_cast<float>((h >> 20) % 9);
        p.noise = static_cast<std::uint32_t>(h >> 32) | 1u;
        if (const auto s = samples_.find(v.clip); s != samples_.end()) p.samples = &s->second;
    }
}

// Called with the mutex already held by Render. Noise depends on state kept in `p` and so on the
// calls before; the other kinds depend on the position alone.
float SoundMixer::Generated(Playing& p, double position) {
    const double t = position / rate_;
    const double twoPi = 2.0 * std::numbers::pi;
    switch (p.kind) {
        case Kind::Tone:
            return static_cast<float>(0.7 * std::sin(twoPi * p.frequency * t) +
                                      0.3 * std::sin(twoPi * 2.0 * p.frequency * t));
        case Kind::Noise: {
            p.noise = p.noise * 1664525u + 1013904223u;
            // The top 24 bits scaled to the range from -1 up to, but not including, 1.
            const float white = static_cast<float>(p.noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            // Coloured by the clip's frequency, so two noises differ too.
            const float k = std::clamp(p.frequency / 1000.0f, 0.1f, 0.9f);
            p.low += k * (white - p.low);
            return std::clamp(p.low * 2.5f, -1.0f, 1.0f);
        }
        case Kind::Pulse: {
            const bool gateOn = std::fmod(t * p.pulseRate, 1.0) < 0.5;
            if (!gateOn) return 0.0f;
            return std::sin(twoPi * p.frequency * t) >= 0.0 ? 0.8f : -0.8f;
        }
    }
    return 0.0f;
}

// Adds to what `stereo` already holds, so the caller decides what lies beneath the mix.
void SoundMixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    const double release = kReleaseSeconds * rate_;
    const double attack = kAttackSeconds * rate_;
    for (auto it = playing_.begin(); it != playing_.end();) {
        Playing& p = it->second;
        const float from = p.gain;
        const float to = p.listed ? p.target : 0.0f;
        const double lengthSamples = p.voice.length * rate_;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            double pos = p.position;
            // Only the local `pos` wraps; the stored position keeps growing. A loop of zero length
            // falls to the next branch and ends at once.
            if (p.voice.loops && lengthSamples > 0.0) pos = std::fmod(pos, lengthSamples);
            else if (pos >= lengthSamples) {
                ended = true;
                break;
            }
            float envelope = 1.0f;
            if (!p.voice.loops) {
                if (pos < attack) envelope = static_cast<float>(pos / attack);
                // At 48000 Hz the rise takes 240 samples and the fall 960; in a clip too short for
                // both, the lower of the two applies.
                if (lengthSamples - pos < release) envelope = std::min(envelope, static_cast<float>((lengthSamples - pos) / release));
            }
            // With f + 1 the last frame lands exactly on `to`: from 0 to 1 over 4 frames gives
            // 0.25, 0.5, 0.75, 1.
            const float gain = from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
            float left = 0.0f;
            float right = 0.0f;
            if (p.samples && !p.samples->empty()) {
                const auto i = static_cast<std::size_t>(pos) * 2;
                // Samples shorter than the clip's length leave silence for the rest.
                if (i + 1 < p.samples->size()) {
                    left = (*p.samples)[i];
                    right = (*p.samples)[i + 1];
                }
            } else {
                left = right = Generated(p, pos) * kLevel;
            }
            stereo[2 * f] += left * gain * envelope;
            stereo[2 * f + 1] += right * gain * envelope;
            p.position += 1.0;
        }
        p.gain = to;
        // An unlisted sound has reached zero gain by now, so erasing it makes no click.
        if (ended || !p.listed) {
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
