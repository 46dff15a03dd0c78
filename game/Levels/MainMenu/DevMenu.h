#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
}

namespace Gloamwick::OtherLevels {

// The developers' panel: jump to any level or ending through the loading
// scene, or wipe every stored preference and start the game again. Shown only
// in a developer build, and every operation checks that again before acting.
class DevMenu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> devMenu;
    std::shared_ptr<const engine::AudioClip> pressButton;
    // Empty when nothing valid is chosen.
    std::string forceLevel = "Level 1";

    static void RegisterOperations();

    bool CheckPermission() const;
    void CheckDevVersion();
    void SelectForceLevel(int newLevel);
    void ForceLevel();
    void DeleteData();

    void OnEnable() override;
    void Start() override;
};

}  // namespace Gloamwick::OtherLevels
