/*
 * Runs an enemy that waits, takes a door with nothing but a laugh, and attacks unless he is
 * flashed at that door in time. Tick counts the spawn timer down and Move places him; from then on
 * the attack timer runs until Flash or Jumpscare starts a coroutine on the controller. While the
 * repel plays, isFlashed_ holds both timers and turns away a second flash and the jumpscare, and
 * Reset then refills the timers for the next round. Initialize must have run before Tick can
 * advance an active Grumbo.
 */
#include "Levels/Level1/Enemys/Grumbo.h"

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

// Below this pTotal() both of his timers stand still.
constexpr int kJoinsAtProgress = 20;
// Two appearances closer than this would be one fright the player cannot answer.
constexpr float kApartFromRuskel = 4.0f;
constexpr float kLaughVolume = 0.7f;
constexpr float kFlashedVolume = 0.4f;
constexpr float kAfterRepel = 1.0f;
// An attack timer that was about to run out while the level waited is given
// back a fair share, so the player is not caught the instant it goes on.
constexpr float kNearlyOut = 5.0f;
constexpr float kPauseShare = 0.5f;
constexpr float kLeftDoorYaw = 180.0f;

// UpdateTimeSpawn compares these names with those of IGrumbo::State, a separate enum, so the two
// sets must stay spelled alike.
const char* RuskelSide(IRuskel::State state) {
    switch (state) {
        case IRuskel::State::None: return "None";
        case IRuskel::State::Left: return "Left";
        case IRuskel::State::Right: return "Right";
    }
    return "None";
}

void Play2D(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (auto sound = SingleSound2D::Instance())
        sound->Play(clip, volume);
    else
        engine::Debug::LogError("Grumbo: no SingleSound2D, the sound is skipped");
}

// Without a settings manager the answer is false, and the laugh falls back to the flat 2D player.
bool Sound3D() {
    auto settings = SettingsManager::Instance();
    return settings && settings->GetSound3D();
}

// A missing asset counts as 0 seconds, so a sequence that waits on it still goes on to its end.
float DurationOf(const std::shared_ptr<const engine::PlayableAsset>& asset) {
    return asset ? static_cast<float>(asset->duration()) : 0.0f;
}

}  // namespace

const char* ToString(IGrumbo::State state) {
    switch (state) {
        case IGrumbo::State::None: return "None";
        case IGrumbo::State::Left: return "Left";
        case IGrumbo::State::Right: return "Right";
    }
    return "None";
}

// Also the name handed to the skin changer, so changing a string here changes which skin is asked
// for.
const char* ToString(IGrumbo::Skin skin) { return skin == IGrumbo::Skin::Gold ? "Gold" : "Default"; }

void GameController::Grumbo::Initialize(GameController& controller) {
    game = &controller;
    isInitialized = false;
    skinChanger.SetBody(grumboBody.get());
    // Goes to the skin changer directly, because Grumbo's own ChangeSkin returns early when the
    // skin is already the current one and would leave the new body without it.
    skinChanger.ChangeSkin(ToString(c_skin));
    Reset();
    game->DevLog("Grumbo Inicializado!");
    isInitialized = true;
}

// Gathers every problem in one pass instead of stopping at the first, so a scene can be mended in
// one go; an empty list means nothing was found.
std::vector<std::string> GameController::Grumbo::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("Grumbo: ") + what);
    };
    need(static_cast<bool>(grumboBody), "grumboBody no asignado");
    need(static_cast<bool>(animationDirector), "animationDirector no asignado");
    need(flashAnimation != nullptr, "flashAnimation no asignado");
    need(jumpscareAnimation != nullptr, "jumpscareAnimation no asignado");
    need(jumpscareDeskAnimation != nullptr, "jumpscareDeskAnimation no asignado");
    need(flashedSound != nullptr, "flashedSound no asignado");
    // One empty entry fails the whole set: Move picks a laugh at random and does not check the
    // clip it drew.
    auto complete = [](const std::vector<std::shared_ptr<const engine::AudioClip>>& set) {
        if (set.empty()) return false;
        for (const auto& clip : set)
            if (!clip) return false;
        return true;
    };
    need(complete(normalLaughClips), "normalLaughClips necesita al menos un clip y ninguno vacio");
    need(complete(goldenLaughClips), "goldenLaughClips necesita al menos un clip y ninguno vacio");
    // With 0 here he would attack in the same Tick that he appears.
    need(timeForAttack > 0.0f, "timeForAttack debe ser mayor que 0");
    return errors;
}

