#pragma once
// The order the UI canvas is drawn in: the scene's objects first, then the
// objects kept across scene loads (the start-up services' pop-ups lie over
// every scene); each object before its children, children in order. What is
// drawn last lies on top, so a touch is given to the last graphic under it.
// The event system, the window's painter and its layout check all walk the
// tree through here, so that what is drawn last is what a touch finds first.
//
// A visitor is called as `bool Enter(GameObject* object, glm::vec2 pivot)`,
// `pivot` the object's pivot on the canvas; false leaves the object's
// children out. One that also has `void Leave(GameObject* object)` hears it
// once the object's children are done, for what it lays over them (a
// control's tint). Only live objects switched on are entered; one switched
// off is left out with everything under it.
//
// The walk allocates nothing, so it may run every frame.

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/RectTransform.h"

namespace engine {

template <class Visitor>
void WalkInDrawOrder(GameObject* object, glm::vec2 parentPivot, Visitor& visitor) {
    if (!object->IsAlive() || !object->activeSelf()) return;
    const glm::vec2 pivot = RectTransform::PivotUnder(object, parentPivot);
    if (!visitor.Enter(object, pivot)) return;
    for (GameObject* child : object->children()) WalkInDrawOrder(child, pivot, visitor);
    if constexpr (requires { visitor.Leave(object); }) visitor.Leave(object);
}

// One subtree where it stands on the canvas (a screen drawn into the space).
template <class Visitor>
void WalkSubtreeInDrawOrder(GameObject* root, Visitor& visitor) {
    WalkInDrawOrder(root, RectTransform::WorldPivotOf(root->parent()), visitor);
}

// The whole canvas.
template <class Visitor>
void WalkCanvasInDrawOrder(Visitor& visitor) {
    for (const bool kept : {false, true})
        for (GameObject* g : SceneObjects())
            if (!g->parent() && (g->scene() && g->scene()->kept) == kept) WalkInDrawOrder(g, {0.0f, 0.0f}, visitor);
}

}  // namespace engine
