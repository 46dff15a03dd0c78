#include "engine/UI/RectTransform.h"

#include <cmath>

#include "engine/UI/Graphic.h"

namespace engine {
namespace {

float Extent(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* own = object->GetComponent<RectTransform>()) return own;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetSize(glm::vec2 size) {
    const glm::vec2 kept{Extent(size.x), Extent(size.y)};
    if (kept == size_) return;
    size_ = kept;
    MeshChanged();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    MeshChanged();
}

// Meshes are built in local space around the pivot, so only the size and the
// pivot change them; moving the rectangle does not.
void RectTransform::MeshChanged() {
    if (GameObject* go = gameObject())
        for (Graphic* g : go->GetComponents<Graphic>()) g->SetVerticesDirty();
}

glm::vec2 RectTransform::WorldPivot() const { return WorldPivotOf(gameObject()); }

Rect RectTransform::WorldRect() const {
    Rect r = rect();
    const glm::vec2 at = WorldPivot();
    r.x += at.x;
    r.y += at.y;
    return r;
}

bool RectTransform::Contains(glm::vec2 canvasPoint) const { return RectContains(WorldRect(), canvasPoint); }

// Added from the root down, in the order the drawing order walk adds them,
// so that a rectangle asked for here is to the bit the one drawn and touched.
glm::vec2 RectTransform::WorldPivotOf(const GameObject* object) {
    if (!object) return {0.0f, 0.0f};
    return PivotUnder(object, WorldPivotOf(object->parent()));
}

glm::vec2 RectTransform::PivotUnder(const GameObject* object, glm::vec2 parentPivot) {
    if (const auto* rt = object->GetComponent<RectTransform>()) return parentPivot + rt->anchoredPosition();
    return parentPivot;
}

bool RectTransform::RectContains(const Rect& rect, glm::vec2 point) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return false;
    return point.x >= rect.xMin() && point.x < rect.xMax() && point.y >= rect.yMin() && point.y < rect.yMax();
}

}  // namespace engine
