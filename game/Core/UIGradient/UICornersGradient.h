#pragma once

#include <vector>

#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/Color.h"

// Tints a graphic with four corner colours blended across its rectangle.
class UICornersGradient : public engine::BaseMeshEffect {
public:
    engine::Color m_topLeftColor = engine::Color::white;
    engine::Color m_topRightColor = engine::Color::white;
    engine::Color m_bottomRightColor = engine::Color::white;
    engine::Color m_bottomLeftColor = engine::Color::white;

    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
