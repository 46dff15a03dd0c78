#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace Gloamwick::OtherLevels {

// The achievements screen: one tile per achievement in the manager's order,
// rebuilt each time the screen opens, and the button to the game service's
// own screen, shown while the player is signed in.
class AchievementsMenu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> GoogleUI;
    engine::Ref<engine::GameObject> content;
    // Each copy carries a Trophy.
    engine::Prefab trophyPrefab;
    std::vector<engine::Ref<engine::GameObject>> trophyes;

    static void RegisterOperations();
    void ShowGooglePlayUI();

    void OnEnable() override;
    // A sign-in that ends while the screen is open shows or hides the
    // online button at once.
    void Update() override;

private:
    void UpdateList();
    void ShowGoogleUI();
};

}  // namespace Gloamwick::OtherLevels
