#pragma once
// Arranges the active children of its object in rows of cells, left to right
// and top to bottom from the top-left corner of the object's rectangle, in
// child order. Children made at run time (a list's rows, a page's dots) are
// placed without their code knowing the layout. It arranges once per frame,
// after every Update, before the UI is rebuilt and drawn.

#include <glm/glm.hpp>

#include "engine/GameObject.h"

namespace engine {

class GridLayoutGroup : public Behaviour {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    // Cells per row; 0 or less puts every child on one row.
    int columns = 0;

    // Puts every active child's pivot at the centre of its cell.
    void Arrange();
    void LateUpdate() override;
};

}  // namespace engine
