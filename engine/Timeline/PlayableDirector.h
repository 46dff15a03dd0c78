#pragma once
// The timeline player: runs a playable asset (a timeline of known duration)
// on the engine's clock, in its Update, and keeps the state a front end would
// evaluate (time, playing or paused). What happens at the end depends on the
// wrap mode.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// A timeline asset: a name and how long it runs.
class PlayableAsset {
public:
    PlayableAsset() = default;
    // A negative or non-finite duration becomes 0.
    PlayableAsset(std::string name, double durationSeconds);

    const std::string& name() const { return name_; }
    double duration() const { return duration_; }

private:
    std::string name_;
    double duration_ = 0.0;
};

// Hold keeps the last frame (and keeps playing); None stops at the end (time
// back to the start, `stopped` raised); Loop starts over.
enum class DirectorWrapMode { Hold, Loop, None };
enum class PlayState { Paused, Playing };

class PlayableDirector : public Behaviour {
public:
    using Handler = std::function<void(PlayableDirector* director)>;

    // ---- Set by the scene or the game.
    std::shared_ptr<const PlayableAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    // Plays by itself each time it is enabled, the first time with its scene.
    // Off unless the scene sets it, as for audio sources.
    bool playOnAwake = false;

    // From where it is when paused, else from the start; nothing changes when
    // it plays already. The clock moves from the next frame on. Without an
    // asset: a warning and nothing happens.
    void Play();
    // Keeps the time; Play or Resume go on from it.
    void Pause();
    void Resume();
    // Back to the start, not playing; raises `stopped` when it was playing or
    // paused part-way. A director that has never been played ignores it.
    void Stop();

    PlayState state() const { return state_; }
    double time() const { return time_; }
    // Clamped to the asset's duration.
    void SetTime(double seconds);
    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }

    // Listeners of the end of a run (Stop, or the end with wrap mode None). A
    // token from AddStoppedListener removes one; a listener that throws is
    // logged and the others still run.
    int AddStoppedListener(Handler handler);
    void RemoveStoppedListener(int token);
    std::size_t StoppedListenerCount() const { return stopped_.size(); }

    void OnEnable() override;
    void Update() override;

private:
    void RaiseStopped();

    PlayState state_ = PlayState::Paused;
    bool running_ = false;  // played and not stopped since: a pause keeps it
    double time_ = 0.0;
    int playFrame_ = -1;
    std::vector<std::pair<int, Handler>> stopped_;
    int nextToken_ = 1;
};

}  // namespace engine
