/*
 * Simulates video playback on the game clock, with no picture decoded. Prepare notes the clip and
 * the moment of the request, and Update settles the outcome on a later frame; from then on it
 * moves the position forward by the delta time of each frame played. A few flags hold the state:
 * playing_ is set only once prepared_ is, and paused_ is set only while playing_ is. The position
 * survives a completed preparation but not Stop, which disabling the player also calls.
 */
#include "engine/Video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Only absorbs the rounding of summing 1/fps steps, as the routine waits do.
constexpr double kTimeTolerance = 1e-9;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// ---------------------------------------------------------------- VideoClip

VideoClip::VideoClip(std::string name, double lengthSeconds, double frameRate)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0 ? lengthSeconds : 0.0),
      frameRate_(std::isfinite(frameRate) && frameRate > 0.0 ? frameRate : kDefaultFrameRate) {}

std::uint64_t VideoClip::frameCount() const {
    // A product that rounding left at 89.9999999999 counts as 90 frames, not 89.
    return static_cast<std::uint64_t>(std::floor(length_ * frameRate_ + kTimeTolerance));
}

std::shared_ptr<const VideoClip> VideoClip::Load(std::string_view path) {
    const std::string where = "VideoClip.Load: the video data of " + Quoted(path);
    // Resources tries "<path>.video.json" first; its warning names the path.
    const auto json = Resources::LoadJson(std::string(path) + ".video");
    if (!json) return nullptr;
    if (!json->is_object() || !json->contains("length") || !(*json)["length"].is_number()) {
        Debug::LogError(where + " needs \"length\" as a number of seconds, 0 or more.");
        return nullptr;
    }
    const double length = (*json)["length"].get<double>();
    // The negated comparison also refuses NaN, which compares false with everything. A length of 0
    // passes and gives a clip without frames.
    if (!(length >= 0.0) || !std::isfinite(length)) {
        Debug::LogError(where + " needs \"length\" as a number of seconds, 0 or more.");
        return nullptr;
    }
    double rate = kDefaultFrameRate;
    if (json->contains("frameRate")) {
        const auto& value = (*json)["frameRate"];
        if (value.is_number() && value.get<double>() > 0.0 && std::isfinite(value.get<double>())) {
            rate = value.get<double>();
        } else {
            Debug::LogWarning(where + " has a \"frameRate\" that is not a number above 0; using " +
                              std::to_string(static_cast<int>(kDefaultFrameRate)) + ".");
        }
    }
    // Its frames are counted in whole numbers; past 2^53 a double no longer
    // holds each one, and past 2^64 converting the count is undefined.
    if (length * rate > 9007199254740992.0) {
        Debug::LogError(where + " has a \"length\" of more frames than any video holds.");
        return nullptr;
    }
    // Only the last part of the path becomes the name: "Intro/Opening" gives "Opening".
    return std::make_shared<const VideoClip>(std::filesystem::path(path).filename().string(), length, rate);
}

// ---------------------------------------------------------------- events

void LogVideoEventFailure(const char* eventName) { LogCurrentException(std::string("VideoPlayer.") + eventName); }

// ---------------------------------------------------------------- VideoPlayer

bool VideoPlayer::CanRun(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("VideoPlayer.") + operation + " on " + Quoted(name()) +
                      " was ignored: the player is disabled or its object inactive.");
    return false;
}

void VideoPlayer::Prepare() {
    if (!CanRun("Prepare")) return;
    if (prepared_) {
        // Update raises the repeated notice once the frame number has passed renotifyFrame_, so
        // several calls within one frame still give a single notice.
        renotify_ = true;
        renotifyFrame_ = Time::frameCount();
        return;
    }
    if (preparing_) return;
    preparing_ = true;
    prepareBegan_ = Time::timeAsDouble();
    prepareFrame_ = Time::frameCount();
    // This share keeps the clip alive and fixes the length playback runs to, even if the public
    // clip is replaced meanwhile.
    preparedClip_ = clip;
    // A setup error is only noted here; AdvancePreparation reports it on a later frame without
    // waiting for prepareSeconds. A Url source fails even when a clip is set.
    setupError_.clear();
    if (source == VideoSource::Url)
        setupError_ = "Cannot open " + Quoted(url) + ": streamed video is not available on this platform.";
    else if (!clip)
        setupError_ = "No video clip is set.";
}

void VideoPlayer::Play() {
    if (!CanRun("Play")) return;
    if (!prepared_) {
        // Set before Prepare, which returns early if a preparation is already running; that one
        // then starts playback when it completes.
        playRequested_ = true;
        Prepare();
        return;
    }
    if (playing_) {
        if (paused_) {
            paused_ = false;
            playFrame_ = Time::frameCount();
        }
        return;
    }
    StartPlayback();
}

void VideoPlayer::StartPlayback() {
    // Only a clip that ran to its end is rewound, so a position given to SetTime beforehand is
    // where playback starts.
    if (atEnd_) time_ = 0.0;
    atEnd_ = false;
    playing_ = true;
    paused_ = false;
    playRequested_ = false;
    // Update skips the advance while playFrame_ is the current frame; otherwise the first picture
    // would at once lose a frame's delta time.
    playFrame_ = Time::frameCount();
    Draw();
}

