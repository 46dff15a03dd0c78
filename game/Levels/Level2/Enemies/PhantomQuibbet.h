#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Level2 {

class GameController;

// Lurks ahead, never seen until flashed: once in place, every second of
// crawling brings its attack closer, announced by three sounds of rising
// volume. A player who stops is safe; a flash facing forward drives it off.
class PhantomQuibbet {
public:
    // Show means in place ahead of the player; the model stays hidden.
    enum class State { Hide = 0, Show = 1 };

    // ---- Scene values.
    bool active = false;
    float timeSpawn = 0.0f;
    float distanceAttack = 0.0f;
    engine::Ref<engine::GameObject> pQuibbetBody;
    engine::Ref<engine::Animator> animBody;
    engine::Ref<engine::PlayableDirector> phantomQuibbetDirector;
    std::shared_ptr<const engine::PlayableAsset> jumpscareClip;
    std::shared_ptr<const engine::AudioClip> phantomQuibbetTipVent;
    std::shared_ptr<const engine::AudioClip> quibbetScaredClip;

    static constexpr glm::vec3 hidePos{-3.0f, 0.0f, -10.0f};
    static constexpr glm::vec3 showPos{4.48f, 0.542f, -1.03f};
    static constexpr float soundHints = 3.0f;
    // The faintest hint that can still be heard.
    static constexpr float kQuietestHint = 0.1f;
    static constexpr float kScaredTime = 2.2933333f;

    bool isActive() const { return active; }
    State currentState() const { return state; }
    bool isInitialized() const { return isInitialized_; }
    bool isFlashed() const { return isFlashed_; }
    float distanceAttackLeft() const { return c_distanceAttack; }
    float timeSpawnLeft() const { return c_timeSpawn; }

    void Initialize(GameController& controller);
    // Once per running frame, after Quibbet's.
    void Tick();
    void Flash();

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
    State state = State::Hide;
    float c_timeSpawn = 0.0f;
    float c_distanceAttack = 0.0f;
    float c_nextHint = 0.0f;
    bool isInitialized_ = false;
    bool isFlashed_ = false;
};

}  // namespace Gloamwick::Level2
