/*
 * Multiplies every vertex colour by a gradient tint that depends on the vertex's corner, not its
 * real position, so one matrix serves all characters.
 */
#include "Core/UIGradient/UITextGradient.h"

#include "Core/UIGradient/UIGradientUtils.h"

using engine::Color;

void UITextGradient::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!enabled()) return;
    // Each character is its own unit square; the text's rectangle plays no part.
    const glm::vec2 dir = UIGradientUtils::RotationDir(m_angle);
    const UIGradientUtils::Matrix2x3 localPositionMatrix =
        UIGradientUtils::LocalPositionMatrix(engine::Rect{0.0f, 0.0f, 1.0f, 1.0f}, dir);
    const auto& corners = UIGradientUtils::VerticePositions();

    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // At 0 degrees the matrix changes nothing: top corners give y = 1 and m_color1, bottom
        // ones y = 0 and m_color2.
        const glm::vec2 localPosition = localPositionMatrix * corners[i % 4];
        const Color tint = Color::Lerp(m_color2, m_color1, localPosition.y);
        vertices[i].color = engine::ToColor32(engine::ToColor(vertices[i].color) * tint);
    }
}
