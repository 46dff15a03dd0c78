#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/IRuskel.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Level1 {

// Comes to a side door and gives himself away by hint sounds; he cannot be
// driven off, only waited out by a player hiding still under the desk. Light
// on him, or teasing him through the posters, makes him attack at once.
class GameController::Ruskel : public IRuskel {
public:
    // ---- Scene values.
    bool active = false;
    // 1 to 10: the hints spread over one attack time.
    int hintSounds = 0;
    float timeForSpawn = 0.0f;
    float timeForAttack = 0.0f;
    // How long the player must stay hidden and still before he searches.
    float searchDelay = 0.0f;
    engine::Ref<engine::GameObject> ruskelBody;
    std::shared_ptr<const engine::AudioClip> hintAudio;
    engine::Ref<engine::PlayableDirector> animationDirector;
    std::shared_ptr<const engine::PlayableAsset> searchLeftAnim;
    std::shared_ptr<const engine::PlayableAsset> searchRightAnim;
    std::shared_ptr<const engine::PlayableAsset> jumpscareHallLeftAnim;
    std::shared_ptr<const engine::PlayableAsset> jumpscareHallRightAnim;
    std::shared_ptr<const engine::PlayableAsset> jumpscareCenterAnim;

    engine::Ref<GameController> game;
    bool isInitialized = false;

    // ---- IRuskel.
    bool isSearching() const override { return isSearching_; }
    State state() const override { return state_; }
    void PosterJumpscare() override;
    void Flash(State flashSide) override;
    float GetTimeForSpawn() const override;

    void Initialize(GameController& controller);
    // Once per frame while the level runs, after Grumbo's, before Vantrel's.
    void Tick();

    // What a scene builder must refuse; empty when the record is complete.
    std::vector<std::string> SceneErrors() const;

    // ---- Read-only views of the running state.
    float timeAttackLeft() const { return c_timeAttack; }
    float searchDelayLeft() const { return c_searchDelay; }

private:
    void Reset();
    void UpdateTimeSpawn();
    void UpdateAttack();
    void Move(State nState);
    void MakeSound();
    void Search();
    void Jumpscare(const std::string& hint_id);
    engine::Routine Searching(float time_wait);
    engine::Routine JumpscareAnim(float time_wait, std::string hint_id);

    bool isSearching_ = false;
    State state_ = State::None;
    float c_timeForSpawn = 0.0f;
    float c_searchDelay = 0.0f;
    float c_timeAttack = 0.0f;
    float c_soundDelay = 0.0f;
    engine::Coroutine searching_;
};

const char* ToString(IRuskel::State state);

}  // namespace Gloamwick::Level1
