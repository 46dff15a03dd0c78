/*
 * Counts poster touches that follow each other closely and sets off Ruskel's jumpscare when a run
 * grows long enough. TouchPoster extends the run and restarts its window; Update lets the window
 * run out and clears the count.
 */
#include "Levels/Level1/EasterEggs/RuskelPosters.h"

#include "Core/Managers/GPGSManager.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Time.h"

namespace Gloamwick::Level1 {

void RuskelPosters::Start() {
    game = engine::FindObjectOfType<GameController>();
    if (!game)
        engine::Debug::LogError(
            "El GameController del Easter Egg de Posters Ruskel no se ha podido asignar correctamente");
}

void RuskelPosters::Update() {
    // With no run open the window does not count down, so the first touch gets all of it.
    if (!game || touches_ < 1 || game->isGameOver()) return;
    timeReset_ -= engine::Time::deltaTime();
    if (timeReset_ <= 0.0f) {
        touches_ = 0;
        timeReset_ = kTimeReset;
    }
}

void RuskelPosters::RegisterOperations() {
    engine::RegisterOperation<RuskelPosters>("TouchPoster", &RuskelPosters::TouchPoster);
}

void RuskelPosters::TouchPoster(const std::shared_ptr<const engine::AudioClip>& sound) {
    if (!game || finished_ || game->isGameOver()) return;
    timeReset_ = kTimeReset;
    ++touches_;
    if (auto player = SingleSound2D::Instance()) player->Play(sound);
    auto gpgs = GPGSManager::Instance();
    if (gpgs) gpgs->UnlockAchievement(AchievementsIDs::ThisSoundsFamiliar);
    // Touches 1 to 10 only play their sound and request the first achievement; the 11th passes the
    // limit. finished_ then refuses further touches, even after Update has cleared the count.
    if (touches_ > kTouchesToAnger) {
        finished_ = true;
        if (gpgs) gpgs->UnlockAchievement(AchievementsIDs::PleaseRuskelDontBeAngry);
        game->ruskel().PosterJumpscare();
    }
}

}  // namespace Gloamwick::Level1
