#include "engine/FrameClock.h"

#include <algorithm>

namespace engine {

double FrameClock::Tick(double now) {
    // A steady clock never goes back; a step below zero would run timers
    // backwards, so it counts as none.
    const double step = std::clamp(now - last_, 0.0, kMaximumStep);
    last_ = std::max(last_, now);
    return step;
}

}  // namespace engine
