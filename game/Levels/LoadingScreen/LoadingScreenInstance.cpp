/*
 * Prepares the loading screen and then brings in the next scene through a coroutine. Start settles
 * the scene's name before the coroutine begins, since the coroutine reads it only after its first
 * wait. From there the load runs with activation held back until the percentage has been shown and
 * the fade is over.
 */
#include "Levels/LoadingScreen/LoadingScreenInstance.h"

#include "Core/Others/FadeSystem.h"
#include "engine/Debug.h"
#include "engine/GC.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {

void LoadingScreenInstance::Start() {
    engine::Debug::Log("Descargando assets no usados...");
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    engine::Debug::Log("Preparando pantalla de carga...");
    // With no pictures the scene's own background stays as it is.
    if (!loadingScreens.empty()) {
        // Used directly as an index, so the upper bound must be exclusive.
        const int pick = engine::Random::Range(0, static_cast<int>(loadingScreens.size()));
        background->SetSprite(loadingScreens[static_cast<std::size_t>(pick)]);
    }
    sceneName = engine::PlayerPrefs::GetString("SceneToLoad", kDefaultScene);
    // Read once and removed, so a later visit with no new name stored gets kDefaultScene, not the
    // previous target.
    engine::PlayerPrefs::DeleteKey("SceneToLoad");
    // A stored name that is no scene of the game would leave the player on
    // this screen for good; the main menu is the way back.
    if (!engine::SceneManager::HasScene(sceneName)) {
        engine::Debug::LogError("La escena \"" + sceneName + "\" no existe, se cargara \"" + kFallbackScene + "\"");
        sceneName = kFallbackScene;
    }
    StartCoroutine(LoadSceneAsync());
}

engine::Routine LoadingScreenInstance::LoadSceneAsync() {
    co_await engine::WaitForSeconds(6.0f);
    engine::Debug::Log("Iniciando el cargado del nivel...");
    std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!operation) co_return;  // logged by the scene manager
    const engine::WaitForSeconds threeSeconds(3.0f);
    // Set before the coroutine next yields, so the new scene cannot replace this screen before the
    // fade.
    operation->allowSceneActivation = false;
    for (;;) {
        if (operation->isDone) co_return;
        // 0.9 counts as loaded, because activation is still held. loaded_ lets this branch run
        // once; later passes only wait for isDone.
        if (operation->progress >= 0.9f && !loaded_) {
            loaded_ = true;
            percentageTxT->SetText("90%");
            co_await threeSeconds;
            percentageTxT->SetText("100%");
            engine::Debug::Log("¡Nivel cargado!");
            fadeSystem->FadeIn(true, 0.0f);
            // One second beyond the fade, so a fade of 1.5 seconds waits 2.5.
            co_await engine::WaitForSeconds(fadeSystem->GetFadeInLength() + 1.0f);
            operation->allowSceneActivation = true;
            co_await engine::NextFrame{};
        } else if (!loaded_) {
            // The cast drops the fraction: 0.678 shows 67%.
            percentageTxT->SetText(std::to_string(static_cast<int>(operation->progress * 100.0f)) + "%");
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace Gloamwick::OtherLevels
