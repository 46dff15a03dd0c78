#pragma once

#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneEvent.h"

// Plays clips of a clip player: one by itself when the component starts, if
// asked to, and any other when a scene binding calls Play.
class PlayAnimation : public engine::Behaviour {
public:
    static void RegisterOperations();

    // When none, the object's own clip player is taken.
    engine::Ref<engine::Animation> anim;
    // Played when the component starts; empty plays the player's default clip.
    std::string animName;
    bool PlayOnAwake = false;

    void Play(const std::string& name);

    // For scene builders: makes the event play clip `name`. The binding lapses
    // by itself once this component is gone.
    void BindPlay(engine::SceneEvent& event, std::string name);

    void Start() override;

private:
    bool FindOwnAnimation();
};
