#pragma once

#include <string>

#include "Core/Others/FadeSystem.h"
#include "Core/Singeltons/BaseSingelton.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// Starts every journey into a level: stores the wanted scene under
// "SceneToLoad", optionally fades the current scene to black with the volume
// ramp, and loads "Loading Screen", which reads the key and does the rest.
// Lives with the start-up holder, so its routine outlasts the asking scene.
class LoadingScreen : public BaseSingelton {
public:
    static constexpr const char* kSceneToLoadKey = "SceneToLoad";
    static constexpr const char* kLoadingScene = "Loading Screen";

    static engine::Ref<LoadingScreen> Instance() { return instance_; }

    // A hand-off runs, from its first step until it asks for the loading
    // scene; further requests meanwhile are ignored, not queued.
    bool invoked = false;
    // The asking scene's overlay, looked up by Play.
    engine::Ref<FadeSystem> fadeSystem;

    // Takes the shared slot only when it is empty, so a copy arriving with a
    // reloaded first scene never replaces the live service.
    void Initialize() override;

    void Play(const std::string& name, bool fadeIn);

private:
    engine::Routine LoadScene(std::string name, bool fadeIn);

    static inline engine::Ref<LoadingScreen> instance_;
};
