#pragma once
// Video playback as the game drives it: a clip is prepared (which takes a
// while on a phone), then played, paused or stopped; the player tells its
// listeners when it is ready, when it reaches the end of the clip and when it
// fails. Headless there is no picture: the player keeps the state a front end
// would draw (time, frame, target texture in use) and runs on the engine's
// virtual clock, advancing in its Update.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Video/RenderTexture.h"

namespace engine {

class AudioSource;

// A video asset: its name and how long it runs. Made in code or loaded from
// "<path>.video.json" under the Resources folder, e.g. {"length": 3.0} with an
// optional "frameRate" (30 when left out).
class VideoClip {
public:
    static constexpr double kDefaultFrameRate = 30.0;

    VideoClip() = default;
    // A negative or non-finite length becomes 0, a rate that is not above 0
    // the default: a clip is always playable, if only for a frame.
    VideoClip(std::string name, double lengthSeconds, double frameRate = kDefaultFrameRate);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    double frameRate() const { return frameRate_; }
    std::uint64_t frameCount() const;

    // Named after the last part of the path. A missing asset logs a warning; a
    // malformed one, or one without a usable "length", an error; both give
    // null, which is what "no clip" is.
    static std::shared_ptr<const VideoClip> Load(std::string_view path);

private:
    std::string name_;
    double length_ = 0.0;
    double frameRate_ = kDefaultFrameRate;
};

enum class VideoSource { VideoClip, Url };
enum class VideoAudioOutputMode { None, AudioSource, Direct, APIOnly };

// Listeners of one of the player's notifications, added from code. A token
// from Add removes the listener again; a listener removed while the event is
// being raised is not called afterwards, one added is first called at the
// next raise. A listener that throws is logged and the others still run.
template <class... Args>
class VideoEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit VideoEvent(const char* name) : name_(name) {}

    // An empty handler is refused and gives 0, which is never a valid token.
    int Add(Handler handler) {
        if (!handler) return 0;
        listeners_.emplace_back(nextToken_, std::move(handler));
        return nextToken_++;
    }
    int operator+=(Handler handler) { return Add(std::move(handler)); }
    void Remove(int token) {
        std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    const char* name() const { return name_; }

    void Invoke(Args... args) const;

private:
    bool Has(int token) const {
        for (const auto& l : listeners_)
            if (l.first == token) return true;
        return false;
    }

    const char* name_;
    std::vector<std::pair<int, Handler>> listeners_;
    int nextToken_ = 1;
};

class VideoPlayer : public Behaviour {
public:
    using EventHandler = std::function<void(VideoPlayer* source)>;
    using ErrorEventHandler = std::function<void(VideoPlayer* source, const std::string& message)>;

    // What the test hooks make of the next preparations.
    enum class PrepareOutcome { Complete, Fail, Never };

    // ---- Set by the scene or the game.
    VideoSource source = VideoSource::VideoClip;
    std::shared_ptr<const VideoClip> clip;
    // Streams are not available headless: preparing one fails with an error.
    std::string url;
    // Starts the player by itself (Play) each time it is enabled, the first
    // time with its scene. Off unless the scene sets it, as for audio sources.
    bool playOnAwake = false;
    bool isLooping = false;
    // Game seconds a preparation takes; 0 or less completes at the next frame.
    float prepareSeconds = 0.5f;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    // Drawn into while the player has a picture; may be left unset.
    std::shared_ptr<RenderTexture> targetTexture;

    // ---- Notifications, raised from the player's Update, never from inside
    // the call that caused them.
    // The clip is ready: it can play at once.
    VideoEvent<VideoPlayer*> prepareCompleted{"prepareCompleted"};
    // The last frame of the clip has been shown, looping or not.
    VideoEvent<VideoPlayer*> loopPointReached{"loopPointReached"};
    // A preparation failed; when nobody listens the message is logged as an
    // error instead, so that failures are never silent.
    VideoEvent<VideoPlayer*, const std::string&> errorReceived{"errorReceived"};

    // ---- Playback.
    // Starts preparing the clip. Already prepared: prepareCompleted is raised
    // again at the next frame. Already preparing: nothing more happens.
    void Prepare();
    // Plays at once when prepared, else prepares first and plays as soon as
    // the preparation completes. Resumes a paused player; replays a clip that
    // ran to its end. Refused (warning) while the player is disabled or its
    // object inactive, as it could never advance.
    void Play();
    // Holds the picture where it is; Play resumes. A play waiting for its
    // preparation is called off (the preparation goes on).
    void Pause();
    // Ends playback and any preparation, drops the prepared clip and rewinds
    // to the first frame. The target texture is kept; Release it separately.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    // Seconds into the clip; set values are clamped to the clip.
    double time() const { return time_; }
    void SetTime(double seconds);
    // The frame on show, counted from 0 at the clip's frame rate.
    std::int64_t frame() const;
    void SetFrame(std::int64_t frame);
    std::uint64_t frameCount() const { return clip ? clip->frameCount() : 0; }
    double length() const { return clip ? clip->length() : 0.0; }

    // ---- Sound. With the output mode AudioSource, each controlled track
    // plays through its target source. Tracks are enabled unless switched off.
    std::uint16_t controlledAudioTrackCount() const { return controlledAudioTrackCount_; }
    void SetControlledAudioTrackCount(std::uint16_t count) { controlledAudioTrackCount_ = count; }
    void EnableAudioTrack(std::uint16_t track, bool enabled) { tracks_[track].enabled = enabled; }
    bool IsAudioTrackEnabled(std::uint16_t track) const;
    void SetTargetAudioSource(std::uint16_t track, Ref<AudioSource> target) {
        tracks_[track].target = std::move(target);
    }
    Ref<AudioSource> GetTargetAudioSource(std::uint16_t track) const;

    // ---- Test hooks: how this player's next preparations end. Fail raises
    // errorReceived with `errorMessage` once the preparation time has passed;
    // Never leaves them pending for good. Complete is the normal behaviour.
    void SimulatePrepare(PrepareOutcome outcome, std::string errorMessage = {});

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Track {
        bool enabled = true;
        Ref<AudioSource> target;
    };

    bool CanRun(const char* operation) const;
    void AdvancePreparation();
    void AdvancePlayback();
    void StartPlayback();
    void Draw();
    void Fail(const std::string& message);

    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool atEnd_ = false;
    bool renotify_ = false;  // a Prepare on a prepared player
    double time_ = 0.0;
    double prepareBegan_ = 0.0;
    int prepareFrame_ = 0;
    int renotifyFrame_ = 0;
    int playFrame_ = -1;      // played during this frame: the clip has had none of its time yet
    std::string setupError_;  // found when the preparation began; reported when it ends
    std::shared_ptr<const VideoClip> preparedClip_;
    std::uint16_t controlledAudioTrackCount_ = 0;
    std::map<std::uint16_t, Track> tracks_;
    PrepareOutcome outcome_ = PrepareOutcome::Complete;
    std::string simulatedError_;
};

// Logs the exception a listener let out, naming the event it was raised by;
// call only from inside a catch block.
void LogVideoEventFailure(const char* eventName);

template <class... Args>
void VideoEvent<Args...>::Invoke(Args... args) const {
    // A copy: a listener may add or remove listeners, or destroy the player.
    const auto snapshot = listeners_;
    for (const auto& [token, handler] : snapshot) {
        if (!Has(token)) continue;
        try {
            handler(args...);
        } catch (...) {
            LogVideoEventFailure(name_);
        }
    }
}

}  // namespace engine
