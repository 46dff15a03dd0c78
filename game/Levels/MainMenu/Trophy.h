#pragma once

#include <memory>

#include "Core/ScriptableObjects/Achievement.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class UIGradient;

namespace engine {
class Animator;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Gloamwick::OtherLevels {

// One tile of the achievements screen: unlocked in its rarity colours with
// its own picture, locked greyed out, hidden as question marks.
class Trophy : public engine::Behaviour {
public:
    engine::Ref<UIGradient> trophyGradient;
    // Has the bool parameter "isSpecial".
    engine::Ref<engine::Animator> imageAniamtor;
    engine::Ref<engine::Image> trophyImage;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    std::shared_ptr<const engine::Sprite> lockedImage;
    // Also shown for a completed achievement that has no picture.
    std::shared_ptr<const engine::Sprite> hiddenImage;
    std::shared_ptr<const Achievement> achievement;

    void Setup(std::shared_ptr<const Achievement> shown);

private:
    void UpdateData();
    void UpdateColorRarity();
};

}  // namespace Gloamwick::OtherLevels
