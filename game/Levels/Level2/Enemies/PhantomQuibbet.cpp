/*
 * Runs a two-state cycle from Tick: Hide counts down to taking its place, and Show counts down to
 * the attack while the player moves. Flash sends it back to Hide, and an expired attack counter
 * ends the game. Initialize has to come first, since CanReact refuses everything before it. The
 * class is no Behaviour itself, so its coroutines are started on the controller.
 */
#include "Levels/Level2/Enemies/PhantomQuibbet.h"

#include <algorithm>

#include "Core/Others/Show.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"

namespace Gloamwick::Level2 {

namespace {

// Seconds taken off the wait for the jumpscare, so a clip of 3 seconds brings up the game-over
// screen after 2.5.
constexpr float kAttackCut = 0.5f;

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1.0f) {
    if (auto sound = SingleSound2D::Instance())
        sound->Play(clip, volume);
    else
        engine::Debug::LogError("PhantomQuibbet: no SingleSound2D, the sound is skipped");
}

}  // namespace

void PhantomQuibbet::Initialize(GameController& controller) {
    // A repeated call must not refill counters that are already running.
    if (isInitialized_) return;
    game = &controller;
    c_timeSpawn = timeSpawn;
    c_distanceAttack = c_nextHint = distanceAttack;
    Show(pQuibbetBody, false);
    isInitialized_ = true;
}

bool PhantomQuibbet::CanReact() const {
    return isInitialized_ && active && game && !game->isGameOver() && !game->isBusy && !isFlashed_;
}

void PhantomQuibbet::Tick() {
    if (!CanReact()) return;
    // A spawn in this call is seen by UpdateAttack at once, so the attack can start counting in
    // the same frame.
    UpdateSpawn();
    UpdateAttack();
}

void PhantomQuibbet::UpdateSpawn() {
    if (state != State::Hide) return;
    if (c_timeSpawn > 0.0f)
        c_timeSpawn -= engine::Time::deltaTime();
    else
        Move(State::Show);
}

void PhantomQuibbet::UpdateAttack() {
    if (state != State::Show) return;
    Player* player = game->player();
    // Despite its name the counter holds seconds of movement, not a length.
    if (player && player->isMoving()) c_distanceAttack -= engine::Time::deltaTime();

    // With distanceAttack 6 and three hints the step is 2, so hints fall just below 6, 4 and 2.
    // Their volumes are about 0, raised to the 0.1 minimum, then 0.33 and 0.67. The threshold then
    // reaches 0 and no further hint can pass the test.
    if (c_distanceAttack > 0.0f && c_distanceAttack < c_nextHint) {
        c_nextHint -= distanceAttack / soundHints;
        PlaySound(phantomQuibbetTipVent, std::max(kQuietestHint, (distanceAttack - c_distanceAttack) / distanceAttack));
    }
    if (c_distanceAttack <= 0.0f) Jumpscare();
}

void PhantomQuibbet::Move(State newState) {
    // Leaving early keeps the running counters; a real change refills both, so each stay in place
    // starts with the full distance.
    if (newState == state) return;
    state = newState;
    c_timeSpawn = timeSpawn;
    c_distanceAttack = c_nextHint = distanceAttack;
    if (pQuibbetBody) pQuibbetBody->transform()->SetLocalPosition(state == State::Show ? showPos : hidePos);
}

void PhantomQuibbet::Flash() {
    if (!CanReact() || state != State::Show) return;
    game->StartCoroutine(FlashAnim());
}

engine::Routine PhantomQuibbet::FlashAnim() {
    // While this is set CanReact is false, which freezes both counters and refuses a second flash.
    // It is cleared last, once the state is back to Hide and the model is out of sight.
    isFlashed_ = true;
    Show(pQuibbetBody, true);
    if (animBody) animBody->Play("Hide");
    PlaySound(quibbetScaredClip);
    co_await engine::WaitForSeconds(kScaredTime);
    Move(State::Hide);
    Show(pQuibbetBody, false);
    isFlashed_ = false;
}

void PhantomQuibbet::Jumpscare() {
    if (!CanReact()) return;
    game->GameOver();
    game->StartCoroutine(JumpscareAnim());
}

engine::Routine PhantomQuibbet::JumpscareAnim() {
    Show(pQuibbetBody, true);
    if (phantomQuibbetDirector) {
        // The director is stopped before its asset and wrap mode are swapped, then started afresh
        // with the jumpscare.
        phantomQuibbetDirector->Stop();
        phantomQuibbetDirector->playableAsset = jumpscareClip;
        phantomQuibbetDirector->extrapolationMode = engine::DirectorWrapMode::Hold;
        phantomQuibbetDirector->Play();
    }
    const float duration = jumpscareClip ? static_cast<float>(jumpscareClip->duration()) : 0.0f;
    co_await engine::WaitForSeconds(duration - kAttackCut);
    if (auto screen = StaticGameOver::Instance())
        screen->Play("Level 2", "db_phantom_quibbet", "ht_phantom_quibbet_lvl2", {pQuibbetBody});
    else
        engine::Debug::LogError("PhantomQuibbet: no game-over screen in the scene");
}

// Gathers every unset reference instead of stopping at the first; an empty list means all six are
// set. The timing values are not checked.
std::vector<std::string> PhantomQuibbet::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("PhantomQuibbet: ") + what);
    };
    need(static_cast<bool>(pQuibbetBody), "pQuibbetBody is not set");
    need(static_cast<bool>(animBody), "animBody is not set");
    need(static_cast<bool>(phantomQuibbetDirector), "phantomQuibbetDirector is not set");
    need(jumpscareClip != nullptr, "jumpscareClip is not set");
    need(phantomQuibbetTipVent != nullptr, "phantomQuibbetTipVent is not set");
    need(quibbetScaredClip != nullptr, "quibbetScaredClip is not set");
    return errors;
}

}  // namespace Gloamwick::Level2
