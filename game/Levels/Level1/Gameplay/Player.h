#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI/Image.h"

namespace Gloamwick::Level1 {

class GameController;
class IGrumbo;
class IRuskel;

// The player at the office desk: never walks, only turns between five views,
// and owns the flashlight.
class Player : public engine::Behaviour {
public:
    enum class State { Center = 0, Left = 1, Right = 2, Hide = 3, PC = 4 };

    static void RegisterOperations();

    bool isMoving() const { return isMoving_; }
    // Takes the new value as soon as a move starts, before its clip plays.
    State state() const { return state_; }
    const engine::Ref<engine::Image>& blackScreen() const { return _blackScreen; }

    // ---- Scene values.
    engine::Ref<engine::Animation> playerAnims;
    engine::Ref<engine::GameObject> uiPlayer;
    engine::Ref<engine::GameObject> uiCenter;
    engine::Ref<engine::GameObject> uiLeft;
    engine::Ref<engine::GameObject> uiRight;
    engine::Ref<engine::GameObject> uiHide;
    engine::Ref<engine::GameObject> uiPc;
    engine::Ref<engine::Image> _blackScreen;
    std::vector<engine::Ref<engine::GameObject>> flashlightUI;
    engine::Ref<engine::GameObject> flashlight;
    float flashDelay = 0.0f;
    std::shared_ptr<const engine::AudioClip> turnAudio;
    std::shared_ptr<const engine::AudioClip> turnAudio2;
    std::shared_ptr<const engine::AudioClip> pcAudio;
    std::shared_ptr<const engine::AudioClip> flashAudio;

    // Bound to the navigation buttons, each with its position's number.
    void Move(int nState);
    void Move(State nState);
    void Flash();
    void EnableUI();
    void DisableUI();

    bool isFlashing() const { return isFlashing_; }
    bool canFlash() const { return canFlash_; }

    void Start() override;

private:
    engine::Routine StartMove(std::string clipName);
    engine::Routine FlashEffect();
    void EnableUIAfterAction();

    engine::Ref<GameController> game;
    // Owned by the controller, so they live exactly as long as `game`.
    IGrumbo* grumbo = nullptr;
    IRuskel* ruskel = nullptr;
    bool isMoving_ = false;
    State state_ = State::Center;
    bool isFlashing_ = false;
    bool canFlash_ = true;
};

// The member name of a position, as the move clips are named.
const char* ToString(Player::State state);

}  // namespace Gloamwick::Level1
