#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"

// A button's own click, bound to it as the scene's binding rather than as a
// listener: code that rebinds a button's listeners (the level list does on
// every showing) keeps its click.
class ClickSound : public engine::Behaviour {
public:
    static void RegisterOperations();

    std::shared_ptr<const engine::AudioClip> clip;

    // Through the shared 2D player; without one (a scene built alone) silent.
    void Click();
};
