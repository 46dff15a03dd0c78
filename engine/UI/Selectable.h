#pragma once
// Base of the controls the player presses (buttons and the like): whether it
// takes input at all, and whether the pointer is down on it.

#include "engine/GameObject.h"
#include "engine/UI/PointerEvents.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // A control that is not interactable still covers what lies beneath it
    // (its graphic takes the pointer) but does nothing with it.
    bool interactable = true;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Pressed and not yet released, wherever the pointer has gone since.
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    // A control switched off while pressed never hears the release.
    void OnDisable() override;

private:
    bool pointerDown_ = false;
};

}  // namespace engine
