/*
 * Each frame decides whether the cake is counting down, on offer or gone, and a tap on it runs
 * Take. Update and Take both stand still while the game is over or busy, so the countdown pauses
 * then too. The two share isTaked_: Take sets it, and the next running Update hides the cake
 * because of it.
 */
#include "Levels/Level2/EasterEggs/GoldenQuibbet.h"

#include <exception>
#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/Show.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"

namespace Gloamwick::Level2 {

void GoldenQuibbet::RegisterOperations() { engine::RegisterOperation<GoldenQuibbet>("Take", &GoldenQuibbet::Take); }

void GoldenQuibbet::Start() {
    game = engine::FindObjectOfType<GameController>();
    player = engine::FindObjectOfType<Player>();
    if (!game || !player) engine::Debug::LogError("GoldenQuibbet: no GameController or Player in the scene");
    Show(quibbetCake, false);
}

void GoldenQuibbet::Update() {
    if (!game || game->isGameOver() || game->isBusy) return;
    EasterEggCake();
}

void GoldenQuibbet::EasterEggCake() {
    // Nothing in this class raises countDown again, so a missed chance stays missed.
    if (isTaked_ || countDown <= 0.0f) {
        Show(quibbetCake, false);
        return;
    }
    // Time is spent only in the first half. With 200 to travel, the countdown stops once 100 is
    // reached, and whatever is left keeps the cake on offer.
    if (game->timeTraveled() < 0.5f * game->timeToTravel()) {
        countDown -= engine::Time::deltaTime();
        return;
    }
    Show(quibbetCake, true);
    if (!quibbetCake || !player) return;
    const glm::vec3 at = player->transform()->position();
    engine::Transform* cakeAt = quibbetCake->transform();
    const glm::vec3 cake = cakeAt->position();
    // Within reach it stays put; the vent scrolls it away towards -x.
    if (engine::Distance(at, cake) > kReach) cakeAt->SetPosition({at.x + kBeside, cake.y, cake.z});
}

void GoldenQuibbet::Take() {
    if (!game || game->isGameOver() || game->isBusy || isTaked_) return;
    // Set before the steps below, so a second tap cannot repeat them even if one of them fails.
    isTaked_ = true;
    // Each step on its own: a missing service costs only its own part.
    try {
        if (auto save = SaveDataManager::Instance()) {
            save->saveData.easterEggs.Quibbet = true;
            save->Save();
        } else {
            engine::Debug::LogError("GoldenQuibbet: no SaveDataManager, the secret is not saved");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GoldenQuibbet: the secret could not be saved: ") + e.what());
    }
    try {
        if (auto gpgs = GPGSManager::Instance())
            gpgs->UnlockAchievement(AchievementsIDs::SpecialCake);
        else
            engine::Debug::LogError("GoldenQuibbet: no GPGSManager, \"Special Cake\" is not unlocked");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GoldenQuibbet: \"Special Cake\" could not be unlocked: ") + e.what());
    }
    if (auto sound = SingleSound2D::Instance()) sound->Play(childLaught, kLaughVolume);
    game->ChangeSkin(Quibbet::Skin::Gold);
}

}  // namespace Gloamwick::Level2
