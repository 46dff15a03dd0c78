/*
 * Maps the pointer's x across the control's rectangle to a value and mirrors that value in the
 * fill image. Presses, per-frame drags, range changes and both setters end in Set, which clamps,
 * stores, refreshes the fill and only then notifies, so listeners find the new value already in
 * place.
 */
#include "engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/UI/RectTransform.h"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) return;
    min_ = minValue;
    max_ = std::max(minValue, maxValue);
    Set(value_, false);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    float next = std::clamp(value, min_, max_);
    // With a range of 0.5 to 2.5, a value of 2.5 rounds to 3 and is brought back to 2, the largest
    // whole number inside.
    if (wholeNumbers) next = std::clamp(std::round(next), std::ceil(min_), std::max(std::ceil(min_), std::floor(max_)));
    const bool changed = next != value_;
    value_ = next;
    ShowFill();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isPointerDown()) FollowPointer(data.position);
}

void Slider::Update() {
    if (isPointerDown() && IsInteractable()) FollowPointer(Input::pointerPosition());
}

void Slider::Start() { ShowFill(); }

void Slider::FollowPointer(glm::vec2 at) {
    const Rect area = RectTransform::Of(gameObject())->WorldRect();
    if (area.width <= 0.0f) return;
    // On a range of 10 to 20, with a rectangle starting at x 100 and 200 wide, a pointer at 150
    // gives t 0.25 and the value 12.5.
    const float t = std::clamp((at.x - area.x) / area.width, 0.0f, 1.0f);
    SetValue(min_ + t * (max_ - min_));
}

void Slider::ShowFill() {
    if (Image* fill = fillImage.get()) fill->SetFillAmount(normalizedValue());
}

}  // namespace engine
