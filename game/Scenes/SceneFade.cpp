#include "Scenes/SceneFade.h"

#include "Core/Others/FadeSystem.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/UI/Image.h"

namespace Gloamwick::Scenes {

namespace {
constexpr const char* kRestState = "Black";
constexpr const char* kFadeInState = "FadeIn";
constexpr const char* kFadeOutState = "FadeOut";
// Callers wait the fade-to-black clip's length before they change scene, and
// a scene change ends the volume ramp where it is. The ramp moves 1 dB a
// frame, so at the low setting of 31 frames a second it needs 79 frames
// (2.55 s) after the call to reach -80 dB: 3 s lets it finish first.
constexpr float kFadeInLength = 3.0f;
// Nobody waits on the way out of black; long enough to read as a fade.
constexpr float kFadeOutLength = 1.5f;
}  // namespace

FadeSystem* BuildFadeSystem(engine::GameObject* parent, FadeSystem::PlayOnStart playOnStart, bool fadeOutAudio,
                            bool fadeInAudio, float speed) {
    // Stretched over the canvas: a fade that leaves part of the picture lit
    // shows the scene change it is there to hide.
    auto* root = FullScreen(parent, "FadeSystem");

    auto* overlay = root->AddComponent<engine::Image>();
    overlay->SetColor(engine::Color::black);
    // Even when fully transparent the overlay covers the whole canvas; as a
    // raycast target it would swallow every tap meant for the scene.
    overlay->raycastTarget = false;

    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddFloat("Speed", 1.0f);
    // First, so it is the default: before any fade the overlay rests black.
    animator->AddState(kRestState, 1.0f, true);
    animator->AddState(kFadeInState, kFadeInLength);
    animator->AddState(kFadeOutState, kFadeOutLength);
    animator->SetStateSpeedParameter(kFadeInState, "Speed");
    animator->SetStateSpeedParameter(kFadeOutState, "Speed");

    auto* fade = root->AddComponent<FadeSystem>();
    fade->playOnStart = playOnStart;
    fade->fadeOutAudio = fadeOutAudio;
    fade->fadeInAudio = fadeInAudio;
    fade->speed = speed;
    fade->fadeInClip = FadeSystem::Clip{kFadeInState, animator->StateLength(kFadeInState)};
    fade->fadeOutClip = FadeSystem::Clip{kFadeOutState, animator->StateLength(kFadeOutState)};

    const std::string scene = "FadeSystem";
    Require(fade->fadeInClip && fade->fadeOutClip, scene, "a fade clip is unset");
    Require(animator->HasState(kFadeInState) && animator->HasState(kFadeOutState), scene, "a fade state is missing");
    Require(animator->HasParameter("Speed"), scene, "the Speed parameter is missing");
    return fade;
}

}  // namespace Gloamwick::Scenes
