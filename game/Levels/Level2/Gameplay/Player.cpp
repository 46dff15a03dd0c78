/*
 * Turns the player's controls into crawling, turning and flashing, and draws the battery and the
 * progress bar. Move and UnMove only set a flag; Update acts on it here, and the controller reads
 * it to scroll the vent. A flash runs as a routine, and isFlashing_ blocks crawling, turning and
 * recharging until its clip is over. Update recharges before it draws, so the bar shows this
 * frame's charge.
 */
#include "Levels/Level2/Gameplay/Player.h"

#include <algorithm>
#include <cmath>

#include "Core/Others/Show.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/UI/Image.h"

namespace Gloamwick::Level2 {

namespace {

constexpr float kStepEvery = 1.15f;
constexpr float kStepVolume = 0.7f;
// How fast the battery's colour follows its target, per second.
constexpr float kColourFollow = 5.0f;
constexpr const char* kFlashClip = "Flash";

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1.0f) {
    // The crawl's sounds are decoration: without the shared player the level
    // still runs, silently.
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, volume);
}

// One step of the battery colour towards its target, on whole 8-bit channels:
// each channel moves by the truncated share, so a brightening fade stops
// short of its target once the share falls below one step.
engine::Color32 FollowColour(engine::Color32 current, engine::Color32 target, float t) {
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        // The difference is taken as an int, so it may be negative. At t = 0.1 a channel heading
        // for 255 goes from 0 to 25, but 252 stays 252; on the way down 3 becomes 2, and 0 is
        // reached.
        const float moved = static_cast<float>(from) + static_cast<float>(to - from) * t;
        return static_cast<std::uint8_t>(std::clamp(std::trunc(moved), 0.0f, 255.0f));
    };
    return {channel(current.r, target.r), channel(current.g, target.g), channel(current.b, target.b),
            channel(current.a, target.a)};
}

void Tint(const engine::Ref<engine::GameObject>& object, engine::Color32 target, bool fade, float t) {
    if (!object) return;
    engine::Image* image = object->GetComponent<engine::Image>();
    if (!image) return;
    // Without a fade the target is set at once, and the image's present colour is not read.
    const engine::Color32 next = fade ? FollowColour(engine::ToColor32(image->color()), target, t) : target;
    image->SetColor(engine::ToColor(next));
}

}  // namespace

void Player::RegisterOperations() {
    engine::RegisterOperation<Player>("Move", &Player::Move);
    engine::RegisterOperation<Player>("UnMove", &Player::UnMove);
    engine::RegisterOperation<Player>("Turn", &Player::Turn);
    engine::RegisterOperation<Player>("Flash", &Player::Flash);
    engine::RegisterOperation<Player>("EnablePlayerUI", &Player::EnablePlayerUI);
    engine::RegisterOperation<Player>("DisablePlayerUI", &Player::DisablePlayerUI);
}

void Player::Start() {
    anim = GetComponent<engine::Animator>();
    game = engine::FindObjectOfType<GameController>();
    if (!game) engine::Debug::LogError("Level2.Player: no GameController in the scene");
    // The battery starts full, so the first flash needs no wait.
    c_flashDelay = flashDelay;
}

void Player::Update() {
    if (!game || game->isGameOver() || game->isBusy || isFlashing_) {
        if (anim) anim->SetBool("Moving", false);
        // With the flag cleared, a crawl does not pick up again by itself after a flash; Move has
        // to be called again.
        isMoving_ = false;
        return;
    }
    // The last frame may carry the charge a little past flashDelay; the tests in BatteryUI are
    // ranges, so that still reads as full.
    if (c_flashDelay < flashDelay) c_flashDelay += engine::Time::deltaTime();
    BatteryUI();
    Moving();
    if (uiTraveled) uiTraveled->SetValue(game->timeTraveled() / game->timeToTravel());
}

void Player::BatteryUI() {
    const int percent = static_cast<int>(c_flashDelay * 100.0f / flashDelay);
    const int segments = static_cast<int>(batteryCharges.size());
    // With 4 charges a step is 25: below 50 percent is red, 50 to 99 white, 100 green. With no
    // charges the step is 0, which avoids a division by zero and leaves red out.
    const int step = segments > 0 ? 100 / segments : 0;

    engine::Color32 target = _green;
    if (percent < 2 * step)
        target = _red;
    else if (percent <= 99)
        target = _white;

    // Right after a flash the charge is 0, so red is set at once instead of fading in.
    const bool fade = percent >= 1;
    // A frame of 0.02 seconds gives 0.1. The clamp makes a frame of 0.2 seconds or longer land on
    // the target, not beyond it.
    const float t = std::clamp(engine::Time::deltaTime() * kColourFollow, 0.0f, 1.0f);
    Tint(batteryFrame, target, fade, t);
    for (const auto& charge : batteryCharges) Tint(charge, target, fade, t);

    Show(noBatteryIcon, percent < step);
    // With a step of 25, a charge of 60 percent shows the first two and hides the rest.
    for (int i = 0; i < segments; ++i) Show(batteryCharges[static_cast<std::size_t>(i)], percent >= step * (i + 1));
}

