#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// The full-screen black overlay of a scene, played by the animator on its own
// object, together with a ramp of the game's master volume. FadeIn goes to
// black (and, when asked, lowers the volume to -80 dB); FadeOut comes out of
// black (and, when asked, brings the volume up from -80 dB to 0 dB).
class FadeSystem : public engine::Behaviour {
public:
    enum class PlayOnStart { None = 0, FadeIn = 1, FadeOut = 2 };

    // The overlay's animation clips; only their lengths are read.
    struct Clip {
        std::string name;
        float length = 0.0f;
    };

    static void RegisterOperations();

    PlayOnStart playOnStart = PlayOnStart::None;
    // Only for the fade that playOnStart runs; every other caller passes its
    // own flag.
    bool fadeOutAudio = true;
    bool fadeInAudio = true;
    // Used whenever a caller passes a speed of 0 or less.
    float speed = 1.0f;
    std::optional<Clip> fadeInClip;
    std::optional<Clip> fadeOutClip;

    engine::Ref<engine::Animator> anim;
    std::shared_ptr<engine::AudioMixer> audioMixer;
    float clipFadeInLength = 0.0f;
    float clipFadeOutLength = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void FadeIn(bool inAudio, float _speed);
    void FadeOut(bool outAudio, float _speed);
    // Not divided by any speed: a caller that fades at another speed scales
    // its own wait.
    float GetFadeInLength() const { return clipFadeInLength; }
    float GetFadeOutLength() const { return clipFadeOutLength; }
    void SetBlackScreen();

private:
    void Fade(const char* state, float _speed);
    engine::Routine IEFadeIn(bool inAudio);
    engine::Routine IEFadeOut(bool outAudio);
    engine::Routine IEFadeInAudio();
    engine::Routine IEFadeOutAudio();

    // Set by a fade, cleared by SetBlackScreen: whether the image follows the
    // animator's state or stays as SetBlackScreen left it.
    bool followAnimator_ = false;
};
