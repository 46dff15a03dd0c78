#pragma once
// A value between a minimum and a maximum, set by where the pointer presses
// and drags along the control's width (left is the minimum). Its fill image,
// when set, shows the value as its fill amount.

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/ValueEvent.h"

namespace engine {

class Slider : public Selectable {
public:
    Ref<Image> fillImage;
    // Raised with the new value; scene builders bind an operation taking it.
    ValueEvent<float> onValueChanged{"Slider.onValueChanged"};

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A maximum below the minimum is taken as equal to it; the value is
    // clamped into the new range, silently.
    void SetRange(float minValue, float maxValue);
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); only an actual change raises
    // onValueChanged, before this returns. Not-a-number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& data) override;
    // While pressed the value follows the pointer.
    void Update() override;
    void Start() override;

private:
    void Set(float value, bool notify);
    void FollowPointer(glm::vec2 at);
    void ShowFill();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