void VideoPlayer::Pause() {
    playRequested_ = false;
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    preparing_ = false;
    prepared_ = false;
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    atEnd_ = false;
    // Also drops a repeated notice still waiting, so no prepareCompleted follows for a clip that
    // is no longer prepared.
    renotify_ = false;
    time_ = 0.0;
    preparedClip_.reset();
}

void VideoPlayer::SetTime(double seconds) {
    const double end = length();
    // With no clip length() is 0, so every position becomes 0. NaN and infinities also go to 0,
    // not to the nearer end.
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, end) : 0.0;
    // Without this, Play after a finished clip would rewind and lose the position just set.
    atEnd_ = false;
}

std::int64_t VideoPlayer::frame() const {
    if (!clip) return 0;
    return static_cast<std::int64_t>(std::floor(time_ * clip->frameRate() + kTimeTolerance));
}

void VideoPlayer::SetFrame(std::int64_t frameIndex) {
    // Frame 45 at 30 frames a second is 1.5 s; the tolerance in frame() turns that back into 45
    // despite rounding.
    SetTime(clip ? static_cast<double>(frameIndex) / clip->frameRate() : 0.0);
}

bool VideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    const auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.enabled;
}

Ref<AudioSource> VideoPlayer::GetTargetAudioSource(std::uint16_t track) const {
    const auto it = tracks_.find(track);
    return it == tracks_.end() ? Ref<AudioSource>() : it->second.target;
}

void VideoPlayer::SimulatePrepare(PrepareOutcome outcome, std::string errorMessage) {
    // AdvancePreparation reads the outcome each frame, so this also decides a preparation already
    // under way.
    outcome_ = outcome;
    simulatedError_ = std::move(errorMessage);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    // A player that stops being updated cannot keep its place honestly.
    Stop();
}

void VideoPlayer::Draw() {
    if (targetTexture && !targetTexture->IsCreated()) targetTexture->Create();
}

void VideoPlayer::Fail(const std::string& message) {
    // The state is cleared before listeners run, so one of them can call Prepare again; with
    // preparing_ still set that call would do nothing.
    preparing_ = false;
    prepared_ = false;
    playRequested_ = false;
    preparedClip_.reset();
    if (errorReceived.ListenerCount() == 0) {
        Debug::LogError("VideoPlayer " + Quoted(name()) + ": " + message);
        return;
    }
    errorReceived.Invoke(this, message);
}

void VideoPlayer::Update() {
    const int frameNow = Time::frameCount();
    if (renotify_ && frameNow > renotifyFrame_) {
        // Cleared before the call, so a listener that calls Prepare again gets its notice on a
        // later frame, not lost.
        renotify_ = false;
        if (prepared_) prepareCompleted.Invoke(this);
    }
    if (preparing_) AdvancePreparation();
    if (playing_ && !paused_ && playFrame_ != frameNow) AdvancePlayback();
}

void VideoPlayer::AdvancePreparation() {
    // Holds the result back until a later frame than the request, even when prepareSeconds is 0.
    if (Time::frameCount() <= prepareFrame_) return;
    // A clip that is not there fails at once; the rest takes its time.
    if (!setupError_.empty()) {
        Fail(setupError_);
        return;
    }
    if (outcome_ == PrepareOutcome::Never) return;
    const double wait = std::isfinite(prepareSeconds) ? static_cast<double>(prepareSeconds) : 0.0;
    if (Time::timeAsDouble() - prepareBegan_ + kTimeTolerance < wait) return;
    if (outcome_ == PrepareOutcome::Fail) {
        Fail(simulatedError_.empty() ? std::string("The video could not be prepared.") : simulatedError_);
        return;
    }
    preparing_ = false;
    prepared_ = true;
    atEnd_ = false;
    // The first frame is decoded by now, so a texture shows it.
    Draw();
    // Playback starts before the notice, so listeners of prepareCompleted already see isPlaying()
    // as true.
    if (playRequested_) StartPlayback();
    prepareCompleted.Invoke(this);
}

void VideoPlayer::AdvancePlayback() {
    const double end = preparedClip_ ? preparedClip_->length() : 0.0;
    const double dt = Time::deltaTime();
    if (dt > 0.0) time_ += dt;
    Draw();
    if (time_ + kTimeTolerance < end) return;
    if (isLooping) {
        // The overshoot carries into the next round: 3.04 s in a 3 s clip becomes 0.04 s. However
        // many rounds one long frame spans, loopPointReached is raised once.
        time_ = end > 0.0 ? std::fmod(time_, end) : 0.0;
        // The end test accepts a time just short of the end, which fmod leaves unchanged; without
        // this step the new round would begin at the old one's end.
        if (end - time_ <= kTimeTolerance) time_ = 0.0;
    } else {
        time_ = end;
        playing_ = false;
        paused_ = false;
        atEnd_ = true;
    }
    loopPointReached.Invoke(this);
}

}  // namespace engine
