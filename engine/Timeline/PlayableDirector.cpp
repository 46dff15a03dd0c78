/*
 * Runs a timeline's clock frame by frame and decides what happens at its end. Play, Pause and Stop
 * move state_ and running_ together, and Update advances the time while state_ is Playing. An end
 * reached under None goes through Stop, so listeners hear it the same way as a stop made by code.
 */
#include "engine/Timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Slack in seconds for summed frame times: a sum that falls a hair short of the end still counts
// as the end.
constexpr double kTimeTolerance = 1e-9;
}

PlayableAsset::PlayableAsset(std::string name, double durationSeconds)
    : name_(std::move(name)),
      duration_(std::isfinite(durationSeconds) && durationSeconds > 0.0 ? durationSeconds : 0.0) {}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Debug::LogWarning("PlayableDirector '" + name() + "': no playable asset to play.");
        return;
    }
    if (state_ == PlayState::Playing) return;
    // A paused run still has running_ set and keeps its time; otherwise the run starts at 0, even
    // after a SetTime.
    if (!running_) time_ = 0.0;
    running_ = true;
    state_ = PlayState::Playing;
    playFrame_ = Time::frameCount();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (running_) Play();
}

void PlayableDirector::Stop() {
    const bool wasRunning = running_;
    running_ = false;
    state_ = PlayState::Paused;
    time_ = 0.0;
    // Raised last, so a listener that calls Play starts a run that nothing here overwrites.
    if (wasRunning) RaiseStopped();
}

void PlayableDirector::SetTime(double seconds) {
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration()) : 0.0;
}

int PlayableDirector::AddStoppedListener(Handler handler) {
    if (!handler) return 0;
    stopped_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

void PlayableDirector::RemoveStoppedListener(int token) {
    std::erase_if(stopped_, [token](const auto& l) { return l.first == token; });
}

void PlayableDirector::RaiseStopped() {
    // Handlers may add or remove listeners, so the loop walks a copy and skips those removed
    // meanwhile; ones added wait for the next stop.
    const auto snapshot = stopped_;
    for (const auto& [token, handler] : snapshot) {
        const bool still =
            std::any_of(stopped_.begin(), stopped_.end(), [t = token](const auto& l) { return l.first == t; });
        if (!still) continue;
        try {
            handler(this);
        } catch (...) {
            LogCurrentException("PlayableDirector.stopped");
        }
    }
}

void PlayableDirector::OnEnable() {
    if (playOnAwake && playableAsset && state_ != PlayState::Playing) Play();
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing || playFrame_ == Time::frameCount()) return;
    const double end = duration();
    const double dt = Time::deltaTime();
    if (dt > 0.0) time_ += dt;
    if (time_ + kTimeTolerance < end) return;
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold: time_ = end; break;
        case DirectorWrapMode::Loop:
            // With an end of 2, a time of 4.5 wraps to 0.5, keeping the overshoot.
            time_ = end > 0.0 ? std::fmod(time_, end) : 0.0;
            if (end - time_ <= kTimeTolerance) time_ = 0.0;
            break;
        case DirectorWrapMode::None: Stop(); break;
    }
}

}  // namespace engine
