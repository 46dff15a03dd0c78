/*
 * Counts screen time in Update and leaves through Continue, which the button shares; leaving_ lets
 * one departure start, and the Leave routine fades, waits and loads the menu.
 */
#include "Levels/Endings/CreditsScreen.h"

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace Gloamwick::Endings {

void CreditsScreen::RegisterOperations() {
    engine::RegisterOperation<CreditsScreen>("Continue", &CreditsScreen::Continue);
}

void CreditsScreen::Update() {
    if (leaving_) return;
    shown_ += engine::Time::deltaTime();
    if (shown_ >= stay) Continue();
}

void CreditsScreen::Continue() {
    if (leaving_) return;
    leaving_ = true;
    StartCoroutine(Leave());
}

engine::Routine CreditsScreen::Leave() {
    float fadeLength = 0.0f;
    if (fadeSystem) {
        // The menu brings the volume back up as it comes out of black.
        fadeSystem->FadeIn(true, fadeSpeed);
        // A two-second fade at speed 2 is waited for one second; fadeSpeed must not be zero.
        // Without a fade system the wait stays zero.
        fadeLength = fadeSystem->GetFadeInLength() / fadeSpeed;
    } else {
        engine::Debug::LogError("CreditsScreen: no FadeSystem, leaving for the menu without a fade");
    }
    co_await engine::WaitForSeconds(fadeLength);
    engine::SceneManager::LoadScene(kNextScene);
}

}  // namespace Gloamwick::Endings
