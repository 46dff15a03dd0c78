#include "Core/Others/FadeSystem.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"

namespace {
constexpr const char* kMaster = "Master";
constexpr const char* kSpeed = "Speed";
constexpr const char* kFadeInState = "FadeIn";
constexpr const char* kFadeOutState = "FadeOut";
constexpr float kSilent = -80.0f;
constexpr float kFullVolume = 0.0f;
// Shorter than any frame, so the ramps move 1 dB per frame whatever the rate.
constexpr float kRampStepWait = 0.009f;

float ClipLength(const std::optional<FadeSystem::Clip>& clip, const char* field, const std::string& object) {
    if (clip) return clip->length;
    // The callers wait this long before they change scene; 0 keeps them
    // moving instead of waiting on a clip nobody set.
    engine::Debug::LogError("FadeSystem \"" + object + "\": " + field + " is not set; its length is taken as 0");
    return 0.0f;
}
}  // namespace

void FadeSystem::RegisterOperations() {
    engine::RegisterOperation<FadeSystem>("SetBlackScreen", &FadeSystem::SetBlackScreen);
}

void FadeSystem::Start() {
    SetBlackScreen();
    anim = GetComponent<engine::Animator>();
    if (!anim) engine::Debug::LogError("FadeSystem \"" + gameObject()->name() + "\" has no Animator on its object");
    // No mixer is no error: the fades then run without touching the volume.
    audioMixer = engine::AudioMixer::Load("Audio/Master");
    clipFadeInLength = ClipLength(fadeInClip, "fadeInClip", gameObject()->name());
    clipFadeOutLength = ClipLength(fadeOutClip, "fadeOutClip", gameObject()->name());

    switch (playOnStart) {
        case PlayOnStart::FadeOut: FadeOut(fadeOutAudio, 0.0f); break;
        case PlayOnStart::FadeIn: FadeIn(fadeInAudio, 0.0f); break;
        case PlayOnStart::None: break;
    }
}

void FadeSystem::FadeIn(bool inAudio, float _speed) {
    Fade(kFadeInState, _speed);
    StartCoroutine(IEFadeIn(inAudio));
}

void FadeSystem::FadeOut(bool outAudio, float _speed) {
    Fade(kFadeOutState, _speed);
    StartCoroutine(IEFadeOut(outAudio));
}

void FadeSystem::Fade(const char* state, float _speed) {
    // Written so that NaN counts as "not greater than 0" too.
    if (!(_speed > 0.0f)) _speed = speed;
    // Whatever ramp still runs stops where it is, in either direction.
    StopAllCoroutines();
    followAnimator_ = true;
    // Without an animator the fade still runs its volume part; a caller in
    // the middle of a scene change must not be stopped by a broken overlay.
    if (!anim) return;
    anim->SetFloat(kSpeed, _speed);
    anim->Play(state);
}

void FadeSystem::SetBlackScreen() {
    followAnimator_ = false;
    if (auto* image = GetComponent<engine::Image>()) {
        image->SetColor(engine::Color::black);
    } else {
        engine::Debug::LogWarning("FadeSystem \"" + gameObject()->name() + "\" has no Image to make black");
    }
}

// The animator keeps only where it is in each state; the overlay's alpha is
// the clip's curve over that time, written after the animator has moved on.
void FadeSystem::LateUpdate() {
    if (!followAnimator_ || !anim) return;
    const std::string& state = anim->CurrentStateName();
    const float t = std::clamp(anim->NormalizedTime(), 0.0f, 1.0f);
    float alpha;
    if (state == kFadeInState) {
        alpha = t;
    } else if (state == kFadeOutState) {
        alpha = 1.0f - t;
    } else {
        return;
    }
    if (auto* image = GetComponent<engine::Image>()) image->SetColor(engine::Color(0.0f, 0.0f, 0.0f, alpha));
}

engine::Routine FadeSystem::IEFadeIn(bool inAudio) {
    if (inAudio && audioMixer) StartCoroutine(IEFadeInAudio());
    co_return;
}

engine::Routine FadeSystem::IEFadeOut(bool outAudio) {
    if (outAudio && audioMixer) StartCoroutine(IEFadeOutAudio());
    co_return;
}

engine::Routine FadeSystem::IEFadeInAudio() {
    // Held by the routine itself: the mixer must outlive any change of the
    // field while the ramp runs.
    const std::shared_ptr<engine::AudioMixer> mixer = audioMixer;
    float v = 0.0f;
    mixer->GetFloat(kMaster, v);  // v stays 0 when it cannot be read
    while (v > kSilent) {
        v = v - 1.0f;
        // A mixer without "Master" has nothing to ramp; stepping on would only
        // repeat its warning 80 times.
        if (!mixer->SetFloat(kMaster, v)) co_return;
        co_await engine::WaitForSeconds(kRampStepWait);
    }
}

engine::Routine FadeSystem::IEFadeOutAudio() {
    const std::shared_ptr<engine::AudioMixer> mixer = audioMixer;
    if (!mixer->SetFloat(kMaster, kSilent)) co_return;
    float v = kSilent;
    while (v < kFullVolume) {
        v = v + 1.0f;
        if (!mixer->SetFloat(kMaster, v)) co_return;
        co_await engine::WaitForSeconds(kRampStepWait);
    }
}
