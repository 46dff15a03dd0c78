#include "Levels/TamselGamesIntro/WaitIntroEnd.h"

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"

namespace Gloamwick::OtherLevels {

void WaitIntroEnd::RegisterOperations() { engine::RegisterOperation<WaitIntroEnd>("Skip", &WaitIntroEnd::Skip); }

void WaitIntroEnd::Start() { StartCoroutine(PlayIntro()); }

engine::Routine WaitIntroEnd::PlayIntro() {
    skipButton->SetActive(false);
    engine::Ref<WaitIntroEnd> self(this);
    videoPlayer->errorReceived.Add([self](engine::VideoPlayer*, const std::string& message) {
        engine::Debug::LogError("No se ha podido reproducir la intro: " + message);
        if (self) self->failed_ = true;
    });
    videoPlayer->Prepare();
    const float askedAt = engine::Time::time();
    co_await engine::WaitForSeconds(0.1f);
    while (!videoPlayer->isPrepared()) {
        // The player must never be stuck on a black screen with no way on.
        if (failed_ || engine::Time::time() - askedAt >= kPrepareTimeout) {
            engine::Debug::LogWarning("La intro no esta lista, se salta");
            Skip();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    const double length = videoPlayer->clip ? videoPlayer->clip->length() : 0.0;
    videoPlayer->Play();
    skipButton->SetActive(true);
    co_await engine::WaitForSeconds(static_cast<float>(length) + 1.0f);
    while (videoPlayer->isPlaying()) co_await engine::NextFrame{};
    Skip();
}

void WaitIntroEnd::Skip() {
    // A second press (or the end of the video in the same frame) must not
    // load the next scene twice.
    if (skipped_) return;
    skipped_ = true;
    StopAllCoroutines();
    videoPlayer->Stop();
    if (videoPlayer->targetTexture) videoPlayer->targetTexture->Release();
    engine::SceneManager::LoadScene(SceneToLoad);
}

}  // namespace Gloamwick::OtherLevels
