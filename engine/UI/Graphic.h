#pragma once
// Base of every UI element that draws: its colour, its rectangle and the
// vertex list that is rebuilt from them and handed to the mesh effects.

#include <glm/glm.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/UI/Color.h"
#include "engine/UI/Rect.h"
#include "engine/UI/UIVertex.h"

namespace engine {

class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& color);

    // The rectangle the graphic fills: its object's rect transform, which
    // the setters add when there is none (until then, the defaults).
    float width() const { return size().x; }
    float height() const { return size().y; }
    glm::vec2 size() const;
    glm::vec2 pivot() const;
    void SetSize(float width, float height);
    void SetPivot(glm::vec2 pivot);
    // Local space, pivot at the origin: (x, y) = -pivot * size.
    Rect rect() const;
    // Headless there are no screen pixels to snap to, so it is rect().
    Rect GetPixelAdjustedRect() const { return rect(); }

    // Read by the pointer's raycast: a graphic that is not a target lets
    // clicks through to whatever lies below it.
    bool raycastTarget = true;

    // The mesh is rebuilt at the frame's UI stage, once, however often it was
    // marked in between.
    void SetVerticesDirty();
    void SetAllDirty();
    bool IsDirty() const { return dirty_; }

    // The list built at the last rebuild, effects applied.
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    int rebuildCount() const { return rebuildCount_; }

    // Rebuilds every dirty, active and enabled graphic. Called by the engine at
    // the UI rebuild stage of each frame.
    static void RebuildDirtyGraphics();

    // A graphic shown again rebuilds with whatever changed while hidden; a
    // subclass that overrides this calls it.
    void OnEnable() override;

protected:
    // Fills `vertices` (handed in empty) with this graphic's mesh: by default
    // one quad over the rectangle in the order bottom-left, top-left,
    // top-right, bottom-right, in the graphic's colour.
    virtual void OnPopulateMesh(std::vector<UIVertex>& vertices);

    // Appends one quad with the given corners, corner by corner in the order
    // given, each with its uv.
    static void AddQuad(std::vector<UIVertex>& vertices, const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                        Color32 color);

private:
    void Rebuild();

    Color color_ = Color::white;
    bool dirty_ = false;
    bool queued_ = false;
    std::vector<UIVertex> vertices_;
    std::vector<UIVertex> spare_;  // the list before last, reused by the next rebuild
    int rebuildCount_ = 0;
};

}  // namespace engine
