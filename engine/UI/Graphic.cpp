#include "engine/UI/Graphic.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/UI/BaseMeshEffect.h"

namespace engine {
namespace {

// Graphics waiting for a rebuild, in the order they were marked. A graphic
// leaves the queue when it is rebuilt, skipped while disabled (its OnEnable
// queues it again) or freed.
std::vector<Graphic*>& Queue() {
    static std::vector<Graphic*> queue;
    return queue;
}

}  // namespace

Graphic::Graphic() { SetAllDirty(); }

Graphic::~Graphic() {
    if (queued_) std::erase(Queue(), this);
}

void Graphic::SetColor(const Color& color) {
    if (color_ == color) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetSize(float width, float height) {
    if (width_ == width && height_ == height) return;
    width_ = width;
    height_ = height;
    SetVerticesDirty();
}

void Graphic::SetPivot(glm::vec2 pivot) {
    if (pivot_ == pivot) return;
    pivot_ = pivot;
    SetVerticesDirty();
}

Rect Graphic::rect() const { return {-pivot_.x * width_, -pivot_.y * height_, width_, height_}; }

void Graphic::SetVerticesDirty() {
    dirty_ = true;
    if (!queued_) {
        queued_ = true;
        Queue().push_back(this);
    }
}

// There is no layout or material state headless, so all of it is the mesh.
void Graphic::SetAllDirty() { SetVerticesDirty(); }

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnPopulateMesh(std::vector<UIVertex>& vertices) {
    const Rect r = rect();
    const glm::vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    AddQuad(vertices, corners, uvs, ToColor32(color_));
}

void Graphic::AddQuad(std::vector<UIVertex>& vertices, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                      Color32 color) {
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        v.position = glm::vec3(corners[i], 0.0f);
        v.uv0 = glm::vec4(uvs[i], 0.0f, 0.0f);
        v.color = color;
        vertices.push_back(v);
    }
}

void Graphic::Rebuild() {
    dirty_ = false;
    ++rebuildCount_;
    std::vector<UIVertex> built;
    try {
        OnPopulateMesh(built);
    } catch (...) {
        LogCurrentException(DisplayTypeName(typeid(*this)) + ".OnPopulateMesh");
    }
    // A failing effect is reported and skipped; the others still apply, as a
    // broken tint should not blank the whole element.
    for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>()) {
        if (!effect->enabled()) continue;
        try {
            effect->ModifyMesh(built);
        } catch (...) {
            LogCurrentException(DisplayTypeName(typeid(*effect)) + ".ModifyMesh");
        }
    }
    vertices_ = std::move(built);
}

void Graphic::RebuildDirtyGraphics() {
    // Marks made while rebuilding (an effect touching another graphic) wait for
    // the next frame, so a graphic that dirties itself cannot loop forever.
    std::vector<Graphic*> batch = std::move(Queue());
    Queue().clear();
    for (Graphic* g : batch) g->queued_ = false;
    for (Graphic* g : batch) {
        if (!g->dirty_ || !g->IsAlive() || !g->gameObject() || !g->isActiveAndEnabled()) continue;
        g->Rebuild();
    }
}

}  // namespace engine
