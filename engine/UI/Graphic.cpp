#include "engine/UI/Graphic.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/RectTransform.h"

namespace engine {
namespace {

// Graphics waiting for a rebuild, in the order they were marked. A graphic
// leaves the queue when it is rebuilt, skipped while disabled (its OnEnable
// queues it again) or freed.
std::vector<Graphic*>& Queue() {
    static std::vector<Graphic*> queue;
    return queue;
}

// The queue being rebuilt; it and the queue swap storage each frame.
std::vector<Graphic*>& Batch() {
    static std::vector<Graphic*> batch;
    return batch;
}

// Effects of the graphic being rebuilt; the rebuild stage runs one at a time.
std::vector<BaseMeshEffect*>& Effects() {
    static std::vector<BaseMeshEffect*> effects;
    return effects;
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

glm::vec2 Graphic::size() const {
    const RectTransform* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->size() : RectTransform::kDefaultSize;
}

glm::vec2 Graphic::pivot() const {
    const RectTransform* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->pivot() : RectTransform::kDefaultPivot;
}

// The rect transform marks this graphic dirty when the value changes.
void Graphic::SetSize(float width, float height) {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->SetSize(width, height);
}

void Graphic::SetPivot(glm::vec2 pivot) {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->SetPivot(pivot);
}

Rect Graphic::rect() const {
    if (const RectTransform* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr)
        return rt->rect();
    const glm::vec2 s = RectTransform::kDefaultSize;
    const glm::vec2 p = RectTransform::kDefaultPivot;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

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
    const glm::vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    AddQuad(vertices, corners, uvs, ToColor32(color_));
}

void Graphic::AddQuad(std::vector<UIVertex>& vertices, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                      Color32 color) {
    // Copied from one default vertex, then the fields that differ written one
    // by one: rebuilt every frame, a text's quads are most of its work, and
    // whole vertices built on the stack stall on their stores when copied in.
    static const UIVertex kDefault{};
    for (std::size_t i = 0; i < 4; ++i) {
        UIVertex& v = vertices.emplace_back(kDefault);
        v.position.x = corners[i].x;
        v.position.y = corners[i].y;
        v.uv0.x = uvs[i].x;
        v.uv0.y = uvs[i].y;
        v.color = color;
    }
}

void Graphic::Rebuild() {
    dirty_ = false;
    ++rebuildCount_;
    // Built into the spare list, which then changes places with the shown
    // one: after the first rebuilds neither allocates.
    std::vector<UIVertex>& built = spare_;
    built.clear();
    try {
        OnPopulateMesh(built);
    } catch (...) {
        LogCurrentException(DisplayTypeName(typeid(*this)) + ".OnPopulateMesh");
    }
    // A failing effect is reported and skipped; the others still apply, as a
    // broken tint should not blank the whole element.
    std::vector<BaseMeshEffect*>& effects = Effects();
    gameObject()->GetComponents(effects);
    for (BaseMeshEffect* effect : effects) {
        if (!effect->enabled()) continue;
        try {
            effect->ModifyMesh(built);
        } catch (...) {
            LogCurrentException(DisplayTypeName(typeid(*effect)) + ".ModifyMesh");
        }
    }
    vertices_.swap(built);
}

void Graphic::RebuildDirtyGraphics() {
    // Marks made while rebuilding (an effect touching another graphic) wait for
    // the next frame, so a graphic that dirties itself cannot loop forever.
    std::vector<Graphic*>& batch = Batch();
    batch.swap(Queue());
    for (Graphic* g : batch) g->queued_ = false;
    for (Graphic* g : batch) {
        if (!g->dirty_ || !g->IsAlive() || !g->gameObject() || !g->isActiveAndEnabled()) continue;
        g->Rebuild();
    }
    batch.clear();
}

}  // namespace engine
