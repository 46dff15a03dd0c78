#pragma once

#include "engine/GameObject.h"
#include "engine/SceneEvent.h"

namespace Level3 {

// Turns an animation event on its object into a scene event whose
// listeners the scene binds.
class OnEndAnim : public engine::Behaviour {
public:
    class OnFinishTutorial : public engine::SceneEvent {};

    static void RegisterOperations();

    OnFinishTutorial onFinish;

    // Bound to the animation's event.
    void OnFinishAnim();
};

}  // namespace Level3
