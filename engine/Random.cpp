#include "engine/Random.h"

#include <cmath>
#include <deque>
#include <limits>
#include <random>

namespace engine {
namespace {

struct RandomState {
    std::mt19937 generator{Random::kDefaultSeed};
    std::deque<int> ints;
    std::deque<float> floats;
};

RandomState& State() {
    static RandomState state;
    return state;
}

// A [0, 1] fraction from one 32-bit draw. Computed in double so that the top
// draw maps to exactly 1.
double UnitInclusive() {
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    return static_cast<double>(State().generator()) / kMax;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { State().generator.seed(seed); }

int Random::Range(int min, int max) {
    RandomState& state = State();
    if (!state.ints.empty()) {
        const int queued = state.ints.front();
        state.ints.pop_front();
        return queued;
    }
    if (min >= max) return min;
    // Own rejection sampling instead of std::uniform_int_distribution, whose
    // output differs between standard libraries and would break replays.
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Draws below this bias the low results; throw them away.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = state.generator();
    while (draw < threshold) draw = state.generator();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    RandomState& state = State();
    if (!state.floats.empty()) {
        const float queued = state.floats.front();
        state.floats.pop_front();
        return queued;
    }
    // Equal bounds, NaN or infinite bounds: nothing meaningful to draw from.
    if (!(min < max || min > max) || !std::isfinite(min) || !std::isfinite(max)) return min;
    const double lo = static_cast<double>(min);
    const double hi = static_cast<double>(max);
    const double drawn = lo + (hi - lo) * UnitInclusive();
    // Rounding to float cannot step past a float bound, but the clamp keeps
    // that promise explicit.
    const float result = static_cast<float>(drawn);
    const float low = std::fmin(min, max);
    const float high = std::fmax(min, max);
    return result < low ? low : (result > high ? high : result);
}

float Random::value() { return static_cast<float>(UnitInclusive()); }

void Random::QueueInt(int value) { State().ints.push_back(value); }
void Random::QueueFloat(float value) { State().floats.push_back(value); }

void Random::ClearQueue() {
    State().ints.clear();
    State().floats.clear();
}

void Random::Reset() {
    InitState(kDefaultSeed);
    ClearQueue();
}

}  // namespace engine
