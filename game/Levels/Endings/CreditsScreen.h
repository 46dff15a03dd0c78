#pragma once

#include "Core/Others/FadeSystem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Gloamwick::Endings {

// The thank-you screen at the end of the game: it stays for a while, or
// until the player taps on, then fades to black and goes back to the menu.
class CreditsScreen : public engine::Behaviour {
public:
    static void RegisterOperations();

    engine::Ref<FadeSystem> fadeSystem;
    // Seconds on screen before it leaves by itself.
    float stay = 20.0f;
    float fadeSpeed = 1.0f;

    // Bound to the "Continue" button; only the first call counts.
    void Continue();

    void Update() override;

    static constexpr const char* kNextScene = "Main Menu";

private:
    engine::Routine Leave();

    float shown_ = 0.0f;
    bool leaving_ = false;
};

}  // namespace Gloamwick::Endings
