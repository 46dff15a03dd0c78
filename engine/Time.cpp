/*
 * Holds the frame clock: Advance adds a step to the total, and readers see that step until the
 * next call.
 */
#include "engine/Time.h"

namespace engine {
namespace {
double g_time = 0.0;
float g_delta = 0.0f;
int g_frames = 0;
}  // namespace

float Time::time() { return static_cast<float>(g_time); }
float Time::deltaTime() { return g_delta; }
int Time::frameCount() { return g_frames; }
double Time::timeAsDouble() { return g_time; }

void Time::Advance(double dt) {
    g_time += dt;
    g_delta = static_cast<float>(dt);
    // Counts calls, so a step of 0 is still a frame.
    ++g_frames;
}

void Time::Reset() {
    g_time = 0.0;
    g_delta = 0.0f;
    g_frames = 0;
}

}  // namespace engine
