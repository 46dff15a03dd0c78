#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/PreLoad/SettingsAwake.h"
#include "Scenes/SceneServices.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"

namespace Gloamwick::Scenes {

// The first scene: the start-up holder, with every service below its object so
// that they are kept together across scene loads.
void BuildPreLoad() {
    auto* root = engine::GameObject::Create("SingeltonsManager");
    auto* holder = root->AddComponent<SingeltonsManager>();

    auto* settings = engine::GameObject::Create("SettingsManager", root)->AddComponent<SettingsManager>();
    auto* saveData = engine::GameObject::Create("SaveDataManager", root)->AddComponent<SaveDataManager>();
    auto* achievements = engine::GameObject::Create("GPGSManager", root)->AddComponent<GPGSManager>();

    // Settings first: the progress manager reads the developer flag through it.
    holder->managers = {settings, saveData, achievements};
    auto* notify = BuildAchievementsNotify(root);
    auto* errors = BuildErrorHandlePopUp(root);
    auto* loading = BuildLoadingScreen(root);
    auto* sound = BuildSingleSound2D(root);

    holder->singeltons = {notify, errors, loading, sound};

    // Waits for the holder above, then moves on to the studio intro.
    engine::GameObject::Create("SettingsAwake")->AddComponent<Gloamwick::OtherLevels::SettingsAwake>();

    for (const auto& m : holder->managers) Require(static_cast<bool>(m), "Pre Load", "empty manager entry");
    for (const auto& s : holder->singeltons) Require(static_cast<bool>(s), "Pre Load", "empty singleton entry");
}

}  // namespace Gloamwick::Scenes
