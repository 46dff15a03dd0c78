#include "engine/UI/Toggle.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/Debug.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    const bool changed = value != isOn_;
    isOn_ = value;
    ShowGraphic();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Start() {
    // The builder may have set the state before it set the check mark.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

}  // namespace engine
