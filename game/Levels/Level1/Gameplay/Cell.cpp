/*
 * Fills a charge up to 100 while its button is held and the player is at the computer. OnHold and
 * Release only switch isActive_; Update does the charging through CellSystem, which also edits the
 * colours that Paint then applies. A locked or finished cell, or a night that is over, ends the
 * hold and clears the part-counted delay.
 */
#include "Levels/Level1/Gameplay/Cell.h"

#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Time.h"

namespace Gloamwick::Level1 {

namespace {

constexpr float kSoundVolume = 0.05f;
constexpr int kStep = 2;
constexpr int kFull = 100;

void PaintGraphic(const engine::Ref<engine::Graphic>& graphic, const engine::Color& color) {
    if (graphic) graphic->SetColor(color);
}

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, kSoundVolume);
}

}  // namespace

void Cell::RegisterOperations() {
    engine::RegisterOperation<Cell>("OnHold", &Cell::OnHold);
    engine::RegisterOperation<Cell>("Release", &Cell::Release);
}

// Also drops the time counted so far, so the next step waits the full new delay.
void Cell::SetDelay(float nMaxDelay) {
    maxDelay_ = nMaxDelay;
    delay = 0.0f;
}

void Cell::Start() {
    game = engine::FindObjectOfType<GameController>();
    if (!game) engine::Debug::LogError("Cell: no GameController in the scene");
}

void Cell::OnHold() { ActivateButton(); }

void Cell::Release() { isActive_ = false; }

void Cell::ActivateButton() { isActive_ = game && !game->isGameOver() && !completed_ && !locked; }

void Cell::Update() {
    // Drawn before the early return so that a locked or finished cell still shows its bar.
    if (progressBar) progressBar->SetFillAmount(static_cast<float>(value) / static_cast<float>(kFull));

    // Without a controller there is no night to charge for.
    if (!game || game->isGameOver() || completed_ || locked) {
        isActive_ = false;
        delay = 0.0f;
        if (locked)
            Paint({kGrey, kHintHidden, kGrey, kGrey});
        else
            Paint({kFillGreen, kHintHidden, _green, _green});
        return;
    }

    Look look{kFillGreen, kHintHidden, engine::Color::white, engine::Color::white};
    CellSystem(look);
    Paint(look);
}

void Cell::Paint(const Look& look) {
    PaintGraphic(fillArea, look.fill);
    PaintGraphic(chargeButton, look.charge);
    PaintGraphic(backgroundBar, look.background);
    PaintGraphic(hold_txt, look.hold);
}

void Cell::CellSystem(Look& look) {
    if (isActive_) {
        look.hold = engine::Color::white;
        look.charge = _green;
        delay += engine::Time::deltaTime();
        // Each full delay adds 2, so a cell starting at 0 needs 50 of them: at least 5 seconds
        // with a delay of 0.1.
        if (delay >= maxDelay_) {
            PlaySound(charge_sound);
            delay = 0.0f;
            value += kStep;
        }
        // Leaving the computer ends the hold, and the block below undoes the held colours in the
        // same frame.
        if (game->player().state() != Player::State::PC) isActive_ = false;
    }
    if (!isActive_) {
        look.hold = kHintHidden;
        look.charge = engine::Color::white;
        look.background = engine::Color::white;
        delay = 0.0f;
    }
    if (value >= kFull) {
        // Makes the next Update return early, so the sound plays once.
        completed_ = true;
        value = kFull;
        PlaySound(complete_sound);
    }
}

}  // namespace Gloamwick::Level1
