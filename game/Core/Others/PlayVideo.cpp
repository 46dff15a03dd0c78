#include "Core/Others/PlayVideo.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Operations.h"

namespace {
constexpr const char* kNoPlayer = "No se ha encontrado el componente VidePlayer en el GameObject.";
}

void PlayVideo::RegisterOperations() { engine::RegisterOperation<PlayVideo>("Play", &PlayVideo::Play); }

void PlayVideo::Start() {
    videoPlayer = GetComponent<engine::VideoPlayer>();
    if (!videoPlayer) {
        engine::Debug::LogError(kNoPlayer);
        return;
    }
    videoPlayer->playOnAwake = false;
    videoPlayer->SetFrame(0);
    // The end of the pass is the loop point; the stop there is what makes it
    // a single pass.
    videoPlayer->isLooping = true;

    const engine::Ref<PlayVideo> self(this);
    preparedToken_ = videoPlayer->prepareCompleted.Add([self](engine::VideoPlayer* source) {
        if (self) self->OnPrepareCompleted(source);
    });
    endToken_ = videoPlayer->loopPointReached.Add([self](engine::VideoPlayer* source) {
        if (self) self->OnVideoEnd(source);
    });
    // Without this a failed preparation would leave the request open for
    // good, and every later Play would be refused as already playing.
    errorToken_ = videoPlayer->errorReceived.Add([self](engine::VideoPlayer*, const std::string& message) {
        if (self) self->OnVideoError(message);
    });

    if (playOnAwake) Play();
}

void PlayVideo::Play() {
    if (!videoPlayer) {
        engine::Debug::LogError(kNoPlayer);
        return;
    }
    if (videoPlayer->playOnAwake) {
        engine::Debug::LogWarning(
            "El componente VideoPlayer tiene activada la opcion PlayOnAwake, es necesario tenerla desactivada para "
            "utilizar este script.");
        return;
    }
    if (isStarted) {
        engine::Debug::LogWarning("El video ya esta en reproduccion.");
        return;
    }
    isStarted = true;
    videoPlayer->Prepare();
}

void PlayVideo::OnPrepareCompleted(engine::VideoPlayer* source) { source->Play(); }

void PlayVideo::OnVideoEnd(engine::VideoPlayer* source) {
    source->Stop();
    // Cleared first, so that a listener may ask for the next playing at once.
    isStarted = false;
    onFinish.Invoke();
}

void PlayVideo::OnVideoError(const std::string& message) {
    engine::Debug::LogError("No se ha podido preparar el video: " + message);
    // The scene goes on as after the video, and a later Play may try again.
    isStarted = false;
    onFinish.Invoke();
}

void PlayVideo::OnDestroy() {
    if (!videoPlayer) return;
    videoPlayer->prepareCompleted.Remove(preparedToken_);
    videoPlayer->loopPointReached.Remove(endToken_);
    videoPlayer->errorReceived.Remove(errorToken_);
}
