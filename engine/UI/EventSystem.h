#pragma once
// Turns the pointer into UI events, as the phone's event system did.
//
// Each frame, in its Update (input is sampled before any Update), the event
// system looks at the pointer: on a press it finds the topmost graphic under
// it and gives the press to that object or its nearest ancestor that answers
// presses; on a release it tells the pressed object, and when the pointer is
// over the same object again, clicks it.
//
// Topmost is the graphic drawn last: objects are drawn in hierarchy order
// (top-level objects in creation order, those kept across scene loads after
// all the others, each before its children, children in their order), so a
// later one covers an earlier one. Only graphics that are
// raycast targets, enabled and on active objects take the pointer; one that
// has nothing answering beneath it (a full-screen blocker) still swallows it.
// Behind every such graphic lies space: where no graphic takes the pointer,
// the collider the main camera sees under it does (Physics::
// RaycastFromMainCamera), so a button or trigger on an object in space
// answers a finger on it.
//
// Scene builders create the event system first in their scene: components
// update in creation order, so the controls' handlers then run before every
// other Update of the frame and the scene reacts in the very frame of the
// touch. One created later is warned about when its scene is built.
//
// Before a press or a release, and whenever the pointer has moved, the event
// system also finds the nearest object under the pointer that answers enter
// and exit; when that object changes, the old one hears the exit and the new
// one the enter. A hovering mouse and a finger both move the pointer, so a
// control under either is highlighted. Where the pointer rests, what lies
// under it is looked up again only once the hovered object is switched off,
// so a still pointer costs no walk of the UI every frame.
//
// With no event system, or only disabled ones, nothing receives UI input.
// With several, the first active and enabled one works and the others wait.

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/PointerEvents.h"

namespace engine {

class Graphic;

class EventSystem : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    // The event system that handles the pointer now, or null.
    static EventSystem* current();

    // The topmost graphic under a canvas point that can take the pointer.
    static Graphic* Raycast(glm::vec2 canvasPoint);
    // What takes the pointer at a canvas point: the topmost graphic's object,
    // else the object of the collider under it in space, else null.
    static GameObject* ObjectUnder(glm::vec2 canvasPoint);

    // The object holding the press now (empty when none).
    GameObject* pressedObject() const { return pressed_.get(); }
    // The object the pointer is over now, as enter and exit were told.
    GameObject* hoveredObject() const { return hovered_.get(); }

    void Awake() override;
    void Update() override;
    // A press held when the event system stops would never be released, so
    // its object is told of the release there and then (no click).
    void OnDisable() override;

private:
    void Press(glm::vec2 at);
    void Release(glm::vec2 at);
    void ReleaseHidden();
    void Hover(glm::vec2 at);
    void LeaveHovered();

    Ref<GameObject> pressed_;
    Ref<GameObject> hovered_;
    bool hovering_ = false;  // hovered_ was set and not yet left
    glm::vec2 hoveredAt_{0.0f, 0.0f};
    Ref<GameObject> clickTarget_;
    PointerEventData data_;
};

}  // namespace engine
