#pragma once

#include <vector>

#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/Color.h"

// Tints every character of a text with the same two-colour gradient, so each
// letter carries the whole of it. Expects four vertices per character, as
// Text builds them.
class UITextGradient : public engine::BaseMeshEffect {
public:
    // Colour where the gradient ends (t = 1): a character's top at 0 degrees.
    engine::Color m_color1 = engine::Color::white;
    // Colour where it starts (t = 0): a character's bottom at 0 degrees.
    engine::Color m_color2 = engine::Color::white;
    // Degrees, -180 to 180.
    float m_angle = 0.0f;

    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
