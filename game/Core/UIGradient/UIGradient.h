#pragma once

#include <vector>

#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/Color.h"

// Tints a graphic with two colours along an angle across its rectangle. The
// achievement pop-up and tiles write m_color1 and m_color2 with the rarity
// colours; they show at the graphic's next mesh rebuild.
class UIGradient : public engine::BaseMeshEffect {
public:
    // Colour where the gradient ends (t = 1): the top edge at 0 degrees.
    engine::Color m_color1 = engine::Color::white;
    // Colour where it starts (t = 0): the bottom edge at 0 degrees.
    engine::Color m_color2 = engine::Color::white;
    // Degrees, -180 to 180; 90 runs from the left edge to the right one.
    float m_angle = 0.0f;
    // When false the direction is corrected for the rectangle's shape.
    bool m_ignoreRatio = true;

    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
