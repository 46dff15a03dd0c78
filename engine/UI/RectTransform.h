#pragma once
// Where a UI element sits on the canvas and how big it is. The one place
// that holds a UI object's size and pivot: a Graphic on the same object reads
// them from here.
//
// Positions are canvas coordinates (1920 by 1080, origin bottom-left). The
// anchored position is where the rectangle's pivot lies, as an offset from the
// pivot of the nearest ancestor that has a rect transform, or from the canvas
// origin for a top-level one. There are no anchors that stretch or scale: a
// parent's size never changes its children.

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/UI/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    static constexpr glm::vec2 kDefaultSize{100.0f, 100.0f};
    static constexpr glm::vec2 kDefaultPivot{0.5f, 0.5f};

    // The object's rect transform, added when it has none.
    static RectTransform* Of(GameObject* object);

    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }

    glm::vec2 size() const { return size_; }
    // A negative or non-finite extent makes an empty rectangle (0 there).
    void SetSize(glm::vec2 size);
    void SetSize(float width, float height) { SetSize(glm::vec2{width, height}); }

    // (0, 0) is the bottom-left corner, (1, 1) the top-right one.
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);

    // Pivot at the origin: (x, y) = -pivot * size.
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // The pivot on the canvas: this offset plus those of the ancestors.
    glm::vec2 WorldPivot() const;
    Rect WorldRect() const;
    // Left and bottom edges inside, right and top outside, so that two
    // rectangles side by side never both claim a point; an empty rectangle
    // contains nothing.
    bool Contains(glm::vec2 canvasPoint) const;

    // The canvas position of an object's pivot, whether or not it has a rect
    // transform of its own (one without adds nothing to its parent's).
    // Null gives the canvas origin.
    static glm::vec2 WorldPivotOf(const GameObject* object);
    // An object's pivot given its parent's, as the drawing order walks down.
    static glm::vec2 PivotUnder(const GameObject* object, glm::vec2 parentPivot);
    static bool RectContains(const Rect& rect, glm::vec2 point);

private:
    void MeshChanged();

    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 size_ = kDefaultSize;
    glm::vec2 pivot_ = kDefaultPivot;
};

}  // namespace engine
