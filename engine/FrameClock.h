#pragma once
// The steps a real clock gives the frame loop. A frame advances by the time
// since the last one, but by no more than kMaximumStep: after a stall of the
// process (a suspended laptop, a debugger, a busy machine) the game slows
// down for a frame instead of playing the whole stall out in one step. Time
// spent paused (the window minimised) is not owed when the clock resumes.
//
// A virtual clock (headless runs, --fps, the tests) steps by its fixed frame
// and needs none of this.

namespace engine {

class FrameClock {
public:
    // A third of a second: the usual bound of phone engines.
    static constexpr double kMaximumStep = 1.0 / 3.0;

    // `now`: seconds on a steady clock, the same one every call reads.
    explicit FrameClock(double now) : last_(now) {}

    // The step of the frame that starts at `now`.
    double Tick(double now);
    // The first frame after a pause steps from `now`, not from before it.
    void Resume(double now) { last_ = now; }
    // When the last frame started (or the clock resumed).
    double last() const { return last_; }

private:
    double last_;
};

}  // namespace engine
