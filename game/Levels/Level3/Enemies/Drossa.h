#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Others/SkinChanger.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Space/ParticleSystem.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Level3 {

class GameController;
class Player;

// The last night's enemy. Hidden for a while, she comes out at a side the
// player is not looking at and walks in; unbroken light on her head holds
// her still and, held long enough, drives her back and breaks the
// flashlight. Close enough to the player, she attacks.
class Drossa : public engine::Behaviour {
public:
    enum class State { None = 0, Center = 1, Left = 2, Right = 3 };
    enum class DrossaSkin { Default = 0, Gold = 1 };

    static void RegisterOperations();

    // ---- Scene values.
    float maxTimeSpawn = 30.0f;
    float maxTimeFlashed = 3.0f;
    // Each frame she covers deltaTime * speed / 100 of the way still to go.
    float speed = 0.1f;
    float minDistance = 1.0f;
    float MaxTimeStep = 1.0f;
    // Position markers: only their transforms are read.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> drossa;
    engine::Ref<engine::ParticleSystem> drossaParticles;
    engine::Ref<engine::GameObject> SP_None;
    engine::Ref<engine::GameObject> SP_Center;
    engine::Ref<engine::GameObject> SP_Left;
    engine::Ref<engine::GameObject> SP_Right;
    engine::Ref<engine::Animator> animBody;
    engine::Ref<engine::PlayableDirector> drossaDirector;
    std::shared_ptr<const engine::PlayableAsset> jumpscareFrontClip;
    std::shared_ptr<const engine::PlayableAsset> jumpscareCenterClip;
    engine::Ref<engine::AudioSource> distorsionFlashed;
    std::vector<std::shared_ptr<const engine::AudioClip>> steps;
    engine::Ref<Player> playerController;
    engine::Ref<GameController> gameController;
    SkinChanger skinChanger;

    // ---- Running state, not part of the scene.
    DrossaSkin drossaSkin = DrossaSkin::Default;
    State state = State::None;
    // Written every frame by the player's flashlight.
    bool flashed = false;
    float timeSpawn = 0.0f;
    float timeFlashed = 0.0f;
    float timeNextStep = 0.0f;
    int stepIndex = 0;

    void ChangeSkin(DrossaSkin newSkin);
    // Bound to the end of her repelled animation.
    void UnSpawn();
    void Flashed() { flashed = true; }
    void UnFlashed() { flashed = false; }

    void Start() override;
    void Update() override;

private:
    void DrossaSystem();
    engine::Routine Jumpscare();
    engine::GameObject* SpawnPoint(State side) const;
};

// The member names, as the skin changer and the developer line use them.
const char* ToString(Drossa::State state);
const char* ToString(Drossa::DrossaSkin skin);

}  // namespace Level3
