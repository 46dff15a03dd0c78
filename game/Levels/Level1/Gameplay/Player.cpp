/*
 * Turns button presses into view changes and flashes. Both hide the controls, start a coroutine
 * that waits out a clip, and then ask EnableUIAfterAction to bring the controls back. Move refuses
 * to start while isMoving_ or isFlashing_ is set, so the coroutines must clear these flags when
 * they finish. Flash and EnableUI do nothing until Start has found the controller, while a move
 * still works without it.
 */
#include "Levels/Level1/Gameplay/Player.h"

#include "Core/Others/Show.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"

namespace Gloamwick::Level1 {

namespace {

constexpr float kMoveVolume = 0.05f;
constexpr float kFlashVolume = 0.7f;

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    // The desk sounds are decoration: without the shared player the level
    // still runs, silently.
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, volume);
}

}  // namespace

const char* ToString(Player::State state) {
    switch (state) {
        case Player::State::Center: return "Center";
        case Player::State::Left: return "Left";
        case Player::State::Right: return "Right";
        case Player::State::Hide: return "Hide";
        case Player::State::PC: return "PC";
    }
    // Reached only by a value outside the enum.
    return "Center";
}

void Player::RegisterOperations() {
    engine::RegisterOperation<Player>("Flash", &Player::Flash);
    engine::RegisterOperation<Player>("EnableUI", &Player::EnableUI);
    engine::RegisterOperation<Player>("DisableUI", &Player::DisableUI);
    engine::RegisterOperation<Player, int>("Move", &Player::Move);
}

void Player::Start() {
    game = engine::FindObjectOfType<GameController>();
    if (!game) {
        engine::Debug::LogError("Level1.Player: no GameController in the scene");
        return;
    }
    // The controller creates both records in its constructor, so they exist here whichever Start
    // runs first.
    grumbo = &game->grumbo();
    ruskel = &game->ruskel();
}

void Player::Move(int nState) {
    // The accepted range mirrors the State enum, 0 to 4, and has to grow with it, because the cast
    // below checks nothing.
    if (nState < 0 || nState > 4) {
        engine::Debug::LogWarning("Level1.Player.Move: no position " + std::to_string(nState));
        return;
    }
    Move(static_cast<State>(nState));
}

void Player::Move(State nState) {
    if (isMoving_ || isFlashing_ || nState == state_) return;

    // Must be built before state_ is overwritten, since the way back to the centre depends on the
    // view being left: Left to Center plays "Center (Left)", while any move to Right plays plain
    // "Right".
    std::string clipName =
        nState == State::Center ? std::string("Center (") + ToString(state_) + ")" : std::string(ToString(nState));
    isMoving_ = true;

    PC* pc = game ? game->_pc.get() : nullptr;
    if (nState == State::PC) {
        if (pc) pc->PC_On();
        PlaySound(pcAudio, kMoveVolume);
    } else if (nState != State::Center) {
        PlaySound(turnAudio, kMoveVolume);
    } else if (state_ == State::PC) {
        // Runs on the computer, so the screen still goes dark if this
        // component is switched off meanwhile.
        if (pc) pc->StartCoroutine(pc->IEPC_Off());
        PlaySound(pcAudio, kMoveVolume);
    } else {
        PlaySound(turnAudio2, kMoveVolume);
    }

    // From here on a flash is aimed at the new view, even though the turning clip has yet to play.
    state_ = nState;

    Show(uiCenter, false);
    Show(uiLeft, false);
    Show(uiRight, false);
    Show(uiHide, false);
    Show(uiPc, false);
    switch (nState) {
        case State::Center: Show(uiCenter, true); break;
        case State::Left: Show(uiLeft, true); break;
        case State::Right: Show(uiRight, true); break;
        case State::Hide: Show(uiHide, true); break;
        case State::PC: Show(uiPc, true); break;
    }

    DisableUI();
    StartCoroutine(StartMove(std::move(clipName)));
}

// Takes the name by value because the coroutine outlives the string in Move. Without an animation
// component the length stays 0 and the move ends after an empty wait.
engine::Routine Player::StartMove(std::string clipName) {
    float length = 0.0f;
    if (playerAnims) {
        playerAnims->Play(clipName);
        length = playerAnims->ClipLength(clipName);
    }
    co_await engine::WaitForSeconds(length);
    EnableUIAfterAction();
    isMoving_ = false;
}

void Player::Flash() {
    // The check on game also covers grumbo and ruskel, which Start sets only once it has found the
    // controller.
    if (!game || game->isGameOver() || isFlashing_ || !canFlash_) return;
    // The golden cut-scene owns the screen; a flash then would spend the
    // charge on nothing and show the controls over it.
    if (game->isBusy) return;

    isFlashing_ = true;
    canFlash_ = false;
    DisableUI();
    for (const auto& object : flashlightUI) Show(object, false);

    // From the centre, hiding or computer view the flash reaches neither character, yet still uses
    // up the charge.
    if (state_ == State::Left) {
        grumbo->Flash(IGrumbo::State::Left);
        ruskel->Flash(IRuskel::State::Left);
    } else if (state_ == State::Right) {
        grumbo->Flash(IGrumbo::State::Right);
        ruskel->Flash(IRuskel::State::Right);
    }
    StartCoroutine(FlashEffect());
}

engine::Routine Player::FlashEffect() {
    float length = 0.0f;
    engine::Animation* clips = flashlight ? flashlight->GetComponent<engine::Animation>() : nullptr;
    if (clips) {
        length = clips->ClipLength("Flash");
        clips->Play("Flash");
    }
    PlaySound(flashAudio, kFlashVolume);
    co_await engine::WaitForSeconds(length);
    // The flash ends in two stages: moves and controls are released after the clip, but the next
    // flash only after flashDelay more. With a clip of 1 second and a delay of 3, moving is
    // possible after 1 second and flashing after 4.
    isFlashing_ = false;
    EnableUIAfterAction();
    co_await engine::WaitForSeconds(flashDelay);
    for (const auto& object : flashlightUI) Show(object, true);
    canFlash_ = true;
}

void Player::EnableUI() {
    if (!game || game->isGameOver()) return;
    Show(uiPlayer, true);
}

void Player::EnableUIAfterAction() {
    // A move or a flash ending during Ruskel's search or the golden
    // cut-scene must not hand the controls back: those give them back
    // themselves when they are over.
    if (game && (game->isBusy || game->ruskel().isSearching())) return;
    EnableUI();
}

void Player::DisableUI() { Show(uiPlayer, false); }

}  // namespace Gloamwick::Level1
