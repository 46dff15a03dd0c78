#pragma once
// An on-off control: a click flips it, and its check mark shows only while it
// is on.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/ValueEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The check mark: enabled only while the toggle is on, so it neither
    // draws nor takes the pointer when off. Must not be a graphic the toggle
    // itself needs for clicks. May be left unset.
    Ref<Graphic> graphic;
    // Raised with the new state; scene builders bind an operation taking it.
    ValueEvent<bool> onValueChanged{"Toggle.onValueChanged"};

    bool isOn() const { return isOn_; }
    // Only an actual change raises onValueChanged, before this returns.
    void SetIsOn(bool value);
    // The same without raising the event: for code that shows a stored
    // setting and must not have it written back.
    void SetIsOnWithoutNotify(bool value);

    // Flips the toggle while it is interactable, enabled and active.
    void OnPointerClick(const PointerEventData& data) override;

    void Start() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
};

}  // namespace engine
