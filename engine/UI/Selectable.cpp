/*
 * Turns pointer events into two flags, held down and pointer inside, and derives the control's
 * state from them whenever it is asked. The tint and picture lookups both go through that one
 * derivation, so they agree with each other. The derived state is not stored, so a change of
 * interactable shows at the next query.
 */
#include "engine/UI/Selectable.h"

namespace engine {

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

const Color& Selectable::CurrentTint() const {
    switch (currentSelectionState()) {
        case SelectionState::Highlighted: return colors.highlightedColor;
        case SelectionState::Pressed: return colors.pressedColor;
        case SelectionState::Disabled: return colors.disabledColor;
        case SelectionState::Normal: break;
    }
    return colors.normalColor;
}

std::shared_ptr<const Sprite> Selectable::CurrentSprite(const std::shared_ptr<const Sprite>& normal) const {
    const std::shared_ptr<const Sprite>* swapped = nullptr;
    switch (currentSelectionState()) {
        case SelectionState::Highlighted: swapped = &spriteState.highlightedSprite; break;
        case SelectionState::Pressed: swapped = &spriteState.pressedSprite; break;
        case SelectionState::Disabled: swapped = &spriteState.disabledSprite; break;
        case SelectionState::Normal: break;
    }
    return swapped && *swapped ? *swapped : normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // Only an interactable control takes the press, so a derived class can test isPointerDown()
    // after calling this.
    if (IsInteractable()) pointerDown_ = true;
}

// Cleared without asking IsInteractable(), so a control locked during a press does not stay held.
void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }

// Tracked even while not interactable, so a control unlocked under the pointer is highlighted at
// once.
void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }

void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
}

}  // namespace engine
