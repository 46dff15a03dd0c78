#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Core/Others/SkinChanger.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Level2 {

class GameController;

// Comes through the vent from behind: first only heard, the vent sound
// swelling, then seen creeping up on the player. A flash while the player
// faces back sends him away; reaching the player ends the level.
class Quibbet {
public:
    enum class State { Idle = 0, Walking = 1 };
    enum class Skin { Default = 0, Gold = 1 };

    // ---- Scene values.
    bool active = false;
    float timeSpawn = 0.0f;
    float timeAttack = 0.0f;
    engine::Ref<engine::GameObject> quibbetBody;
    engine::Ref<engine::Animator> animBody;
    engine::Ref<engine::PlayableDirector> quibbetDirector;
    std::shared_ptr<const engine::PlayableAsset> jumpscareClip;
    engine::Ref<engine::AudioSource> quibbetTipVent;
    std::shared_ptr<const engine::AudioClip> quibbetScaredClip;
    SkinChanger skinChanger;

    // Where the model waits, and where its approach begins, in its parent's space.
    static constexpr glm::vec3 idlePos{-4.0f, 0.0f, -10.0f};
    static constexpr glm::vec3 walkingPos{-5.0f, 0.574f, -0.85f};
    // Creep speed, units a second, and the reach of his attack.
    static constexpr float kCreepSpeed = 0.2f;
    static constexpr float kReach = 2.7f;
    static constexpr float kScaredTime = 1.95f;

    bool isActive() const { return active; }
    State currentState() const { return state; }
    Skin skin() const { return quibbetSkin; }
    bool isInitialized() const { return isInitialized_; }
    bool isFlashed() const { return isFlashed_; }
    float timeAttackLeft() const { return c_timeAttack; }
    float timeSpawnLeft() const { return c_timeSpawn; }

    void Initialize(GameController& controller);
    // Once per running frame, before PhantomQuibbet's.
    void Tick();
    void Flash();
    void ChangeSkin(Skin newSkin);
    // The level has ended: his vent sound must not go on over the ending.
    void StopVentLoop();

    std::vector<std::string> SceneErrors() const;

private:
    void UpdateSpawn();
    void UpdateAttack();
    void Move(State newState);
    void Jumpscare();
    bool CanReact() const;
    engine::Routine FlashAnim();
    engine::Routine JumpscareAnim();

    engine::Ref<GameController> game;
    State state = State::Idle;
    Skin quibbetSkin = Skin::Default;
    float c_timeAttack = 0.0f;
    float c_timeSpawn = 0.0f;
    bool isInitialized_ = false;
    bool isFlashed_ = false;
};

const char* ToString(Quibbet::Skin skin);

}  // namespace Gloamwick::Level2
