#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneEvent.h"
#include "engine/Video/VideoPlayer.h"

// Plays the video of its own object once per request and tells the scene
// when it is over. Requests it cannot serve are refused with a log line.
class PlayVideo : public engine::Behaviour {
public:
    class OnFinish : public engine::SceneEvent {};

    static void RegisterOperations();

    bool playOnAwake = false;
    // Raised at the end of each playing.
    OnFinish onFinish;
    // Found when the component starts.
    engine::Ref<engine::VideoPlayer> videoPlayer;
    // A playing has been asked for and has not ended yet.
    bool isStarted = false;

    void Start() override;
    void OnDestroy() override;

    // Bound in the scene (a button, an event, an animation) or run by
    // playOnAwake.
    void Play();

private:
    void OnPrepareCompleted(engine::VideoPlayer* source);
    void OnVideoEnd(engine::VideoPlayer* source);
    void OnVideoError(const std::string& message);

    int preparedToken_ = 0;
    int endToken_ = 0;
    int errorToken_ = 0;
};
