#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/IVantrel.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/Video/VideoPlayer.h"

namespace Gloamwick::Level1 {

// Forces the office door: its health drains while he is at it, a shock gives
// some back and then needs a cool-down. When the door gives way the power
// fails, the room darkens and he comes in.
class GameController::Vantrel : public IVantrel {
public:
    // ---- Scene values.
    bool active = false;
    // Full door health, in seconds of forcing.
    float timeToOpen = 0.0f;
    float coldDownShock = 0.0f;
    // Seconds of health one shock gives back.
    float healthFix = 0.0f;
    engine::Ref<engine::GameObject> staticCamera;
    engine::Ref<engine::GameObject> restartCamera;
    engine::Ref<engine::GameObject> errorCamera;
    engine::Ref<engine::Button> shockButton;
    engine::Ref<engine::Image> shockBar;
    // The bar as the player sees it (its trough and label, the fill on it):
    // shown only while the shock cools down, so an empty trough never reads
    // as "not charged" beside a shock that is ready.
    engine::Ref<engine::GameObject> shockBarFrame;
    engine::Ref<engine::Image> doorHealthBar;
    engine::Ref<engine::VideoPlayer> doorStatesVideo;
    // 0 health at half or more, 1 at a quarter or more, 2 above 0, 3 the door opening.
    std::vector<std::shared_ptr<const engine::VideoClip>> doorStatesVideoClips;
    engine::Ref<engine::GameObject> vantrelBody;
    engine::Ref<engine::PlayableDirector> animationDirector;
    engine::Ref<engine::AudioSource> doorLoopAudio;
    std::shared_ptr<const engine::AudioClip> powerOffAudio;
    std::shared_ptr<const engine::AudioClip> openDoorAudio;
    std::shared_ptr<const engine::AudioClip> shockedAudio;

    engine::Ref<GameController> game;

    static constexpr engine::Color c_green{0.0f, 160.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color c_orange{1.0f, 165.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color c_red{1.0f, 0.0f, 0.0f, 1.0f};
    // Where the room's darkness closes in to after the power fails.
    static constexpr engine::Color32 kDarkness{0, 0, 0, 50};
    static constexpr float kDarkeningSeconds = 10.0f;

    bool isInitialized = false;

    // ---- IVantrel: the shock button, through the controller.
    void ShockDoor() override;

    void Initialize(GameController& controller);
    // Once per frame while the level runs, after Ruskel's.
    void Tick();

    // What a scene builder must refuse; empty when the record is complete.
    std::vector<std::string> SceneErrors() const;

    // ---- Read-only views of the running state.
    float timeToOpenLeft() const { return c_timeToOpen; }
    float coldDownCounted() const { return c_coldDownShock; }
    int doorState() const { return doorState_; }
    bool isHealing() const { return isHealing_; }

private:
    void Reset();
    void UpdateHealthDoor();
    void SetColorHealth();
    void UpdateVideoDoor();
    void UpdateShockButton();
    void Jumpscare();
    float ShareOfHealth() const;
    engine::Routine ChangeVideoDoor();
    engine::Routine ShockAnimation();
    engine::Routine HealthEffect();
    engine::Routine JumpscareAnim();

    float c_timeToOpen = 0.0f;
    float c_coldDownShock = 0.0f;
    int doorState_ = -1;
    bool isHealing_ = false;
};

}  // namespace Gloamwick::Level1
