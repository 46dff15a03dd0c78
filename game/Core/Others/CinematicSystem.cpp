#include "Core/Others/CinematicSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Application.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GC.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"

namespace {

constexpr const char* kSkipHintKey = "warnSkip_mobile";
constexpr engine::Color kTransparentWhite{1.0f, 1.0f, 1.0f, 0.0f};

// One 8-bit channel moved towards `target`, cut toward zero as a byte cast
// does; the cut is what makes the fade reach exactly 0.
std::uint8_t StepChannel(std::uint8_t channel, int target, float t) {
    const float moved = static_cast<float>(channel) + static_cast<float>(target - channel) * t;
    return static_cast<std::uint8_t>(std::clamp(std::trunc(moved), 0.0f, 255.0f));
}

}  // namespace

void CinematicSystem::Start() {
    // The costly clean-up runs now, while the waiting indicator is up,
    // rather than as a stutter in the middle of the video.
    try {
        engine::CallFrame frame("CinematicSystem.Start");
        engine::Resources::UnloadUnusedAssets();
        engine::GC::Collect();
        engine::GL::Flush();
        if (levelShaders) levelShaders->WarmUp();
        InitializeVideoPlayer();
    } catch (const std::exception& e) {
        std::string stack;
        for (const auto& line : engine::CallFrame::TakeUnwound()) stack += (stack.empty() ? "" : "\n") + line;
        // Logged before End, so the cause comes before anything the finish
        // listeners report.
        engine::Debug::LogError(std::string(e.what()) + "\n" + stack);
        End();
    }
}

void CinematicSystem::InitializeVideoPlayer() {
    engine::CallFrame frame("CinematicSystem.InitializeVideoPlayer");
    audioSource = GetComponent<engine::AudioSource>();
    videoPlayer = GetComponent<engine::VideoPlayer>();
    if (!videoPlayer)
        throw std::runtime_error("CinematicSystem \"" + gameObject()->name() + "\" has no VideoPlayer on its object");
    if (!audioSource)
        engine::Debug::LogWarning("CinematicSystem \"" + gameObject()->name() +
                                  "\" has no AudioSource on its object; the video plays without sound");

    videoPlayer->source = engine::VideoSource::VideoClip;
    videoPlayer->clip = videoClip;
    videoPlayer->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
    videoPlayer->SetControlledAudioTrackCount(1);
    videoPlayer->EnableAudioTrack(0, true);
    videoPlayer->SetTargetAudioSource(0, audioSource);
    videoPlayer->SetFrame(0);

    const engine::Ref<CinematicSystem> self(this);
    preparedToken_ = videoPlayer->prepareCompleted.Add([self](engine::VideoPlayer* source) {
        if (self) self->OnPrepareCompleted(source);
    });
    endToken_ = videoPlayer->loopPointReached.Add([self](engine::VideoPlayer* source) {
        if (self) self->OnVideoEnd(source);
    });
    // A video that cannot be prepared would leave the player in front of the
    // waiting indicator for good, with no way to skip.
    errorToken_ = videoPlayer->errorReceived.Add([self](engine::VideoPlayer*, const std::string& message) {
        if (self) self->OnVideoError(message);
    });

    videoPlayer->Stop();
    if (videoPlayer->targetTexture) videoPlayer->targetTexture->Release();
    videoPlayer->Prepare();
}

void CinematicSystem::OnPrepareCompleted(engine::VideoPlayer* source) {
    playing = true;
    loadingArrow->SetActive(false);
    fadeSystem->FadeOut(true, 0.0f);
    source->Play();
}

void CinematicSystem::OnVideoEnd(engine::VideoPlayer*) { End(); }

void CinematicSystem::OnVideoError(const std::string& message) {
    engine::Debug::LogError("CinematicSystem \"" + gameObject()->name() +
                            "\": the video could not be prepared: " + message);
    End();
}

void CinematicSystem::Update() {
    TextEffect();
    HoldToSkip();
}

void CinematicSystem::TextEffect() {
    // Time spent preparing does not count towards hiding the hint.
    if (!playing) return;
    const float dt = engine::Time::deltaTime();
    skipText->SetText(engine::LocalizationSettings::GetLocalizedString(kSkipHintKey));
    if (timeToHide >= 0.0f) {
        timeToHide -= dt;
        return;
    }
    const engine::Color current = skipText->color();
    if (current.a > 0.0f) {
        const engine::Color32 c = engine::ToColor32(current);
        const float t = std::clamp(2.0f * dt, 0.0f, 1.0f);
        const engine::Color32 next{StepChannel(c.r, 255, t), StepChannel(c.g, 255, t), StepChannel(c.b, 255, t),
                                   StepChannel(c.a, 0, t)};
        skipText->SetColor(engine::ToColor(next));
    } else {
        skipText->SetColor(kTransparentWhite);
    }
}

void CinematicSystem::HoldToSkip() {
    const float dt = engine::Time::deltaTime();
    // Held now, not pressed this frame: a hold that began earlier counts.
    const bool hold = playing && (engine::Input::GetKey(engine::KeyCode::Return) || engine::Input::GetPointerHeld());
    const float t = std::clamp(10.0f * dt, 0.0f, 1.0f);
    if (hold) {
        skipTextCircle->SetColor(engine::Color::Lerp(skipTextCircle->color(), engine::Color::white, t));
        if (_time < timeToSkip)
            _time += dt;
        else
            End();
    } else {
        _time = 0.0f;
        skipTextCircle->SetColor(engine::Color::Lerp(skipTextCircle->color(), kTransparentWhite, t));
    }
    // With no hold time to speak of, any hold skips at once: the bar is full
    // while held and empty otherwise, never 0/0.
    const float fill = timeToSkip > 0.0f ? (_time * 100.0f / timeToSkip) / 100.0f : (hold ? 1.0f : 0.0f);
    skipFill->SetFillAmount(fill);
}

void CinematicSystem::End() {
    // The natural end, a skip and a failed set-up may meet in one frame; the
    // scene hears of the end once.
    if (ended_) return;
    ended_ = true;
    if (videoPlayer) {
        videoPlayer->Stop();
        if (videoPlayer->targetTexture) videoPlayer->targetTexture->Release();
    }
    onFinish.Invoke();
    gameObject()->SetActive(false);
}

void CinematicSystem::Unsubscribe() {
    if (!videoPlayer) return;
    videoPlayer->prepareCompleted.Remove(preparedToken_);
    videoPlayer->loopPointReached.Remove(endToken_);
    videoPlayer->errorReceived.Remove(errorToken_);
}

void CinematicSystem::OnDestroy() { Unsubscribe(); }
