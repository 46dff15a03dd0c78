/*
 * Recomputes each active child's anchored position from scratch every LateUpdate; children are
 * moved, never resized, so their meshes aren't marked dirty.
 */
#include "engine/UI/GridLayoutGroup.h"

#include "engine/UI/RectTransform.h"

namespace engine {

void GridLayoutGroup::Arrange() {
    const Rect area = RectTransform::Of(gameObject())->rect();
    int cell = 0;
    for (GameObject* child : gameObject()->children()) {
        // Skipped children use up no cell, so later ones close the gap.
        if (!child->IsAlive() || !child->activeSelf()) continue;
        const int column = columns > 0 ? cell % columns : cell;
        const int row = columns > 0 ? cell / columns : 0;
        // With default sizes and two columns, cell 3 is column 1, row 1: centre (100, -100) from
        // the parent's pivot.
        const glm::vec2 centre{
            area.x + (cellSize.x + spacing.x) * static_cast<float>(column) + cellSize.x * 0.5f,
            area.y + area.height - (cellSize.y + spacing.y) * static_cast<float>(row) - cellSize.y * 0.5f};
        auto* rect = RectTransform::Of(child);
        // Pivots other than the centre stay where the cell wants the centre.
        const glm::vec2 offset = (rect->pivot() - glm::vec2{0.5f, 0.5f}) * rect->size();
        rect->SetAnchoredPosition(centre + offset);
        ++cell;
    }
}

void GridLayoutGroup::LateUpdate() { Arrange(); }

}  // namespace engine