void Player::Moving() {
    const float dt = engine::Time::deltaTime();
    if (state_ == State::Forward && isMoving_) {
        if (anim) anim->SetBool("Moving", true);
        moveSoundDelay -= dt;
        if (moveSoundDelay <= 0.0f) {
            moveSoundDelay = kStepEvery;
            if (!moveSound.empty())
                PlaySound(
                    moveSound[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(moveSound.size())))],
                    kStepVolume);
        }
    } else {
        // Stopping refills the step clock, so a crawl is silent for its first 1.15 seconds.
        moveSoundDelay = kStepEvery;
        if (anim) anim->SetBool("Moving", false);
    }
    if (anim) anim->SetInteger("State", state_ == State::Back ? 1 : 0);
    Show(uiForward, state_ == State::Forward);
    Show(uiBack, state_ == State::Back);
    Show(frontButtons, state_ == State::Forward && !isFlashing_ && !isMoving_);
}

void Player::Move() {
    // A press that fails one of these tests clears the flag, so it is not remembered for later.
    isMoving_ = game && !game->isGameOver() && !game->isBusy && state_ == State::Forward && !isFlashing_;
}

void Player::UnMove() { isMoving_ = false; }

void Player::Turn() {
    if (isFlashing_) return;
    // Nobody crawls facing back: a turn ends the crawl, whatever its control
    // was doing when it was hidden.
    UnMove();
    // The sound is chosen by the old facing, so this has to come before the switch below.
    PlaySound(state_ == State::Forward ? turnBack : turnFront);
    DisablePlayerUI();
    state_ = state_ == State::Forward ? State::Back : State::Forward;
}

void Player::Flash() {
    if (!game || game->isGameOver() || game->isBusy) return;
    // Only a full charge will do: at 11.9 of 12 seconds the press is dropped, not queued.
    if (isMoving_ || isFlashing_ || c_flashDelay < flashDelay) return;
    StartCoroutine(FlashAnim());
}

engine::Routine Player::FlashAnim() {
    isFlashing_ = true;
    // An exception leaving this routine would skip the reset at its end, and isFlashing_ would
    // then hold the player still for good.
    try {
        game->Flash(state_);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Level2.Player: the flash went on after: ") + e.what());
    }
    engine::Animation* clips = flashlight ? flashlight->GetComponent<engine::Animation>() : nullptr;
    const float length = clips ? clips->ClipLength(kFlashClip) : 0.0f;
    // Update returns early during a flash, so the charge stays at 0 until the clip is over: a 1
    // second clip and a flashDelay of 12 make about 13 seconds between flashes.
    c_flashDelay = 0.0f;
    // Update does not draw the battery during the flash, so it is shown empty from here.
    BatteryUI();
    PlaySound(flashingSound);
    if (clips) clips->Play(kFlashClip);
    co_await engine::WaitForSeconds(length);
    isFlashing_ = false;
}

void Player::EnablePlayerUI() {
    // A turn that ends after the level did must not bring the controls back
    // over the ending.
    if (game && game->isGameOver()) return;
    Show(uiPlayer, true);
}

void Player::DisablePlayerUI() { Show(uiPlayer, false); }

std::vector<std::string> Player::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("Player: ") + what);
    };
    need(flashDelay > 0.0f, "flashDelay must be above 0, or the battery divides by zero");
    engine::Animation* clips = flashlight ? flashlight->GetComponent<engine::Animation>() : nullptr;
    need(clips && clips->HasClip(kFlashClip), "the flashlight needs a clip player with a clip \"Flash\"");
    need(batteryFrame && batteryFrame->GetComponent<engine::Image>(), "batteryFrame needs an image");
    for (const auto& charge : batteryCharges)
        need(charge && charge->GetComponent<engine::Image>(), "every battery charge needs an image");
    need(!moveSound.empty() && std::all_of(moveSound.begin(), moveSound.end(), [](const auto& c) { return c; }),
         "moveSound needs at least one clip and no empty one");
    need(flashingSound && turnBack && turnFront, "the flash and turn sounds are not set");
    need(noBatteryIcon && uiPlayer && uiForward && uiBack && uiTraveled && frontButtons, "a listed object is not set");
    // Looked up afresh, as anim is not filled until Start has run.
    engine::Animator* animator = GetComponent<engine::Animator>();
    need(animator && animator->HasParameter("Moving") && animator->HasParameter("State"),
         "the player's object needs an animator with \"Moving\" and \"State\"");
    return errors;
}

}  // namespace Gloamwick::Level2
