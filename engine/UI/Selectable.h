#pragma once
// Base of the controls the player presses (buttons and the like): whether it
// takes input at all, whether the pointer is over it or down on it, and the
// look the window gives each of those states.

#include <memory>

#include "engine/GameObject.h"
#include "engine/UI/Color.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Sprite.h"

namespace engine {

// A tint per state for what lies on a control (its caption, its icon).
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor = Color::white;
    Color pressedColor = Color::white;
    Color disabledColor = Color::white;
};

// The control's own picture per state; an unset one keeps the image's sprite.
struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    // A control that is not interactable still covers what lies beneath it
    // (its graphic takes the pointer) but does nothing with it.
    bool interactable = true;
    // How each state looks: the window draws the image on the control's own
    // object with `spriteState`'s picture and tints the graphics below it
    // with `colors`. Both leave the graphics' own colours and sprites alone.
    ColorBlock colors;
    SpriteState spriteState;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Pressed and not yet released, wherever the pointer has gone since.
    bool isPointerDown() const { return pointerDown_; }
    // The pointer is over the control (a finger on it counts).
    bool isHighlighted() const { return pointerInside_; }
    // Disabled before all else; pressed while held with the pointer still
    // over it (dragged off, a release would not click, so it looks normal).
    SelectionState currentSelectionState() const;
    const Color& CurrentTint() const;
    // The picture for the current state, or `normal` when the state has none.
    std::shared_ptr<const Sprite> CurrentSprite(const std::shared_ptr<const Sprite>& normal) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    // A control switched off while pressed or hovered never hears the
    // release or the exit.
    void OnDisable() override;

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
