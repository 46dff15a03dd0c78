#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Core/Others/SkinChanger.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/IGrumbo.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Level1 {

// Laughs from a side door after a timer and attacks when his attack timer runs
// out, hidden player or not; only the flashlight on his side drives him off.
class GameController::Grumbo : public IGrumbo {
public:
    // ---- Scene values.
    bool active = false;
    float timeForSpawn = 0.0f;
    float timeForAttack = 0.0f;
    engine::Ref<engine::GameObject> grumboBody;
    engine::Ref<engine::PlayableDirector> animationDirector;
    std::shared_ptr<const engine::PlayableAsset> flashAnimation;
    std::shared_ptr<const engine::PlayableAsset> jumpscareAnimation;
    std::shared_ptr<const engine::PlayableAsset> jumpscareDeskAnimation;
    std::vector<std::shared_ptr<const engine::AudioClip>> normalLaughClips;
    std::vector<std::shared_ptr<const engine::AudioClip>> goldenLaughClips;
    std::shared_ptr<const engine::AudioClip> flashedSound;
    SkinChanger skinChanger;

    // Where the body stands at each door and while away, in its parent's space.
    static constexpr glm::vec3 leftSpawn{-14.563f, 0.1f, -5.0f};
    static constexpr glm::vec3 rightSpawn{-14.563f, 0.1f, -21.0f};
    static constexpr glm::vec3 noneSpawn{-19.75f, 0.0f, -12.0f};

    engine::Ref<GameController> game;
    bool isInitialized = false;

    // ---- IGrumbo.
    State state() const override { return state_; }
    void Flash(State flashState) override;
    void ChangeSkin(Skin n_skin) override;
    // 0 while he sits out the night, so he never holds Ruskel back.
    float GetTimeForSpawn() const override { return active ? c_timeForSpawn : 0.0f; }

    void Initialize(GameController& controller);
    // Once per frame while the level runs, before Ruskel's.
    void Tick();

    // What a scene builder must refuse: the values and references the night
    // cannot run without. Empty when the record is complete.
    std::vector<std::string> SceneErrors() const;

    // ---- Read-only views of the running state.
    Skin skin() const { return c_skin; }
    bool isFlashed() const { return isFlashed_; }
    float timeAttackLeft() const { return c_timeAttack; }
    // The engine has no transforms; the body's placement is kept here for a
    // front end to draw.
    const glm::vec3& bodyLocalPosition() const { return bodyLocalPosition_; }
    float bodyLocalYaw() const { return bodyLocalYaw_; }

private:
    void Reset();
    void UpdateTimeSpawn();
    void UpdateAttack();
    void Move(State n_state);
    void Jumpscare(const std::string& hint_id);
    engine::Routine FlashAnim();
    engine::Routine JumpscareAnim(float time_wait, std::string hint_id);

    State state_ = State::None;
    Skin c_skin = Skin::Default;
    bool isFlashed_ = false;
    float c_timeForSpawn = 0.0f;
    float c_timeAttack = 0.0f;
    glm::vec3 bodyLocalPosition_{noneSpawn};
    float bodyLocalYaw_ = 0.0f;
};

const char* ToString(IGrumbo::State state);
const char* ToString(IGrumbo::Skin skin);

}  // namespace Gloamwick::Level1
