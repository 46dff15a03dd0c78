#pragma once

#include <vector>

#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/Color.h"

// Gives the four corners of every character of a text their own colour.
// Expects four vertices per character, as Text builds them.
class UITextCornersGradient : public engine::BaseMeshEffect {
public:
    engine::Color m_topLeftColor = engine::Color::white;
    engine::Color m_topRightColor = engine::Color::white;
    engine::Color m_bottomRightColor = engine::Color::white;
    engine::Color m_bottomLeftColor = engine::Color::white;

    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
