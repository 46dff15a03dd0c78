/*
 * Runs the player's frame: pushing at the door, moving between views and shining the flashlight.
 * Input arrives through registered operations that only change state, holding and busy; Update
 * then acts on those fields. A move sets busy and hides the UI, and FinishAnim has to follow, or
 * the light stays blocked and no panel comes back. Flashlight hits go out as flags on Drossa and
 * the cupcakes, while the finished push goes to the GameController, whose gameOver switches Update
 * to its shutdown branch.
 */
#include "Levels/Level3/Gameplay/Player.h"

#include <algorithm>
#include <string>

#include "Core/Others/Show.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level3/EasterEggs/Cupcake.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Operations.h"
#include "engine/Space/Camera.h"
#include "engine/Space/LayerMask.h"
#include "engine/Space/Physics.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"

namespace Level3 {

namespace {

constexpr float kMoveVolume = 0.1f;
constexpr float kLightVolume = 0.2f;
constexpr float kBreakVolume = 1.0f;
// How far the flashlight reaches, and where along the finger's ray it aims.
constexpr float kReach = 20.0f;
// Above this share the bar is green, above the lower one white, else red.
constexpr float kBarFull = 0.8f;
// Both limits are compared with a strict greater-than, so a fill of exactly 0.2 is already red.
constexpr float kBarLow = 0.2f;
constexpr float kBarColourRate = 10.0f;

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, volume);
}

struct AllowedMove {
    Player::State from;
    Player::State to;
    const char* trigger;
    bool outward;  // plays `wish`; the way back plays `wosh`
};

// The only moves there are: Left to Right, or Front to either side, has no row and must go through
// Center.
constexpr AllowedMove kMoves[] = {
    {Player::State::Center, Player::State::Front, "CenterToFront", false},
    {Player::State::Front, Player::State::Center, "FrontToCenter", true},
    {Player::State::Left, Player::State::Center, "LeftToCenter", false},
    {Player::State::Right, Player::State::Center, "RightToCenter", false},
    {Player::State::Center, Player::State::Left, "CenterToLeft", true},
    {Player::State::Center, Player::State::Right, "CenterToRight", true},
};

}  // namespace

const char* ToString(Player::State state) {
    switch (state) {
        case Player::State::Front: return "Front";
        case Player::State::Center: return "Center";
        case Player::State::Left: return "Left";
        case Player::State::Right: return "Right";
    }
    return "Front";
}

// Scene bindings find the methods by these strings, so a renamed string needs its bindings changed
// too.
void Player::RegisterOperations() {
    engine::RegisterOperation<Player>("Holding", &Player::Holding);
    engine::RegisterOperation<Player>("UnHolding", &Player::UnHolding);
    engine::RegisterOperation<Player>("FinishAnim", &Player::FinishAnim);
    engine::RegisterOperation<Player, int>("Move", &Player::Move);
}

// The push is measured from startPoint, so it is taken here, before Update can move the object.
void Player::Start() {
    flashBattery = maxFlashBattery;
    startPoint = gameObject()->transform()->position();
    drossaHeadMask_ = engine::LayerMask::GetMask("Drossa Head");
    cupcakeMask_ = engine::LayerMask::GetMask("Cupcake");
}

void Player::Update() {
    const float dt = engine::Time::deltaTime();
    // Win can set gameOver in the middle of this branch; the rest of the frame still runs, and the
    // branch below takes over on the next one.
    if (!gameController->gameOver) {
        cameraAnim->SetInteger("Holding", holding);
        doorAnim->SetInteger("Holding", holding);
        if (holding == 1) {
            if (!openDoorLoop->isPlaying()) openDoorLoop->Play();
            gameObject()->transform()->Translate(engine::Vector3::left * dt * speed / 100.0f);
            UpdateProgressBar();
        } else if (openDoorLoop->isPlaying()) {
            openDoorLoop->Stop();
        }
        FlashlightSystem();
        return;
    }
    // Runs again on every frame after the end, so each step here has to be harmless when repeated.
    if (openDoorLoop->isPlaying()) openDoorLoop->Stop();
    cameraAnim->SetEnabled(false);
    doorAnim->SetInteger("Holding", 0);
    flashlightAnim->gameObject()->SetActive(false);
    holding = 0;
}

void Player::UpdateProgressBar() {
    const glm::vec3 at = gameObject()->transform()->position();
    const float whole = engine::Distance(startPoint, endGamePoint->transform()->position());
    // The share is capped before it is scaled, so overshooting still gives exactly 100: 3 of 4
    // units gives 75, 5 of 4 gives 100.
    const float p = std::min(engine::Distance(at, startPoint) / whole, 1.0f) * 100.0f;
    progressBar->SetValue(p);
    // The game over that the win sets stops the push from the next frame on,
    // so this is reached once.
    if (p >= 100.0f) gameController->Win();
}

void Player::Move(int intNewState) {
    // Checked before the cast, because the number comes from a scene binding and only 0 to 3 name
    // a State.
    if (intNewState < 0 || intNewState > 3) {
        engine::Debug::LogWarning("Level3.Player.Move: no view " + std::to_string(intNewState));
        return;
    }
    const auto to = static_cast<State>(intNewState);
    if (to == state) return;
    for (const AllowedMove& move : kMoves) {
        if (move.from != state || move.to != to) continue;
        PlaySound(move.outward ? wish : wosh, kMoveVolume);
        // Blocks the flashlight until FinishAnim clears it.
        busy = true;
        // Leaving the door drops the push, since Update moves the object on holding alone without
        // looking at the view.
        holding = 0;
        DisableAllUI();
        // Set when the move begins, not when it ends, so FinishAnim finds the destination here and
        // shows that view's panel.
        state = to;
        cameraAnim->SetTrigger(move.trigger);
        return;
    }
}

