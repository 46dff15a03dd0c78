/*
 * Drains the door's health while he forces it and ends the night when none is left. Each Tick
 * handles the door first, then the shock's cool-down. ShockDoor adds health at once and starts two
 * coroutines, one for the feed and sound and one that lifts the bar; isHealing_, set by the
 * second, pauses the drain. Falling health also picks the clip on the feed. At zero JumpscareAnim
 * takes over: door sound, power failure, slow darkening, a random wait, then the attack and the
 * game-over screen.
 */
#include "Levels/Level1/Enemys/Vantrel.h"

#include <algorithm>

#include "Core/Others/Show.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Gloamwick::Level1 {

namespace {

// Index of the door-opening clip. SceneErrors wants the list longer than this, hence its demand
// for four clips.
constexpr std::size_t kOpeningClip = 3;
constexpr float kStaticSeconds = 0.5f;
constexpr float kShockVolume = 0.2f;
constexpr float kPowerOffVolume = 0.5f;
// The feed shows the door swinging before the sound of it reaches the desk.
constexpr float kOpenSoundAfter = 1.2f;
constexpr float kRefillStep = 0.015f;
constexpr float kRefillWait = 0.01f;
constexpr int kAttackWaitMin = 5;
constexpr int kAttackWaitMax = 10;

void Play2D(const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1.0f) {
    if (auto sound = SingleSound2D::Instance())
        sound->Play(clip, volume);
    else
        engine::Debug::LogError("Vantrel: no SingleSound2D, the sound is skipped");
}

float LengthOf(const std::shared_ptr<const engine::AudioClip>& clip) { return clip ? clip->length() : 0.0f; }

}  // namespace

void GameController::Vantrel::Initialize(GameController& controller) {
    isInitialized = false;
    game = &controller;
    Reset();
    game->DevLog("Vantrel Inicializado!");
    isInitialized = true;
}

std::vector<std::string> GameController::Vantrel::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("Vantrel: ") + what);
    };
    need(timeToOpen > 0.0f, "timeToOpen debe ser mayor que 0");
    need(coldDownShock > 0.0f, "coldDownShock debe ser mayor que 0");
    need(doorStatesVideoClips.size() > kOpeningClip &&
             std::none_of(doorStatesVideoClips.begin(), doorStatesVideoClips.end(),
                          [](const auto& clip) { return clip == nullptr; }),
         "doorStatesVideoClips necesita cuatro clips asignados");
    need(static_cast<bool>(staticCamera), "staticCamera no asignado");
    need(static_cast<bool>(restartCamera), "restartCamera no asignado");
    need(static_cast<bool>(errorCamera), "errorCamera no asignado");
    need(static_cast<bool>(shockButton), "shockButton no asignado");
    need(static_cast<bool>(shockBar), "shockBar no asignado");
    need(static_cast<bool>(shockBarFrame), "shockBarFrame no asignado");
    need(static_cast<bool>(doorHealthBar), "doorHealthBar no asignado");
    need(static_cast<bool>(doorStatesVideo), "doorStatesVideo no asignado");
    need(static_cast<bool>(vantrelBody), "vantrelBody no asignado");
    // The director is tested first so that a null one is not dereferenced. Its timeline matters
    // because JumpscareAnim waits for its duration.
    need(animationDirector && animationDirector->playableAsset, "animationDirector sin timeline asignado");
    need(static_cast<bool>(doorLoopAudio), "doorLoopAudio no asignado");
    need(powerOffAudio != nullptr, "powerOffAudio no asignado");
    need(openDoorAudio != nullptr, "openDoorAudio no asignado");
    need(shockedAudio != nullptr, "shockedAudio no asignado");
    return errors;
}

// Gives the share as a fill amount, where 1 is a full bar: 15 seconds left of 60 gives 0.25.
float GameController::Vantrel::ShareOfHealth() const {
    // A door without health has nothing left to share.
    return timeToOpen > 0.0f ? c_timeToOpen * 100.0f / timeToOpen / 100.0f : 0.0f;
}

void GameController::Vantrel::Reset() {
    // Counting from 0, the first shock waits one full cool-down after the start.
    c_coldDownShock = 0.0f;
    // -1 stands for no clip chosen yet, so the next clip UpdateVideoDoor wants counts as a change
    // and gets started.
    doorState_ = -1;
    c_timeToOpen = timeToOpen;
    if (shockBar) {
        shockBar->SetFillAmount(0.0f);
        shockBar->gameObject()->SetActive(false);
    }
    Show(shockBarFrame, false);
    if (shockButton) shockButton->interactable = false;
    Show(vantrelBody, false);
    Show(staticCamera, true);
    if (doorLoopAudio) doorLoopAudio->Stop();
}

