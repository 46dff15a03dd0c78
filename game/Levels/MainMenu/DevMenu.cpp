/*
 * Ties a panel of developer actions to the settings manager's developer flag. Level jumps take two
 * steps: SelectForceLevel only stores a scene name, and ForceLevel later hands it to the loading
 * screen. DeleteData clears the preferences, initialises the managers again and loads the "Pre
 * Load" scene, in that order.
 */
#include "Levels/MainMenu/DevMenu.h"

#include "Core/Managers/BaseManager.h"
#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Operations.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"

namespace Gloamwick::OtherLevels {
namespace {

// The scenes the panel can jump to, by the index of its list.
constexpr const char* kForceLevels[] = {"Level 1", "Level 2", "Level 3", "Thanks For Playing", "Final Trailer"};

}  // namespace

void DevMenu::RegisterOperations() {
    engine::RegisterOperation<DevMenu>("ForceLevel", &DevMenu::ForceLevel);
    engine::RegisterOperation<DevMenu>("DeleteData", &DevMenu::DeleteData);
}

// Without a settings manager the answer is no, so the panel stays hidden.
bool DevMenu::CheckPermission() const {
    const auto settings = SettingsManager::Instance();
    return settings && settings->isDevVersion();
}

void DevMenu::CheckDevVersion() { devMenu->SetActive(CheckPermission()); }

void DevMenu::OnEnable() { CheckDevVersion(); }

void DevMenu::Start() { CheckDevVersion(); }

void DevMenu::SelectForceLevel(int newLevel) {
    if (!CheckPermission()) return;
    // The list holds five names, so 0 to 4 are accepted; -1 or 5 clears the choice, and ForceLevel
    // then does nothing.
    const bool known = newLevel >= 0 && newLevel < static_cast<int>(std::size(kForceLevels));
    forceLevel = known ? kForceLevels[newLevel] : "";
}

void DevMenu::ForceLevel() {
    if (!CheckPermission() || forceLevel.empty()) return;
    SingleSound2D::Instance()->Play(pressButton, 1.0f);
    LoadingScreen::Instance()->Play(forceLevel, true);
}

void DevMenu::DeleteData() {
    if (!CheckPermission()) return;
    SingleSound2D::Instance()->Play(pressButton, 1.0f);
    // A synchronisation still waiting for the service would store the old
    // unlocks again once it hears back; it ends before the wipe.
    GPGSManager::Instance()->StopAllCoroutines();
    // Comes before Initialize, so the managers cannot read the old preferences back. The keys of
    // BetaWarning and ChangelogWindow go too, so both count as not yet seen.
    engine::PlayerPrefs::DeleteAll();
    BaseManager* managers[] = {SettingsManager::Instance().get(), SaveDataManager::Instance().get(),
                               GPGSManager::Instance().get()};
    for (BaseManager* manager : managers)
        if (manager) manager->Initialize();
    engine::SceneManager::LoadScene("Pre Load");
}

}  // namespace Gloamwick::OtherLevels
