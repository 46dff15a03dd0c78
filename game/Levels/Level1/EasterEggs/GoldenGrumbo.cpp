/*
 * Runs a secret in two stages: touches on a poster count down until the desk object is switched
 * on, then a click on that object starts a cut-scene. isEnabled_ and isDone_ keep the stages in
 * order and let each happen once. The cut-scene holds the level through isBusy, then saves the
 * secret, changes Grumbo's skin and unlocks the achievement.
 */
#include "Levels/Level1/EasterEggs/GoldenGrumbo.h"

#include <exception>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"

namespace Gloamwick::Level1 {

namespace {

constexpr float kConfirmVolume = 0.05f;
constexpr float kNightmareVolume = 0.1f;
constexpr float kGoldenLaughVolume = 0.2f;

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, volume);
}

// Whatever ends the cut-scene (its end, a failure, the routine being cut off
// with its object), the level must not stay paused.
struct BusyGuard {
    // Its own reference, so the destructor does not depend on the GoldenGrumbo object still being
    // there.
    engine::Ref<GameController> game;
    ~BusyGuard() {
        if (game) game->isBusy = false;
    }
};

}  // namespace

void GoldenGrumbo::RegisterOperations() {
    engine::RegisterOperation<GoldenGrumbo>("PosterInteract", &GoldenGrumbo::PosterInteract);
    engine::RegisterOperation<GoldenGrumbo>("PlayAnimDesk", &GoldenGrumbo::PlayAnimDesk);
}

void GoldenGrumbo::Start() {
    game = engine::FindObjectOfType<GameController>();
    if (!game)
        engine::Debug::LogError(
            "El GameController del Easter Egg de Golden Grumbo no se ha podido asignar correctamente");
    if (goldenGrumboFigure) goldenGrumboFigure->SetActive(false);
}

void GoldenGrumbo::PosterInteract() {
    if (!game || isDone_ || isEnabled_ || game->isGameOver()) return;
    // Starting from 3, the first two touches leave 2 and 1 and only confirm; the third reaches 0
    // and opens the desk stage.
    --posterTouch_;
    if (posterTouch_ > 0) {
        PlaySound(confirmSound, kConfirmVolume);
        return;
    }
    isEnabled_ = true;
    if (clickEvent) clickEvent->SetActive(true);
    PlaySound(nightmareLaugh, kNightmareVolume);
}

void GoldenGrumbo::PlayAnimDesk() {
    if (!game || isDone_ || !isEnabled_) return;
    // A cut-scene after the night has ended would pause a level that is
    // already showing its game-over screen or leaving for the next one.
    if (game->isGameOver()) return;
    // A click from another view is ignored without using up the secret, so the player can try
    // again.
    if (game->player().state() != Player::State::Center) return;
    // Set before the routine starts, so a second click during the cut-scene cannot start another.
    isDone_ = true;
    StartCoroutine(PlayAnim());
}

engine::Routine GoldenGrumbo::PlayAnim() {
    BusyGuard guard{game};
    game->isBusy = true;
    // Stays zero when there is no director or starting it failed; the reward then follows without
    // a cut-scene's wait.
    double duration = 0.0;
    try {
        if (clickEvent) clickEvent->SetActive(false);
        game->player().DisableUI();
        if (playableDirector) {
            playableDirector->Play();
            duration = playableDirector->duration();
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GoldenGrumbo: the cut-scene could not start: ") + e.what());
    }
    co_await engine::WaitForSeconds(static_cast<float>(duration));

    try {
        // Saving comes first, so a failure in the sound, skin or figure steps cannot lose the
        // secret.
        if (auto save = SaveDataManager::Instance()) {
            save->saveData.easterEggs.Grumbo = true;
            save->Save();
        } else {
            engine::Debug::LogError("GoldenGrumbo: no SaveDataManager, the secret is not saved");
        }
        PlaySound(goldenGrumboLaugh, kGoldenLaughVolume);
        game->grumbo().ChangeSkin(IGrumbo::Skin::Gold);
        if (goldenGrumboFigure) goldenGrumboFigure->SetActive(true);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GoldenGrumbo: the cut-scene failed: ") + e.what());
    }
    // A separate try, so the player gets the UI back even when a reward step above threw.
    try {
        game->player().EnableUI();
        if (auto gpgs = GPGSManager::Instance()) gpgs->UnlockAchievement(AchievementsIDs::GoldenVoice);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GoldenGrumbo: the cut-scene failed: ") + e.what());
    }
    if (game) game->isBusy = false;
}

}  // namespace Gloamwick::Level1