void GameController::Vantrel::Tick() {
    if (!active) {
        Reset();
        return;
    }
    if (!game || !isInitialized) {
        engine::Debug::LogError("Vantrel no puede activarse asta ser inicializado");
        return;
    }
    if (game->isGameOver() || game->isBusy) return;
    UpdateHealthDoor();
    UpdateShockButton();
}

void GameController::Vantrel::UpdateHealthDoor() {
    // The door holds while Ruskel searches the room and while a shock's bar fills.
    if (game->ruskel().isSearching() || isHealing_) return;
    // Tested before the drain, so the attack starts a frame after health runs out, and a shock
    // landing in between can still save the door.
    if (c_timeToOpen <= 0.0f) {
        Jumpscare();
        return;
    }
    if (!doorLoopAudio->isPlaying()) doorLoopAudio->Play();
    c_timeToOpen -= engine::Time::deltaTime();
    SetColorHealth();
    UpdateVideoDoor();
    doorHealthBar->SetFillAmount(ShareOfHealth());
}

void GameController::Vantrel::SetColorHealth() {
    // Goes by what the bar shows and not by c_timeToOpen, so the colour also follows the refill
    // that HealthEffect animates. A fill of exactly 0.25 is already red, and exactly 0.5 is
    // orange.
    const float fill = doorHealthBar->fillAmount();
    doorHealthBar->SetColor(fill <= 0.25f ? c_red : fill <= 0.5f ? c_orange : c_green);
}

void GameController::Vantrel::UpdateVideoDoor() {
    // With a full health of 60, 30 seconds left is 50 percent and clip 0, 29 is clip 1 and 14 is
    // clip 2. At 0 the last clip stays, because the opening clip belongs to JumpscareAnim.
    const float p = timeToOpen > 0.0f ? c_timeToOpen * 100.0f / timeToOpen : 0.0f;
    int wanted;
    if (p >= 50.0f)
        wanted = 0;
    else if (p >= 25.0f)
        wanted = 1;
    else if (p > 0.0f)
        wanted = 2;
    else
        return;
    // Without this test a clip change would start on each frame. A shock can raise the share
    // again, so the clips also step back.
    if (wanted == doorState_) return;
    doorState_ = wanted;
    game->StartCoroutine(ChangeVideoDoor());
}

engine::Routine GameController::Vantrel::ChangeVideoDoor() {
    Show(staticCamera, true);
    doorStatesVideo->Stop();
    if (doorState_ >= 0 && static_cast<std::size_t>(doorState_) < doorStatesVideoClips.size()) {
        doorStatesVideo->clip = doorStatesVideoClips[static_cast<std::size_t>(doorState_)];
        doorStatesVideo->Play();
    } else {
        engine::Debug::LogError("Vantrel: falta el clip de la puerta " + std::to_string(doorState_));
    }
    co_await engine::WaitForSeconds(kStaticSeconds);
    Show(staticCamera, false);
}

void GameController::Vantrel::UpdateShockButton() {
    // The count rises from 0 to coldDownShock and its share fills the bar: 3 seconds of 12 gives
    // 0.25. The button answers only once the count is full.
    if (c_coldDownShock < coldDownShock) {
        shockButton->interactable = false;
        shockBar->gameObject()->SetActive(true);
        Show(shockBarFrame, true);
        c_coldDownShock += engine::Time::deltaTime();
        shockBar->SetFillAmount(c_coldDownShock * 100.0f / coldDownShock / 100.0f);
    } else {
        shockButton->interactable = true;
        shockBar->gameObject()->SetActive(false);
        Show(shockBarFrame, false);
    }
}

void GameController::Vantrel::ShockDoor() {
    // The conditions are tested here as well because a call can arrive whatever the button shows.
    if (!active || !game || game->isGameOver() || game->isBusy || c_coldDownShock < coldDownShock) return;
    // Health never passes full: with 50 of 60 left and a healthFix of 20 it ends at 60. It must be
    // raised before HealthEffect starts, which takes its target from it.
    c_timeToOpen = std::min(c_timeToOpen + healthFix, timeToOpen);
    game->StartCoroutine(ShockAnimation());
    game->StartCoroutine(HealthEffect());
    c_coldDownShock = 0.0f;
}

