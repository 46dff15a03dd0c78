#pragma once
// Where a player would touch a UI object: the centre of its graphic's
// rectangle on the canvas (its rect transform's when it has no graphic).

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace engine {

inline glm::vec2 CanvasCentreOf(const GameObject* object) {
    const glm::vec2 pivot = RectTransform::WorldPivotOf(object);
    if (const auto* g = object->GetComponent<Graphic>()) return pivot + g->rect().center();
    if (const auto* rt = object->GetComponent<RectTransform>()) return pivot + rt->rect().center();
    return pivot;
}

}  // namespace engine
