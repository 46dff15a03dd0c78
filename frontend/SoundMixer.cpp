#include "frontend/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <tuple>

#include "frontend/ClipPreparer.h"
#include "frontend/ClipSynth.h"

namespace frontend {
namespace {

constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.02;
// The limiter lets go over about this long once a loud moment has passed.
constexpr double kLimiterRelease = 0.15;

}  // namespace

std::pair<float, float> PanGains(float gain, float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi / 4.0);
    return {gain * std::numbers::sqrt2_v<float> * std::cos(angle),
            gain * std::numbers::sqrt2_v<float> * std::sin(angle)};
}

SoundMixer::SoundMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {}

void SoundMixer::SetSamples(const std::string& clip, std::vector<float> stereo) {
    if (stereo.size() % 2) stereo.pop_back();
    files_[clip] = std::move(stereo);
}

const std::vector<float>* SoundMixer::StandInSamples(const Voice& v, float& scale) {
    const StandIn standIn = StandInFor(v.clip);
    scale = 1.0f / standIn.volume;
    if (preparer_) return preparer_->Get(v.clip, v.length, v.loops, waitForPrepared_);
    const std::string key = v.clip + '\n' + std::to_string(v.length) + (v.loops ? "\nloop" : "");
    auto it = standIns_.find(key);
    if (it == standIns_.end()) it = standIns_.emplace(key, RenderStandIn(standIn, v.length, v.loops, rate_)).first;
    return &it->second;
}

void SoundMixer::Update(std::span<const Voice> voices) {
    for (auto& [id, p] : playing_) p.listed = false;
    for (const Voice& v : voices) {
        auto [it, fresh] = playing_.try_emplace(v.id);
        Playing& p = it->second;
        p.listed = true;
        if (fresh) {
            p.voice = v;
            p.position = v.offset * rate_;
            if (const auto f = files_.find(v.clip); f != files_.end()) {
                p.samples = &f->second;
            } else {
                p.samples = StandInSamples(v, p.scale);
            }
        } else if (!p.samples) {
            p.samples = StandInSamples(p.voice, p.scale);
        }
        std::tie(p.targetLeft, p.targetRight) = PanGains(v.gain * p.scale, v.pan);
        // A sound that was already playing when first seen (a scene's music
        // as the window opens) starts at its volume; a new one from silence.
        if (fresh && v.offset > 0.1) {
            p.left = p.targetLeft;
            p.right = p.targetRight;
        }
    }
}

void SoundMixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
    const double release = kReleaseSeconds * rate_;
    const double attack = kAttackSeconds * rate_;
    for (auto it = playing_.begin(); it != playing_.end();) {
        Playing& p = it->second;
        const float fromLeft = p.left;
        const float fromRight = p.right;
        const float toLeft = p.listed ? p.targetLeft : 0.0f;
        const float toRight = p.listed ? p.targetRight : 0.0f;
        if (!p.samples) {
            // Not made yet: silent, and where it should be once it is.
            p.position += frames;
            p.left = toLeft;
            p.right = toRight;
            const bool over = !p.voice.loops && p.position >= p.voice.length * rate_;
            it = over || !p.listed ? playing_.erase(it) : std::next(it);
            continue;
        }
        // The clip's length, as the game counts it, rules a sound that plays
        // once: a shorter file is followed by silence, a longer one cut. A
        // loop wraps where its samples do.
        const std::size_t have = p.samples->size();
        const double length = p.voice.loops && have >= 2 ? static_cast<double>(have / 2) : p.voice.length * rate_;
        bool ended = length <= 0.0;
        for (int f = 0; f < frames && !ended; ++f) {
            double pos = p.position;
            if (p.voice.loops) {
                pos = std::fmod(pos, length);
            } else if (pos >= length) {
                ended = true;
                break;
            }
            float envelope = 1.0f;
            if (!p.voice.loops) {
                if (pos < attack) envelope = static_cast<float>(pos / attack);
                if (length - pos < release) envelope = std::min(envelope, static_cast<float>((length - pos) / release));
            }
            const float step = static_cast<float>(f + 1) / static_cast<float>(frames);
            const float left = fromLeft + (toLeft - fromLeft) * step;
            const float right = fromRight + (toRight - fromRight) * step;
            const auto i = static_cast<std::size_t>(pos) * 2;
            if (i + 1 < have) {
                stereo[2 * f] += (*p.samples)[i] * left * envelope;
                stereo[2 * f + 1] += (*p.samples)[i + 1] * right * envelope;
            }
            p.position += 1.0;
        }
        p.left = toLeft;
        p.right = toRight;
        if (ended || !p.listed) {
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    // Several loud sounds at once are held under the ceiling: the gain drops
    // at once to what the loudest sample needs and comes back slowly.
    const auto recover = static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterRelease * rate_)));
    for (int f = 0; f < frames; ++f) {
        limiter_ += (1.0f - limiter_) * recover;
        const float peak = std::max(std::fabs(stereo[2 * f]), std::fabs(stereo[2 * f + 1]));
        if (peak * limiter_ > kCeiling) limiter_ = kCeiling / peak;
        // Clamped as well: the division can leave the product an ulp over.
        stereo[2 * f] = std::clamp(stereo[2 * f] * limiter_, -kCeiling, kCeiling);
        stereo[2 * f + 1] = std::clamp(stereo[2 * f + 1] * limiter_, -kCeiling, kCeiling);
    }
}

}  // namespace frontend
