#include "Core/UIGradient/UIGradient.h"

#include "Core/UIGradient/UIGradientUtils.h"
#include "engine/UI/Graphic.h"

using engine::Color;

void UIGradient::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!enabled()) return;
    const engine::Graphic* target = graphic();
    if (!target) return;
    const engine::Rect rect = target->rect();
    // A collapsed rectangle has no inside to spread the gradient over; dividing
    // by its size would turn the colours into NaN.
    if (rect.width == 0.0f || rect.height == 0.0f) return;

    glm::vec2 dir = UIGradientUtils::RotationDir(m_angle);
    if (!m_ignoreRatio) dir = UIGradientUtils::CompensateAspectRatio(rect, dir);
    const UIGradientUtils::Matrix2x3 localPositionMatrix = UIGradientUtils::LocalPositionMatrix(rect, dir);

    for (engine::UIVertex& vertex : vertices) {
        const glm::vec2 localPosition = localPositionMatrix * glm::vec2(vertex.position);
        const Color tint = Color::Lerp(m_color2, m_color1, localPosition.y);
        vertex.color = engine::ToColor32(engine::ToColor(vertex.color) * tint);
    }
}
