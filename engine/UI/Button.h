#pragma once
// A control that does something when clicked: pressed and released over it.

#include "engine/SceneEvent.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised only while the button is interactable, enabled and active.
    SceneEvent onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
