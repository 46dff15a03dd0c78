#pragma once
// Where a player would touch a UI object: the centre of its graphic's
// rectangle on the canvas (its rect transform's when it has no graphic). An
// object in space (a collider and no rect of its own) is touched where the
// main camera shows its collider's centre.

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace engine {

inline glm::vec2 CanvasCentreOf(const GameObject* object) {
    const glm::vec2 pivot = RectTransform::WorldPivotOf(object);
    if (const auto* g = object->GetComponent<Graphic>()) return pivot + g->rect().center();
    if (const auto* rt = object->GetComponent<RectTransform>()) return pivot + rt->rect().center();
    if (const auto* collider = object->GetComponent<Collider>())
        if (const Camera* camera = Camera::main())
            return glm::vec2(camera->WorldToScreenPoint(collider->WorldCenter()));
    return pivot;
}

}  // namespace engine
