#pragma once

#include <glm/glm.hpp>

#include "engine/UI/Color.h"

namespace engine {
class Graphic;
class Selectable;
}  // namespace engine

namespace frontend {

// One graphic of the UI pass, where the walk met it.
struct DrawItem {
    engine::Graphic* graphic;
    glm::vec2 pivot;
    const engine::Selectable* control;  // the control it belongs to, if any
    engine::Color tint;                 // of the controls above it
};

}  // namespace frontend
