#include "Core/Managers/SettingsManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"

namespace Gloamwick::Scenes {

// The first scene: the start-up holder, with every service below its object so
// that they are kept together across scene loads.
void BuildPreLoad() {
    auto* root = engine::GameObject::Create("SingeltonsManager");
    auto* holder = root->AddComponent<SingeltonsManager>();

    auto* settings = engine::GameObject::Create("SettingsManager", root)->AddComponent<SettingsManager>();

    // Settings first: the progress manager reads the developer flag through it.
    holder->managers = {settings};
    holder->singeltons = {};

    for (const auto& m : holder->managers) Require(static_cast<bool>(m), "Pre Load", "empty manager entry");
    for (const auto& s : holder->singeltons) Require(static_cast<bool>(s), "Pre Load", "empty singleton entry");
}

}  // namespace Gloamwick::Scenes
