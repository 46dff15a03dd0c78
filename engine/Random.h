#pragma once
// The game's one random source. Seedable so that a run can be replayed, and
// scriptable so that a test can force the outcome of a particular roll.

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    // Reseeds; queued values stay queued.
    static void InitState(std::uint32_t seed);

    // [min, max); min >= max returns min. The same seed gives the same
    // sequence on every platform.
    static int Range(int min, int max);
    // Both ends inclusive; the arguments may come in either order.
    static float Range(float min, float max);
    // [0, 1], both ends inclusive. Not affected by queued values.
    static float value();

    // The next Range call of that kind returns the queued value (as given,
    // even outside the requested range) instead of drawing; first in, first
    // out, one queue per kind.
    static void QueueInt(int value);
    static void QueueFloat(float value);
    static void ClearQueue();

    // The default seed and empty queues, as on a fresh engine.
    static void Reset();
};

}  // namespace engine
