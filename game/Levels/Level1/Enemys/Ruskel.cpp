/*
 * Counts Ruskel down to a visit, puts him at a side door, then lets him attack or search the room
 * and leave. Tick runs the spawn timer first, then the attack and search timers, which count only
 * while he is at a door. Searches and attacks play out as coroutines on the controller, and
 * isSearching_ freezes the timers during a search. Flash and PosterJumpscare go straight to the
 * attack. Reset refills the timers and sends him away, so he can come again after a search.
 */
#include "Levels/Level1/Enemys/Ruskel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/Managers/SettingsManager.h"
#include "Core/Others/Show.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Gloamwick::Level1 {

namespace {

constexpr int kJoinsAtProgress = 40;
constexpr float kApartFromGrumbo = 4.0f;
constexpr int kMaxHintSounds = 10;

// Gives the same words as ToString(IRuskel::State), because the two State enums are separate types
// and are compared by name. Changing a word in one breaks the side check in UpdateTimeSpawn.
const char* GrumboSide(IGrumbo::State state) {
    switch (state) {
        case IGrumbo::State::None: return "None";
        case IGrumbo::State::Left: return "Left";
        case IGrumbo::State::Right: return "Right";
    }
    return "None";
}

float DurationOf(const std::shared_ptr<const engine::PlayableAsset>& asset) {
    return asset ? static_cast<float>(asset->duration()) : 0.0f;
}

// The hints grow louder as the attack nears.
float HintVolume(int percentLeft) {
    // The percentage arrives cut to a whole number, so 79.9 left counts as 79 and already gets
    // 0.5.
    if (percentLeft > 79) return 0.4f;
    if (percentLeft >= 60) return 0.5f;
    if (percentLeft >= 40) return 0.6f;
    if (percentLeft >= 25) return 0.7f;
    return 0.8f;
}

}  // namespace

const char* ToString(IRuskel::State state) {
    switch (state) {
        case IRuskel::State::None: return "None";
        case IRuskel::State::Left: return "Left";
        case IRuskel::State::Right: return "Right";
    }
    return "None";
}

void GameController::Ruskel::Initialize(GameController& controller) {
    isInitialized = false;
    // Set before Reset, whose Move logs through the controller when he has to leave a door.
    game = &controller;
    Reset();
    game->DevLog("Ruskel Inicializado!");
    isInitialized = true;
}

std::vector<std::string> GameController::Ruskel::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("Ruskel: ") + what);
    };
    need(hintSounds >= 1 && hintSounds <= kMaxHintSounds, "hintSounds debe estar entre 1 y 10");
    need(timeForAttack > 0.0f, "timeForAttack debe ser mayor que 0");
    need(static_cast<bool>(ruskelBody), "ruskelBody no asignado");
    need(hintAudio != nullptr, "hintAudio no asignado");
    need(static_cast<bool>(animationDirector), "animationDirector no asignado");
    need(searchLeftAnim != nullptr, "searchLeftAnim no asignado");
    need(searchRightAnim != nullptr, "searchRightAnim no asignado");
    need(jumpscareHallLeftAnim != nullptr, "jumpscareHallLeftAnim no asignado");
    need(jumpscareHallRightAnim != nullptr, "jumpscareHallRightAnim no asignado");
    need(jumpscareCenterAnim != nullptr, "jumpscareCenterAnim no asignado");
    return errors;
}

float GameController::Ruskel::GetTimeForSpawn() const {
    // A Ruskel who never comes must not make Grumbo wait for him all night.
    return active ? c_timeForSpawn : 0.0f;
}

void GameController::Ruskel::Reset() {
    c_timeForSpawn = timeForSpawn;
    c_searchDelay = searchDelay;
    c_timeAttack = timeForAttack;
    // A hint count of 0 would make the first gap endless.
    c_soundDelay = timeForAttack / static_cast<float>(std::max(hintSounds, 1));
    isSearching_ = false;
    Move(State::None);
    Show(ruskelBody, false);
}

void GameController::Ruskel::Tick() {
    // Resetting on each inactive frame means he starts with full timers whenever he is switched
    // on.
    if (!active) {
        Reset();
        return;
    }
    if (!game || !isInitialized) {
        engine::Debug::LogError("Ruskel no puede activarse asta ser inicializado");
        return;
    }
    if (game->isGameOver() || game->isBusy || game->pc().pTotal() < kJoinsAtProgress) return;
    UpdateTimeSpawn();
    UpdateAttack();
}

void GameController::Ruskel::UpdateTimeSpawn() {
    if (state_ != State::None) return;
    IGrumbo& grumbo = game->grumbo();

    if (c_timeForSpawn > 0.0f) {
        const float g = grumbo.GetTimeForSpawn();
        // He waits while he is less than 4 seconds behind Grumbo. With 12 left against Grumbo's 10
        // he holds until Grumbo is down to 8, then counts on. A Grumbo timer of 0 never holds him.
        if (std::fabs(c_timeForSpawn - g) < kApartFromGrumbo && g > 0.0f && c_timeForSpawn > g) return;
        c_timeForSpawn -= engine::Time::deltaTime();
        return;
    }

    c_timeForSpawn = 0.0f;
    const int n = engine::Random::Range(0, 100);
    // The opposite of Grumbo's draw, so the same roll sends them apart.
    State side = n <= 50 ? State::Right : State::Left;
    // If Grumbo already stands on that side, he takes the other one. side is never None here, so
    // an absent Grumbo changes nothing.
    if (std::strcmp(ToString(side), GrumboSide(grumbo.state())) == 0)
        side = side == State::Left ? State::Right : State::Left;
    Move(side);
}