void Player::DisableAllUI() {
    Show(UIFront, false);
    Show(UICenter, false);
    Show(UILeft, false);
    Show(UIRight, false);
    Show(UIBattery, false);
}

void Player::FinishAnim() {
    switch (state) {
        case State::Front: Show(UIFront, true); break;
        case State::Center: Show(UICenter, true); break;
        case State::Left: Show(UILeft, true); break;
        case State::Right: Show(UIRight, true); break;
    }
    // The door view has no flashlight, so its battery stays hidden there.
    if (state != State::Front) Show(UIBattery, true);
    busy = false;
}

void Player::Holding() {
    // A press outside the door view is ignored; otherwise Update would push from any view.
    if (state == State::Front) holding = 1;
}

void Player::UnHolding() { holding = 0; }

// One frame of the flashlight: draw the battery, decide whether the light is on, then either
// recharge or drain, aim and test what is hit.
void Player::FlashlightSystem() {
    if (state == State::Front) {
        Recharge();
        return;
    }
    const float dt = engine::Time::deltaTime();

    // The fill runs from 0 to 1: 4 seconds left of 10 gives 0.4, which shows white.
    batteryImage->SetFillAmount(flashBattery * 100.0f / maxFlashBattery / 100.0f);
    const float fill = batteryImage->fillAmount();
    // emptyBattery is tested first, so the bar stays red for the whole recharge, even at a fill of
    // 0.9.
    const engine::Color target = emptyBattery      ? engine::Color::red
                                 : fill > kBarFull ? engine::Color::green
                                 : fill > kBarLow  ? engine::Color::white
                                                   : engine::Color::red;
    // Moves a share of the remaining difference each frame: with dt 0.02 that is 0.2 of the way to
    // the target.
    batteryImageFill->SetColor(engine::Color::Lerp(batteryImageFill->color(), target, dt * kBarColourRate));

    const bool lights = !busy && engine::Input::GetPointerHeld() && flashBattery > 0.0f && !emptyBattery;
    if (!lights) {
        // A release with no charge left makes no sound, as the light had already gone out.
        if (engine::Input::GetPointerUp() && flashBattery > 0.0f) PlaySound(lightOff, kLightVolume);
        Recharge();
        return;
    }

    if (engine::Input::GetPointerDown()) PlaySound(lightOn, kLightVolume);
    flashBattery -= dt;
    // The beam still shines for the rest of this frame; from the next one the flag keeps it off
    // until the battery is full.
    if (flashBattery <= 0.0f) emptyBattery = true;

    engine::Camera* camera = engine::Camera::main();
    // With a camera size of 5 and 20 per cent, the aim rises by 1 unit.
    mobileOffset = camera->orthographicSize * (static_cast<float>(mobileOffsetPercentage) / 100.0f);
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::pointerPosition());
    const glm::vec3 aim = ray.origin + ray.direction * kReach + glm::vec3(0.0f, mobileOffset, 0.0f);

    engine::Transform* light = flashlight->transform();
    light->LookAt(aim);
    flashlight->SetActive(true);

    // The test starts at the flashlight, not the camera, so it follows the beam the player sees.
    const glm::vec3 from = light->position();
    const glm::vec3 towards = aim - from;
    if (engine::Physics::Raycast(from, towards, kReach, drossaHeadMask_))
        Flash();
    else
        UnFlash();

    // A hit marks just the cupcake struck, while a miss clears the mark on all of them.
    if (const auto hit = engine::Physics::Raycast(from, towards, kReach, cupcakeMask_)) {
        if (Cupcake* cupcake = hit->gameObject()->GetComponent<Cupcake>())
            cupcake->flashed = true;
        else
            engine::Debug::LogError("Level3.Player: the flashlight hit \"" + hit->gameObject()->name() +
                                    "\" on the Cupcake layer, which is no cupcake");
    } else {
        engine::ForEachObjectOfType<Cupcake>([](Cupcake& cupcake) { cupcake.flashed = false; });
    }
}

// Every frame without light ends up here, so it also withdraws the flash from Drossa and hides the
// flashlight. Each second dark gives back one second of light.
void Player::Recharge() {
    UnFlash();
    if (flashBattery < maxFlashBattery) flashBattery += engine::Time::deltaTime();
    // Cleared only at full charge: a battery of 10 run down to 0 stays unusable for about 10
    // seconds, though its charge is above zero long before that.
    if (emptyBattery && flashBattery >= maxFlashBattery) emptyBattery = false;
    Show(flashlight, false);
}

void Player::Flash() {
    // The animator is set only while it is active, but Drossa's flag below is written either way.
    if (flashlightAnim->isActiveAndEnabled()) flashlightAnim->SetInteger("Flashing", 1);
    drossaSystem->flashed = true;
}

void Player::UnFlash() {
    if (flashlightAnim->isActiveAndEnabled()) flashlightAnim->SetInteger("Flashing", 0);
    drossaSystem->flashed = false;
}

void Player::BreakFlash() {
    flashBattery = 0.0f;
    // The zero charge alone would hold for just one frame, since Recharge adds to it at once; this
    // flag keeps the light off until the battery is full.
    emptyBattery = true;
    // Stopped first so that the Play below starts the effect anew if it was still running.
    flashlightParticles->Stop();
    flashlightAnim->Play("Break Flashlight");
    flashlightParticles->Play();
    flashlightAnim->SetInteger("Flashing", 0);
    PlaySound(flashBreak, kBreakVolume);
    PlaySound(flashZap, kBreakVolume);
}

}  // namespace Level3
