#pragma once
// Press and release of any UI object, for scene bindings that need the two
// halves of a touch rather than a click (hold-to-act controls).

#include "engine/GameObject.h"
#include "engine/SceneEvent.h"
#include "engine/UI/PointerEvents.h"

namespace engine {

class EventTrigger : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    SceneEvent onPointerDown;
    // Raised on the object that took the press, even when the pointer was
    // released somewhere else.
    SceneEvent onPointerUp;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
};

}  // namespace engine