void GameController::Ruskel::UpdateAttack() {
    if (state_ == State::None || isSearching_) return;
    const float dt = engine::Time::deltaTime();
    c_timeAttack -= dt;
    c_soundDelay -= dt;
    if (c_timeAttack > 0.0f && c_soundDelay <= 0.0f && hintSounds >= 1) MakeSound();

    Player& player = game->player();
    // The attack timer was already counted down above, so hiding puts off the attack without
    // stopping its clock: a player who moves after it has run out is attacked in that same frame.
    if (player.state() == Player::State::Hide && !player.isMoving()) {
        c_searchDelay -= dt;
        if (c_searchDelay <= 0.0f) Search();
        return;
    }
    // Any movement, or leaving the hiding place, starts the wait over.
    if (c_searchDelay < searchDelay) c_searchDelay = searchDelay;
    if (c_timeAttack <= 0.0f) Jumpscare("ht_ruskel_lvl1");
}

void GameController::Ruskel::MakeSound() {
    // Without an attack time there is no share to speak of: the loudest step.
    const int p = timeForAttack > 0.0f ? static_cast<int>(c_timeAttack * 100.0f / timeForAttack) : 0;
    const float volume = HintVolume(p);
    // The clip's length is added so that one hint ends before the next gap begins. With 20 seconds
    // of attack time, 4 hints and a 2-second clip, the next hint is 7 seconds away.
    c_soundDelay =
        (hintAudio ? hintAudio->length() : 0.0f) + timeForAttack / static_cast<float>(std::max(hintSounds, 1));

    auto settings = SettingsManager::Instance();
    if (settings && settings->GetSound3D()) {
        (state_ == State::Left ? game->leftHall() : game->rightHall()).PlayOneShot(hintAudio, volume);
    } else if (auto sound = SingleSound2D::Instance()) {
        sound->Play(hintAudio, volume);
    } else {
        engine::Debug::LogError("Ruskel: no SingleSound2D, the hint is skipped");
    }
}

void GameController::Ruskel::Move(State nState) {
    if (nState == state_) return;
    state_ = nState;
    Show(ruskelBody, false);
    if (state_ == State::None) {
        if (game) game->DevLog("Ruskel unspawned");
        Show(ruskelBody, false);
        return;
    }
    // state_ must be set by now, since MakeSound picks the hall from it. The attack time is still
    // full on arrival, so the first hint is the quietest, 0.4.
    MakeSound();
    game->DevLog(std::string("Ruskel spawned on ") + ToString(state_));
}

void GameController::Ruskel::Search() {
    // From here UpdateAttack leaves his timers alone until Searching ends in Reset or Jumpscare
    // cancels the search.
    isSearching_ = true;
    game->player().DisableUI();
    Show(ruskelBody, true);
    const auto& asset = state_ == State::Left ? searchLeftAnim : searchRightAnim;
    animationDirector->Stop();
    animationDirector->playableAsset = asset;
    animationDirector->extrapolationMode = engine::DirectorWrapMode::None;
    searching_ = game->StartCoroutine(Searching(DurationOf(asset)));
}

engine::Routine GameController::Ruskel::Searching(float time_wait) {
    animationDirector->Play();
    Show(ruskelBody, true);
    co_await engine::WaitForSeconds(time_wait);
    animationDirector->Stop();
    game->player().EnableUI();
    Reset();
}

void GameController::Ruskel::Flash(State flashSide) {
    // Light on the wrong side is ignored. The None test is needed because an absent Ruskel's state
    // is None too and would match.
    if (flashSide == State::None || flashSide != state_) return;
    Jumpscare("ht_ruskel_flashed_lvl1");
}

// Works even while he is away from the doors, as Jumpscare does not look at state_.
void GameController::Ruskel::PosterJumpscare() { Jumpscare("ht_ruskel_poster_lvl1"); }

void GameController::Ruskel::Jumpscare(const std::string& hint_id) {
    if (!active || !game || game->isGameOver()) return;
    // A search still running would end by hiding him and sending him away in
    // the middle of his attack.
    if (isSearching_) {
        game->StopCoroutine(searching_);
        isSearching_ = false;
    }
    game->GameOver(false);

    animationDirector->Stop();
    const Player::State where = game->player().state();
    const auto& asset = where == Player::State::Right  ? jumpscareHallRightAnim
                        : where == Player::State::Left ? jumpscareHallLeftAnim
                                                       : jumpscareCenterAnim;
    animationDirector->playableAsset = asset;
    game->StartCoroutine(JumpscareAnim(DurationOf(asset), hint_id));
}

// hint_id is taken by value because the coroutine outlives the call: the strings its callers build
// are temporaries, gone before the wait ends.
engine::Routine GameController::Ruskel::JumpscareAnim(float time_wait, std::string hint_id) {
    Show(ruskelBody, true);
    animationDirector->Play();
    co_await engine::WaitForSeconds(time_wait);
    if (auto screen = StaticGameOver::Instance())
        screen->Play("Level 1", "db_ruskel", hint_id, {ruskelBody});
    else
        engine::Debug::LogError("Ruskel: no hay pantalla de game over en la escena");
}

}  // namespace Gloamwick::Level1