// Back to waiting, with full timers. Clearing isFlashed_ is what lets Tick count again after a
// repel.
void GameController::Grumbo::Reset() {
    c_timeForSpawn = timeForSpawn;
    c_timeAttack = timeForAttack;
    Move(State::None);
    Show(grumboBody, false);
    isFlashed_ = false;
}

void GameController::Grumbo::Tick() {
    // Repeated on each Tick while he is inactive, so he starts afresh once switched on. It needs
    // no controller: on the way to None, Move checks game before using it.
    if (!active) {
        Reset();
        return;
    }
    if (!game || !isInitialized) {
        engine::Debug::LogError("Grumbo no puede activarse asta ser inicializado");
        return;
    }
    // Both timers hold through the repel sequence.
    if (isFlashed_) return;
    if (game->isGameOver() || game->pc().pTotal() < kJoinsAtProgress) return;
    UpdateTimeSpawn();
    UpdateAttack();
}

void GameController::Grumbo::UpdateTimeSpawn() {
    IRuskel& ruskel = game->ruskel();
    if (state_ != State::None || game->isBusy || ruskel.isSearching()) return;

    if (c_timeForSpawn > 0.0f) {
        // With 6 s left here and 3 s there the gap is under 4, so this timer holds, and goes on
        // once the other is down to 2 s. The shorter timer is never held by this rule.
        const float r = ruskel.GetTimeForSpawn();
        // The one with more time left waits for the other to be well ahead.
        if (std::fabs(c_timeForSpawn - r) < kApartFromRuskel && r > 0.0f && c_timeForSpawn > r) return;
        c_timeForSpawn -= engine::Time::deltaTime();
        return;
    }

    c_timeForSpawn = 0.0f;
    // 0 to 50 picks the left door, so left is very slightly favoured before the check against
    // Ruskel.
    const int n = engine::Random::Range(0, 100);
    State side = n <= 50 ? State::Left : State::Right;
    // Never the door Ruskel already stands at.
    if (std::strcmp(ToString(side), RuskelSide(ruskel.state())) == 0)
        side = side == State::Left ? State::Right : State::Left;
    Move(side);
}

void GameController::Grumbo::UpdateAttack() {
    if (state_ == State::None) return;
    const bool levelWaits = game->ruskel().isSearching() || game->isBusy;
    // With timeForAttack at 20 and 3 s left, the timer goes to 10; with 8 s left it is kept as it
    // is. The test comes before the return below, so the share is given while the level still
    // waits.
    if (levelWaits && c_timeAttack < kNearlyOut) c_timeAttack = timeForAttack * kPauseShare;
    if (levelWaits) return;

    c_timeAttack -= engine::Time::deltaTime();
    if (c_timeAttack <= 0.0f)
        Jumpscare(game->player().state() == Player::State::Hide ? "ht_grumbo_hide_lvl1" : "ht_grumbo_lvl1");
}

