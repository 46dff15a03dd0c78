#pragma once
// Frame time as the game reads it: single precision, as its timers rely on.

namespace engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static int frameCount();

    // Engine side: the clock is kept in double so that long runs do not drift;
    // the game only ever sees the float view.
    static double timeAsDouble();
    static void Advance(double dt);
    static void Reset();
};

}  // namespace engine
