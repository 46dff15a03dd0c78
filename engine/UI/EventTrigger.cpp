/*
 * Forwards pointer presses and releases to scene events, dropping the pointer data.
 */
#include "engine/UI/EventTrigger.h"

namespace engine {

void EventTrigger::OnPointerDown(const PointerEventData&) { onPointerDown.Invoke(); }

void EventTrigger::OnPointerUp(const PointerEventData&) { onPointerUp.Invoke(); }

}  // namespace engine