// Moving to the present state does nothing, so repeated Resets neither log nor touch the body. A
// move to a door needs game to be set; Tick checks that before it gets here.
void GameController::Grumbo::Move(State n_state) {
    if (n_state == state_) return;
    state_ = n_state;
    // He stays hidden at the door too: the body is shown by the flash and jumpscare routines, and
    // until then the laugh is the player's cue.
    Show(grumboBody, false);

    switch (state_) {
        case State::Left:
            bodyLocalPosition_ = leftSpawn;
            bodyLocalYaw_ = kLeftDoorYaw;
            break;
        case State::Right:
            bodyLocalPosition_ = rightSpawn;
            bodyLocalYaw_ = 0.0f;
            break;
        case State::None:
            bodyLocalPosition_ = noneSpawn;
            bodyLocalYaw_ = 0.0f;
            break;
    }

    if (state_ == State::None) {
        if (game) game->DevLog("Grumbo unspawned");
        Show(grumboBody, false);
        return;
    }

    const auto& laughs = c_skin == Skin::Gold ? goldenLaughClips : normalLaughClips;
    if (laughs.empty()) {
        // Only his laugh gives him away; without one the scene is broken, but
        // the night must not crash over it.
        engine::Debug::LogError("Grumbo: no hay risas configuradas");
    } else {
        const auto& clip = laughs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(laughs.size())))];
        if (Sound3D())
            (state_ == State::Left ? game->leftHall() : game->rightHall()).PlayOneShot(clip, kLaughVolume);
        else
            Play2D(clip, kLaughVolume);
    }
    game->DevLog(std::string("Grumbo spawned on ") + ToString(state_));
}

void GameController::Grumbo::Flash(State flashState) {
    // The flash has to be aimed at the side he stands on; one at the other door is ignored and
    // costs him nothing.
    if (flashState != state_ || !active || !game || game->isGameOver() || isFlashed_) return;
    game->StartCoroutine(FlashAnim());
}

engine::Routine GameController::Grumbo::FlashAnim() {
    isFlashed_ = true;
    Play2D(flashedSound, kFlashedVolume);
    animationDirector->Stop();
    animationDirector->playableAsset = flashAnimation;
    animationDirector->extrapolationMode = engine::DirectorWrapMode::Hold;
    Show(grumboBody, true);
    animationDirector->Play();
    // A 2 s animation holds him for 3 s: the director keeps the last pose for the extra second,
    // and only then does Reset hide him.
    co_await engine::WaitForSeconds(DurationOf(flashAnimation) + kAfterRepel);
    Reset();
}

void GameController::Grumbo::Jumpscare(const std::string& hint_id) {
    if (!active || !game || game->isGameOver() || isFlashed_) return;
    // Tick, Flash and this method all turn back on isGameOver(), so the game is ended before the
    // animation starts, not after it.
    game->GameOver(false);

    animationDirector->Stop();
    const auto& asset = game->player().state() == Player::State::Hide ? jumpscareDeskAnimation : jumpscareAnimation;
    const float duration = DurationOf(asset);
    animationDirector->extrapolationMode = engine::DirectorWrapMode::Hold;
    animationDirector->playableAsset = asset;
    skinChanger.EnableEmissives();
    game->StartCoroutine(JumpscareAnim(duration, hint_id));
}

// hint_id is taken by value because the coroutine reads it after its wait, when the caller's
// string may be gone.
engine::Routine GameController::Grumbo::JumpscareAnim(float time_wait, std::string hint_id) {
    Show(grumboBody, true);
    animationDirector->Play();
    co_await engine::WaitForSeconds(time_wait);
    if (auto screen = StaticGameOver::Instance())
        screen->Play("Level 1", "db_grumbo", hint_id, {grumboBody});
    else
        engine::Debug::LogError("Grumbo: no hay pantalla de game over en la escena");
}

// Takes effect on the body at once, but on the laugh only at his next appearance, since Move picks
// the clip set as he arrives.
void GameController::Grumbo::ChangeSkin(Skin n_skin) {
    if (n_skin == c_skin) return;
    c_skin = n_skin;
    skinChanger.ChangeSkin(ToString(c_skin));
}

}  // namespace Gloamwick::Level1
