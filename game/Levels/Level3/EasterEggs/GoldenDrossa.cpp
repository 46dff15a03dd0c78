/*
 * Counts reports from the cupcakes and, on reaching kCupcakesNeeded, saves the secret, recolours
 * Drossa, unlocks the achievement and plays the closing sound.
 */
#include "Levels/Level3/EasterEggs/GoldenDrossa.h"

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "engine/Debug.h"

namespace Level3 {

namespace {

constexpr float kFinishedVolume = 1.0f;
constexpr float kCupcakeVolume = 0.2f;

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip, volume);
}

}  // namespace

void GoldenDrossa::FlashedCupcake() {
    // Keeps a later report from saving and unlocking again.
    if (finished) return;
    numCupcakesFlashed += 1;
    // Reports one to four play the quiet sound and stop here; the fifth goes on.
    if (numCupcakesFlashed < kCupcakesNeeded) {
        PlaySound(flashedCupcake, kCupcakeVolume);
        return;
    }

    finished = true;
    // A missing manager is logged and passed over, so the skin and sound still follow.
    if (auto save = SaveDataManager::Instance()) {
        save->saveData.easterEggs.Drossa = true;
        save->Save();
    } else {
        engine::Debug::LogError("Level3.GoldenDrossa: no SaveDataManager, the secret is not saved");
    }
    drossaSystem->ChangeSkin(Drossa::DrossaSkin::Gold);
    if (auto gpgs = GPGSManager::Instance())
        gpgs->UnlockAchievement(AchievementsIDs::CupcakeRecipe);
    else
        engine::Debug::LogError("Level3.GoldenDrossa: no GPGSManager, \"Cupcake Recipe\" is not unlocked");
    PlaySound(easterEggFinished, kFinishedVolume);
}

}  // namespace Level3
