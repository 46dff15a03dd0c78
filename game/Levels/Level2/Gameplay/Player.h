#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI/Color.h"
#include "engine/UI/Slider.h"

namespace Gloamwick::Level2 {

class GameController;

// The player in the vent: crawls while the crawl control is held, turns
// between facing forward and facing back, and fires a flash that needs a full
// recharge, shown on the battery bar.
class Player : public engine::Behaviour {
public:
    enum class State { Forward = 0, Back = 1 };

    static void RegisterOperations();

    // ---- Scene values.
    float flashDelay = 12.0f;
    engine::Ref<engine::GameObject> flashlight;
    engine::Ref<engine::GameObject> batteryFrame;
    engine::Ref<engine::GameObject> noBatteryIcon;
    std::vector<engine::Ref<engine::GameObject>> batteryCharges;
    std::vector<std::shared_ptr<const engine::AudioClip>> moveSound;
    std::shared_ptr<const engine::AudioClip> flashingSound;
    std::shared_ptr<const engine::AudioClip> turnBack;
    std::shared_ptr<const engine::AudioClip> turnFront;
    engine::Ref<engine::GameObject> uiPlayer;
    engine::Ref<engine::GameObject> uiForward;
    engine::Ref<engine::GameObject> uiBack;
    engine::Ref<engine::Slider> uiTraveled;
    engine::Ref<engine::GameObject> frontButtons;

    static constexpr engine::Color32 _red{255, 0, 0, 100};
    static constexpr engine::Color32 _white{255, 255, 255, 100};
    static constexpr engine::Color32 _green{0, 255, 0, 100};

    State state() const { return state_; }
    bool isMoving() const { return isMoving_; }
    bool isFlashing() const { return isFlashing_; }
    // Seconds of recharge since the last flash ended; full at flashDelay.
    float flashCharge() const { return c_flashDelay; }

    // Bound to the crawl control's press and release.
    void Move();
    void UnMove();
    void Turn();
    void Flash();
    // Called when a turn has played.
    void EnablePlayerUI();
    void DisablePlayerUI();

    // What a scene builder must refuse; empty when the player is complete.
    std::vector<std::string> SceneErrors() const;

    void Start() override;
    void Update() override;

private:
    void Moving();
    void BatteryUI();
    engine::Routine FlashAnim();

    State state_ = State::Forward;
    engine::Ref<engine::Animator> anim;
    engine::Ref<GameController> game;
    float c_flashDelay = 0.0f;
    float moveSoundDelay = 0.0f;
    bool isFlashing_ = false;
    bool isMoving_ = false;
};

}  // namespace Gloamwick::Level2
