#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/SceneEvent.h"

// Lets a button load a scene directly, without the loading scene or a fade.
class SimpleChangeScene : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Takes effect at the end of the frame.
    void ChangeScene(const std::string& sceneName);

    // For scene builders: makes the event (a button's click, say) load scene
    // `sceneName`. The binding lapses by itself once this component is gone.
    void BindChangeScene(engine::SceneEvent& event, std::string sceneName);
};