engine::Routine GameController::Vantrel::ShockAnimation() {
    Show(restartCamera, true);
    doorLoopAudio->Stop();
    Play2D(shockedAudio, kShockVolume);
    co_await engine::WaitForSeconds(LengthOf(shockedAudio));
    // Once the door has given way the power is off: the forcing must not be
    // heard again after the attack stopped it.
    if (!game->isGameOver()) doorLoopAudio->Play();
    co_await engine::WaitForSeconds(kStaticSeconds);
    Show(restartCamera, false);
}

// Lifts the bar in small steps to the health ShockDoor has already granted. isHealing_ stops the
// drain meanwhile, so the target stays right. From 0.5 to 0.6 takes seven steps, the last reaching
// about 0.605, and the final SetFillAmount brings it back to 0.6.
engine::Routine GameController::Vantrel::HealthEffect() {
    isHealing_ = true;
    const float target = timeToOpen > 0.0f ? c_timeToOpen / timeToOpen : 0.0f;
    while (doorHealthBar->fillAmount() < target) {
        doorHealthBar->SetFillAmount(doorHealthBar->fillAmount() + kRefillStep);
        SetColorHealth();
        co_await engine::WaitForSeconds(kRefillWait);
    }
    doorHealthBar->SetFillAmount(target);
    isHealing_ = false;
}

void GameController::Vantrel::Jumpscare() {
    if (!active || game->isGameOver()) return;
    // An emptied cool-down makes ShockDoor refuse, and the button is refreshed here because Tick
    // stops doing so once the game is over.
    c_coldDownShock = 0.0f;
    UpdateShockButton();
    game->StartCoroutine(JumpscareAnim());
}

engine::Routine GameController::Vantrel::JumpscareAnim() {
    doorLoopAudio->Stop();
    const engine::Ref<Player> player(&game->player());
    if (player->state() == Player::State::PC) {
        // The computer stays lit so the feed can show the door opening.
        game->GameOver(true);
        doorStatesVideo->Stop();
        // The opening clip must run through once; a loop would show the door swinging again.
        doorStatesVideo->isLooping = false;
        const auto opening = doorStatesVideoClips.size() > kOpeningClip ? doorStatesVideoClips[kOpeningClip] : nullptr;
        if (!opening) engine::Debug::LogError("Vantrel: falta el clip de la puerta abriendose");
        doorStatesVideo->clip = opening;
        if (opening) doorStatesVideo->Play();
        co_await engine::WaitForSeconds(kOpenSoundAfter);
        Play2D(openDoorAudio);
        // The sound started partway in, so only the rest of the clip is waited for: a 4-second
        // clip leaves 2.8 seconds.
        co_await engine::WaitForSeconds((opening ? static_cast<float>(opening->length()) : 0.0f) - kOpenSoundAfter);
    } else {
        Play2D(openDoorAudio);
    }
    game->GameOver(false);
    if (player->state() != Player::State::Center) player->Move(Player::State::Center);
    Show(errorCamera, true);
    Play2D(powerOffAudio, kPowerOffVolume);

    // Each pass closes in from where the last one left the screen, so the
    // darkness slows as it nears the target.
    const engine::Ref<engine::Image> blackScreen = player->blackScreen();
    float elapsed = 0.0f;
    do {
        if (blackScreen) {
            const engine::Color32 from = engine::ToColor32(blackScreen->color());
            const float t = std::clamp(elapsed / kDarkeningSeconds, 0.0f, 1.0f);
            // Moves a channel the share t of the way to its target and drops the fraction. An
            // alpha of 0 heading for 50 becomes 25 at t 0.5, and 37 on a second pass at about the
            // same t.
            auto step = [t](std::uint8_t c, std::uint8_t target) {
                return static_cast<std::uint8_t>(
                    static_cast<int>(static_cast<float>(c) + (static_cast<float>(target) - static_cast<float>(c)) * t));
            };
            blackScreen->SetColor(
                engine::ToColor(engine::Color32{step(from.r, kDarkness.r), step(from.g, kDarkness.g),
                                                step(from.b, kDarkness.b), step(from.a, kDarkness.a)}));
        }
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (elapsed < kDarkeningSeconds);

    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(kAttackWaitMin, kAttackWaitMax + 1)));

    Show(vantrelBody, true);
    animationDirector->Play();
    co_await engine::WaitForSeconds(static_cast<float>(animationDirector->duration()));
    if (auto screen = StaticGameOver::Instance())
        screen->Play("Level 1", "db_vantrel", "ht_vantrel_lvl1", {vantrelBody});
    else
        engine::Debug::LogError("Vantrel: no hay pantalla de game over en la escena");
}

}  // namespace Gloamwick::Level1
