#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Space/ParticleSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"

namespace Level3 {

class Drossa;
class GameController;

// The player of the last night, seated between the door and three views. At
// the door a held button pushes it shut inch by inch; at the other views a
// finger on the screen aims a battery flashlight.
class Player : public engine::Behaviour {
public:
    enum class State { Front = 0, Center = 1, Left = 2, Right = 3 };

    static void RegisterOperations();

    // ---- Scene values.
    engine::Ref<engine::Animator> cameraAnim;
    engine::Ref<engine::Animator> doorAnim;
    engine::Ref<engine::Animator> flashlightAnim;
    engine::Ref<engine::GameObject> UIFront;
    engine::Ref<engine::GameObject> UICenter;
    engine::Ref<engine::GameObject> UILeft;
    engine::Ref<engine::GameObject> UIRight;
    std::shared_ptr<const engine::AudioClip> wish;
    std::shared_ptr<const engine::AudioClip> wosh;
    engine::Ref<engine::GameObject> UIBattery;
    engine::Ref<engine::GameObject> flashlight;
    engine::Ref<engine::Image> batteryImage;
    engine::Ref<engine::Image> batteryImageFill;
    std::shared_ptr<const engine::AudioClip> flashZap;
    std::shared_ptr<const engine::AudioClip> flashBreak;
    std::shared_ptr<const engine::AudioClip> lightOn;
    std::shared_ptr<const engine::AudioClip> lightOff;
    // Seconds of light in a full charge.
    float maxFlashBattery = 10.0f;
    // Raises the aim by this share (in per cent) of the camera's size, so a
    // finger does not cover what it lights.
    int mobileOffsetPercentage = 0;
    engine::Ref<engine::ParticleSystem> flashlightParticles;
    // A position marker: only its transform is read.
    engine::Ref<engine::GameObject> endGamePoint;
    engine::Ref<engine::AudioSource> openDoorLoop;
    // Receives the push's progress, 0 to 100.
    engine::Ref<engine::Slider> progressBar;
    // The object moves speed / 100 units a second while pushing.
    float speed = 1.0f;
    engine::Ref<Drossa> drossaSystem;
    engine::Ref<GameController> gameController;

    // ---- Running state, not part of the scene.
    State state = State::Front;
    // Unusable until the charge is back at maxFlashBattery.
    bool emptyBattery = false;
    // A camera move is running.
    bool busy = false;
    // 1 while the push is held at the door.
    int holding = 0;
    float flashBattery = 10.0f;
    float mobileOffset = 0.0f;
    glm::vec3 startPoint{0.0f};

    // Bound to the view buttons, with the view's number.
    void Move(int intNewState);
    // Bound to the push button's press and release.
    void Holding();
    void UnHolding();
    // Bound to the end of every camera move.
    void FinishAnim();
    void BreakFlash();

    void Start() override;
    void Update() override;

private:
    void UpdateProgressBar();
    void FlashlightSystem();
    void Recharge();
    void Flash();
    void UnFlash();
    void DisableAllUI();

    // The two layers the light is cast against, looked up once.
    int drossaHeadMask_ = 0;
    int cupcakeMask_ = 0;
};

const char* ToString(Player::State state);

}  // namespace Level3
