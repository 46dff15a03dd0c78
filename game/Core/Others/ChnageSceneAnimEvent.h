#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/SceneEvent.h"

// Lets the end of an animation load the next scene directly, without the
// loading scene or a fade.
class ChnageSceneAnimEvent : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Takes effect at the end of the frame.
    void ChnageScene(const std::string& name);

    // For scene builders: makes the event load scene `name`. The binding
    // lapses by itself once this component is gone.
    void BindChnageScene(engine::SceneEvent& event, std::string name);
};
