/*
 * Runs one enemy as two countdowns and a creep: Idle waits out the spawn time, then Walking first
 * swells the vent sound and later shows the body and moves it at the player until he is in reach.
 * The controller calls Initialize first, then Tick each frame, and passes flashes in. Move is the
 * one place that changes the state. While the scare routine waits, isFlashed_ holds everything
 * else still through CanReact.
 */
#include "Levels/Level2/Enemies/Quibbet.h"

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

// The level's attack ends on the last half second of the timeline.
constexpr float kAttackCut = 0.5f;

}  // namespace

// These strings are the keys handed to the skin changer, so they must match the skin names that
// SceneErrors looks for.
const char* ToString(Quibbet::Skin skin) { return skin == Quibbet::Skin::Gold ? "Gold" : "Default"; }

void Quibbet::Initialize(GameController& controller) {
    if (isInitialized_) return;
    game = &controller;
    skinChanger.SetBody(quibbetBody.get());
    skinChanger.ChangeSkin(ToString(quibbetSkin));
    skinChanger.DisableEmissives();
    Show(quibbetBody, false);
    c_timeAttack = timeAttack;
    c_timeSpawn = timeSpawn;
    isInitialized_ = true;
}

bool Quibbet::CanReact() const {
    return isInitialized_ && active && game && !game->isGameOver() && !game->isBusy && !isFlashed_;
}

void Quibbet::Tick() {
    if (!CanReact()) return;
    // When the spawn wait ends here, the state is already Walking for the next call, so the attack
    // countdown loses its first slice in the same frame.
    UpdateSpawn();
    UpdateAttack();
}

void Quibbet::UpdateSpawn() {
    if (state != State::Idle) return;
    if (c_timeSpawn > 0.0f)
        c_timeSpawn -= engine::Time::deltaTime();
    else
        Move(State::Walking);
}

void Quibbet::UpdateAttack() {
    if (state != State::Walking) return;
    const float dt = engine::Time::deltaTime();

    if (c_timeAttack > 0.0f) {
        c_timeAttack -= dt;
        // The volume is the share of the wait already gone: with timeAttack 8 and 2 seconds left
        // it is (8 - 2) / 8 = 0.75. A countdown that starts at 0 skips this branch, and with it
        // the division.
        if (quibbetTipVent) quibbetTipVent->SetVolume((timeAttack - c_timeAttack) / timeAttack);
        return;
    }

    if (quibbetTipVent) {
        if (!quibbetTipVent->isPlaying()) quibbetTipVent->Play();
        quibbetTipVent->SetVolume(1.0f);
    }
    Show(quibbetBody, true);
    if (animBody) animBody->SetBool("Close", true);

    Player* player = game->player();
    if (!player || !quibbetBody) return;
    engine::Transform* body = quibbetBody->transform();
    const glm::vec3 playerLocal = player->transform()->localPosition();
    // The height stays at walkingPos.y, so he creeps along x and z only. At 0.2 units a second, a
    // frame of 0.02 seconds moves him 0.004.
    const glm::vec3 target{playerLocal.x, walkingPos.y, playerLocal.z};
    body->SetLocalPosition(engine::MoveTowards(body->localPosition(), target, dt * kCreepSpeed));

    if (engine::Distance(body->position(), player->transform()->position()) < kReach) Jumpscare();
}

void Quibbet::Move(State newState) {
    if (newState == state) return;
    state = newState;
    // Both countdowns start full on a change of state, so an approach cut short by a flash costs
    // him the whole spawn wait and the whole attack wait again.
    c_timeAttack = timeAttack;
    c_timeSpawn = timeSpawn;
    if (quibbetTipVent) {
        if (state == State::Walking)
            quibbetTipVent->Play();
        else
            quibbetTipVent->Stop();
    }
    if (animBody) animBody->SetBool("Close", false);
    Show(quibbetBody, false);
    if (quibbetBody) quibbetBody->transform()->SetLocalPosition(state == State::Idle ? idlePos : walkingPos);
}

void Quibbet::Flash() {
    if (!CanReact() || state != State::Walking) return;
    game->StartCoroutine(FlashAnim());
}

engine::Routine Quibbet::FlashAnim() {
    isFlashed_ = true;
    // Still only heard: he is shown at the start of his approach. Once he creeps, he is scared off
    // from wherever he has got to.
    if (c_timeAttack > 0.0f && quibbetBody) quibbetBody->transform()->SetLocalPosition(walkingPos);
    Show(quibbetBody, true);
    if (quibbetTipVent) quibbetTipVent->Stop();
    if (animBody) {
        animBody->SetBool("Close", false);
        animBody->Play("Hide");
    }
    if (auto sound = SingleSound2D::Instance()) sound->Play(quibbetScaredClip);
    co_await engine::WaitForSeconds(kScaredTime);
    // Ticks were held off during the wait, so the state is still Walking here and Move does its
    // full reset instead of returning early.
    Move(State::Idle);
    Show(quibbetBody, false);
    isFlashed_ = false;
}

void Quibbet::Jumpscare() {
    if (!CanReact()) return;
    // This turns CanReact false, so from here no later tick can start a second jumpscare.
    game->GameOver();
    game->StartCoroutine(JumpscareAnim());
}

engine::Routine Quibbet::JumpscareAnim() {
    if (quibbetTipVent) quibbetTipVent->Stop();
    if (animBody) animBody->SetBool("Close", false);
    Show(quibbetBody, true);
    skinChanger.EnableEmissives();
    float duration = 0.0f;
    if (quibbetDirector) {
        quibbetDirector->Stop();
        quibbetDirector->playableAsset = jumpscareClip;
        quibbetDirector->extrapolationMode = engine::DirectorWrapMode::Hold;
        quibbetDirector->Play();
    }
    if (jumpscareClip) duration = static_cast<float>(jumpscareClip->duration());
    // The screen comes up before the clip is over: a 3 second clip is cut at 2.5 seconds.
    co_await engine::WaitForSeconds(duration - kAttackCut);
    if (auto screen = StaticGameOver::Instance())
        screen->Play("Level 2", "db_quibbet", "ht_quibbet_lvl2", {quibbetBody});
    else
        engine::Debug::LogError("Quibbet: no game-over screen in the scene");
}

void Quibbet::ChangeSkin(Skin newSkin) {
    if (!isInitialized_) return;
    quibbetSkin = newSkin;
    skinChanger.ChangeSkin(ToString(quibbetSkin));
}

void Quibbet::StopVentLoop() {
    if (quibbetTipVent && quibbetTipVent->isPlaying()) quibbetTipVent->Stop();
}

std::vector<std::string> Quibbet::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("Quibbet: ") + what);
    };
    need(static_cast<bool>(quibbetBody), "quibbetBody is not set");
    need(static_cast<bool>(animBody), "animBody is not set");
    need(static_cast<bool>(quibbetDirector), "quibbetDirector is not set");
    need(jumpscareClip != nullptr, "jumpscareClip is not set");
    need(static_cast<bool>(quibbetTipVent), "quibbetTipVent is not set");
    need(quibbetScaredClip != nullptr, "quibbetScaredClip is not set");
    bool hasDefault = false, hasGold = false;
    for (const auto& skin : skinChanger.skins) {
        // A skin listed without materials counts as missing.
        hasDefault = hasDefault || (skin.name == "Default" && !skin.materials.empty());
        hasGold = hasGold || (skin.name == "Gold" && !skin.materials.empty());
    }
    need(hasDefault && hasGold, "the skin changer needs the skins \"Default\" and \"Gold\"");
    return errors;
}

}  // namespace Gloamwick::Level2
