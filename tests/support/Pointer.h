#pragma once
// engine::testing: the player's finger. These move the real pointer through
// engine::Input and step the engine, so a touch goes through the event system
// like any other: a hidden, covered or non-interactable control refuses it.
//
// An object is aimed at the centre of its graphic's rectangle on the canvas
// (its rect transform's when it has no graphic). Objects given by name are
// looked up among all live objects, hidden ones included, so that a test can
// aim at a control that should refuse the touch.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiQueries.h"
#include "support/TestEngine.h"

namespace engine::testing {

inline GameObject* FindAnyObject(const std::string& name) {
    for (GameObject* g : SceneObjects())
        if (g->IsAlive() && g->name() == name) return g;
    return nullptr;
}

// Null, with a test failure, when the object is missing.
inline GameObject* Target(GameObject* object) {
    if (!object || !object->IsAlive()) ADD_FAILURE() << "pointer aimed at a missing or destroyed object";
    return object && object->IsAlive() ? object : nullptr;
}
inline GameObject* Target(const std::string& name) {
    GameObject* found = FindAnyObject(name);
    if (!found) ADD_FAILURE() << "pointer aimed at \"" << name << "\", which does not exist";
    return found;
}

inline glm::vec2 CentreOf(GameObject* object) { return CanvasCentreOf(object); }

// One frame with the pointer going down at a point.
inline void PressAt(TestEngine& t, glm::vec2 at) {
    Input::FeedPointer(at.x, at.y, true);
    t.Step();
}
// One frame with the pointer going up at a point.
inline void ReleaseAt(TestEngine& t, glm::vec2 at) {
    Input::FeedPointer(at.x, at.y, false);
    t.Step();
}
// One frame with the pointer going up where it is.
inline void Release(TestEngine& t) { ReleaseAt(t, Input::pointerPosition()); }

// Moves the pointer without changing its button; takes effect next frame.
inline void MoveTo(TestEngine& t, glm::vec2 at) {
    Input::FeedPointer(at.x, at.y, Input::GetPointerHeld());
    t.Step();
}

template <class Aim>
void Press(TestEngine& t, const Aim& object) {
    if (GameObject* g = Target(object)) PressAt(t, CentreOf(g));
}

// Up over the object's centre, wherever the press was.
template <class Aim>
void Release(TestEngine& t, const Aim& object) {
    if (GameObject* g = Target(object)) ReleaseAt(t, CentreOf(g));
}

// Down on the object's centre for one frame, then up there for one frame.
template <class Aim>
void Click(TestEngine& t, const Aim& object) {
    GameObject* g = Target(object);
    if (!g) return;
    const glm::vec2 at = CentreOf(g);
    PressAt(t, at);
    ReleaseAt(t, at);
}

// Down on the object's centre for `seconds` of virtual time, counted from the
// start of the press frame (so at 32 frames a second, 2 s is 64 frames held),
// then up there in one more frame.
template <class Aim>
void HoldFor(TestEngine& t, const Aim& object, double seconds) {
    GameObject* g = Target(object);
    if (!g) return;
    const glm::vec2 at = CentreOf(g);
    const double began = Time::timeAsDouble();
    PressAt(t, at);
    while (Time::timeAsDouble() - began + 1e-9 < seconds) t.Step();
    ReleaseAt(t, at);
}

// A click on the dropdown opens its list, a click on the option picks it, as
// a finger would (two frames each).
template <class Aim>
void Choose(TestEngine& t, const Aim& dropdownObject, int index) {
    GameObject* g = Target(dropdownObject);
    if (!g) return;
    Click(t, g);
    auto* dropdown = g->GetComponent<Dropdown>();
    if (!dropdown || !dropdown->IsExpanded()) {
        ADD_FAILURE() << "the list of \"" << g->name() << "\" did not open";
        return;
    }
    GameObject* item = dropdown->ItemObject(index);
    if (!item) {
        ADD_FAILURE() << "\"" << g->name() << "\" has no option " << index;
        return;
    }
    Click(t, item);
}

}  // namespace engine::testing
