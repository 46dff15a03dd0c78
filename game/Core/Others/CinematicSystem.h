#pragma once

#include <memory>

#include "Core/Others/FadeSystem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Rendering/Shader.h"
#include "engine/SceneEvent.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"

namespace engine {
class AudioSource;
}

// A full-screen cut-scene. Its object carries the video player and the audio
// source that plays the video's sound. Memory is cleaned up and the level's
// shaders warmed before the video, a waiting indicator shows while it is
// prepared, the scene fades in from black once it is ready, and the player
// may skip by holding the screen or Return. However it ends, onFinish is
// raised once and the object hides itself.
class CinematicSystem : public engine::Behaviour {
public:
    class OnFinish : public engine::SceneEvent {};

    std::shared_ptr<const engine::VideoClip> videoClip;
    // May be left unset.
    std::shared_ptr<engine::ShaderVariantCollection> levelShaders;
    engine::Ref<FadeSystem> fadeSystem;
    engine::Ref<engine::GameObject> loadingArrow;
    // The hold indicator; only its colour is driven.
    engine::Ref<engine::Text> skipTextCircle;
    engine::Ref<engine::Text> skipText;
    engine::Ref<engine::Image> skipFill;
    // Seconds of playing during which the hint keeps its colour; counted
    // down in place.
    float timeToHide = 10.0f;
    // Seconds of holding that skip the cut-scene.
    float timeToSkip = 2.0f;
    OnFinish onFinish;

    // Found at set-up on the component's own object.
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> audioSource;
    // Seconds held so far.
    float _time = 0.0f;
    // From the moment the video is prepared.
    bool playing = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeVideoPlayer();
    void OnPrepareCompleted(engine::VideoPlayer* source);
    void OnVideoEnd(engine::VideoPlayer* source);
    void OnVideoError(const std::string& message);
    void TextEffect();
    void HoldToSkip();
    void End();
    void Unsubscribe();

    bool ended_ = false;
    int preparedToken_ = 0;
    int endToken_ = 0;
    int errorToken_ = 0;
};
