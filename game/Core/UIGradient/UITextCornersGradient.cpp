/*
 * Multiplies each vertex's existing colour by the tint of its corner, found from its index modulo
 * four. Corner coordinates are 0 or 1, so Bilerp picks one set colour instead of mixing.
 */
#include "Core/UIGradient/UITextCornersGradient.h"

#include "Core/UIGradient/UIGradientUtils.h"

using engine::Color;

void UITextCornersGradient::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!enabled()) return;
    const auto& corners = UIGradientUtils::VerticePositions();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Color tint = UIGradientUtils::Bilerp(m_bottomLeftColor, m_bottomRightColor, m_topLeftColor,
                                                   m_topRightColor, corners[i % 4]);
        vertices[i].color = engine::ToColor32(engine::ToColor(vertices[i].color) * tint);
    }
}
