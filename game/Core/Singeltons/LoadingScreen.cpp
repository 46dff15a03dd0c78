#include "Core/Singeltons/LoadingScreen.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"

void LoadingScreen::Initialize() {
    if (!instance_) instance_ = this;
}

void LoadingScreen::Play(const std::string& name, bool fadeIn) {
    // An ignored request used to vanish without a trace, which made a dead
    // button look like a broken scene; it is logged now.
    if (invoked) {
        engine::Debug::LogWarning("Ya hay una carga de escena en curso, se ignora la peticion de \"" + name + "\"");
        return;
    }
    if (name.empty()) {
        engine::Debug::LogWarning("Se ha pedido cargar una escena sin nombre, se ignora la peticion");
        return;
    }
    fadeSystem = engine::FindObjectOfType<FadeSystem>();
    // Every scene that asks is meant to hold an overlay; without one the
    // player still gets where they asked to go, only without the fade.
    if (fadeIn && !fadeSystem)
        engine::Debug::LogWarning("No hay FadeSystem en la escena, se cargara \"" + name + "\" sin fundido");
    StartCoroutine(LoadScene(name, fadeIn));
}

engine::Routine LoadingScreen::LoadScene(std::string name, bool fadeIn) {
    invoked = true;
    // Saved before the fade, so the request survives the game ending during it.
    engine::PlayerPrefs::DeleteKey(kSceneToLoadKey);
    engine::PlayerPrefs::SetString(kSceneToLoadKey, name);
    engine::PlayerPrefs::Save();
    if (fadeIn && fadeSystem) {
        fadeSystem->FadeIn(true, 0.0f);
        co_await engine::WaitForSeconds(fadeSystem->GetFadeInLength());
    }
    invoked = false;
    engine::SceneManager::LoadScene(kLoadingScene);
}
