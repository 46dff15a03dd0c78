#pragma once
// One vertex of a UI mesh, as mesh effects receive it.

#include <glm/glm.hpp>

#include "engine/UI/Color.h"

namespace engine {

struct UIVertex {
    glm::vec3 position{0.0f};
    // Facing the viewer, as a flat UI quad does.
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec4 uv0{0.0f};
    glm::vec4 uv1{0.0f};
    glm::vec4 uv2{0.0f};
    glm::vec4 uv3{0.0f};

    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace engine
