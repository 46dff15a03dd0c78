/*
 * Registers the named operation "Close", whose coroutine starts the fade and waits out its length,
 * so the quit comes after it.
 */
#include "Levels/MainMenu/CloseGame.h"

#include "Core/Others/FadeSystem.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"

namespace Gloamwick::OtherLevels {

void CloseGame::RegisterOperations() { engine::RegisterOperation<CloseGame>("Close", &CloseGame::Close); }

void CloseGame::Close() { StartCoroutine(Quit()); }

engine::Routine CloseGame::Quit() {
    const engine::Ref<FadeSystem> fade(engine::FindObjectOfType<FadeSystem>());
    // With no FadeSystem found, the game quits at once without waiting.
    if (fade) {
        fade->FadeIn(true, 0.0f);
        co_await engine::WaitForSeconds(fade->GetFadeInLength());
    }
    engine::Application::Quit();
}

}  // namespace Gloamwick::OtherLevels
