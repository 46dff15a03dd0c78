#include "Core/UIGradient/UICornersGradient.h"

#include "Core/UIGradient/UIGradientUtils.h"
#include "engine/UI/Graphic.h"

using engine::Color;

void UICornersGradient::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!enabled()) return;
    const engine::Graphic* target = graphic();
    if (!target) return;
    const engine::Rect rect = target->rect();
    // A collapsed rectangle has no inside to blend across; dividing by its
    // size would turn the colours into NaN.
    if (rect.width == 0.0f || rect.height == 0.0f) return;

    for (engine::UIVertex& vertex : vertices) {
        // Not clamped: a vertex outside the rectangle carries the blend on.
        const glm::vec2 localPosition((vertex.position.x - rect.x) / rect.width,
                                      (vertex.position.y - rect.y) / rect.height);
        const Color tint = UIGradientUtils::Bilerp(m_bottomLeftColor, m_bottomRightColor, m_topLeftColor,
                                                   m_topRightColor, localPosition);
        vertex.color = engine::ToColor32(engine::ToColor(vertex.color) * tint);
    }
}
