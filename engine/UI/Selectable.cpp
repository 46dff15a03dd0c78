#include "engine/UI/Selectable.h"

namespace engine {

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }

void Selectable::OnDisable() { pointerDown_ = false; }

}  // namespace engine
