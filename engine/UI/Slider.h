#pragma once
// A bar that shows a value between two ends. The game only ever sets it (the
// travel progress), so it takes no input of its own.

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Image.h"

namespace engine {

class Slider : public Behaviour {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Filled to the slider's normalised value. May be left unset.
    Ref<Image> fillRect;

    float value() const { return value_; }
    // Clamped to minValue..maxValue; NaN is taken as minValue, so a broken
    // computation shows an empty bar rather than poisoning the fill.
    void SetValue(float value);
    // 0 at minValue, 1 at maxValue; 0 when the two ends meet.
    float normalizedValue() const;

private:
    float value_ = 0.0f;
};

}  // namespace engine
