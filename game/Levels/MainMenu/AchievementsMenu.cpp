/*
 * Rebuilds the achievement tiles when the screen is enabled and matches the online button to the
 * login status every frame. Both read GPGSManager, which must exist by then.
 */
#include "Levels/MainMenu/AchievementsMenu.h"

#include <stdexcept>

#include "Core/Managers/GPGSManager.h"
#include "Levels/MainMenu/Trophy.h"
#include "engine/Operations.h"

namespace Gloamwick::OtherLevels {

void AchievementsMenu::RegisterOperations() {
    engine::RegisterOperation<AchievementsMenu>("ShowGooglePlayUI", &AchievementsMenu::ShowGooglePlayUI);
}

void AchievementsMenu::ShowGooglePlayUI() { GPGSManager::Instance()->ShowAchievementsOnline(); }

void AchievementsMenu::OnEnable() {
    GoogleUI->SetActive(false);
    ShowGoogleUI();
    UpdateList();
}

void AchievementsMenu::Update() { ShowGoogleUI(); }

void AchievementsMenu::ShowGoogleUI() {
    GoogleUI->SetActive(GPGSManager::Instance()->loginStatus() == GPGSManager::LoginStatus::Connected);
}

void AchievementsMenu::UpdateList() {
    // A tile whose object is already gone is skipped; the list is then cleared so no stale
    // reference remains.
    for (const auto& tile : trophyes)
        if (engine::GameObject* object = tile.get()) engine::Object::Destroy(object);
    trophyes.clear();
    for (const auto& achievement : GPGSManager::Instance()->GetAchievements()) {
        engine::GameObject* tile = trophyPrefab.Instantiate(content.get());
        auto* trophy = tile->GetComponent<Trophy>();
        if (!trophy) throw std::logic_error("the achievement tile template carries no Trophy");
        // Recorded before Setup, so the next rebuild can remove the tile even if Setup throws.
        trophyes.emplace_back(tile);
        trophy->Setup(achievement);
    }
}

}  // namespace Gloamwick::OtherLevels
