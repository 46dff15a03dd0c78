#pragma once
// A graphic that shows a sprite, or a plain rectangle of its colour when it
// has none.

#include <memory>

#include "engine/UI/Graphic.h"
#include "engine/UI/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    // Filled images grow from the left edge with fillAmount (the game's bars);
    // the other fill methods are not used by the game.
    enum class Type { Simple, Filled };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Type type() const { return type_; }
    void SetType(Type type);

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    // Kept above 0 so that the sprite's scale can always be divided by it.
    void SetPixelsPerUnitMultiplier(float multiplier);

protected:
    void OnPopulateMesh(std::vector<UIVertex>& vertices) override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
