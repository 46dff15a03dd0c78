#pragma once

#include <memory>

#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Gloamwick::Level1 {

// The desk fan: a switch for its loop and its blades, off for good once the
// night is over.
class FanSystem : public engine::Behaviour {
public:
    static void RegisterOperations();

    // ---- Scene values.
    engine::Ref<engine::AudioSource> output;
    std::shared_ptr<const engine::AudioClip> clickSound;
    engine::Ref<engine::Animator> anim;

    // Bound to the fan button.
    void Power();
    void PowerNoTophy();
    void ForcePowerOff();

    bool isOn() const { return _enabled; }
    bool isInteractable() const { return interactable; }

private:
    bool _enabled = false;
    bool interactable = true;
};

}  // namespace Gloamwick::Level1
