#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Gloamwick::OtherLevels {

// The level list: one entry per level, in play order; the entries up to the
// level reached can be played again.
class SelectLevelMenu : public engine::Behaviour {
public:
    struct LevelItem {
        struct Title {
            std::string english;
            std::string spanish;
            // In the player's language, asked each time.
            std::string Get() const;
        };

        Title levelName;
        std::string sceneName;
        std::shared_ptr<const engine::Sprite> levelImage;
        std::shared_ptr<const engine::Sprite> lockedImage;
        bool unlocked = false;
        engine::Ref<engine::Text> titleUI;
        engine::Ref<engine::Image> imageUI;
        engine::Ref<engine::Button> playUI;

        void Reload();
        void Play();
        void Unlock() { unlocked = true; }
    };

    // The k-th entry (counting from 1) stands for level k.
    std::vector<LevelItem> levels;

    void ReloadLevels();

    void OnEnable() override;
    void Start() override;
};

}  // namespace Gloamwick::OtherLevels
