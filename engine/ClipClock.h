#pragma once
// The clock shared by the animator's states and the clip player's clips: time
// through one clip, its end or its loops, and the animation events it passes.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {

struct ClipEvent {
    float time;  // seconds into the clip
    std::string operation;
    // The string the event hands its operation; only for operations that take one.
    std::optional<std::string> argument;
};

class ClipClock {
public:
    // `startTime` in seconds, within 0..length. A clip of length 0 never loops:
    // it ends on its first advance.
    void Start(double length, bool loop, double startTime);
    void Stop();

    // Moves on by `seconds` (ignored unless positive) and hands `fire` every
    // event passed, in the order of their times (events at one time in the
    // order they were added). An event fires when the clock moves onto or past
    // its time, once per pass: the first advance after Start includes the
    // start time itself, so an event at the start fires then. When `fire`
    // returns false the rest are dropped: the owner was replayed or destroyed.
    // `fire` gets copies, as an event may add clips or events while it runs.
    template <class Fire>
    void Advance(double seconds, const std::vector<ClipEvent>& events, Fire&& fire) {
        // Taken while they fire, so that an advance from inside one cannot
        // overwrite them; given back after, storage and all.
        std::vector<ClipEvent> passed = std::move(passed_);
        const std::size_t count = Pass(seconds, events, passed);
        for (std::size_t i = 0; i < count; ++i)
            if (!fire(std::as_const(passed[i]))) break;
        passed_ = std::move(passed);
    }

    bool running() const { return running_; }
    // Running and not past the end of a clip that does not loop.
    bool playing() const { return running_ && !ended_; }
    // Seconds since the start of the clip's first pass (looping clips keep
    // counting; other clips stop at their end).
    double elapsed() const { return time_; }
    double length() const { return length_; }
    bool loops() const { return loop_; }
    // Passes made: 1 at the end of a clip that does not loop; for a looping
    // one it keeps growing (1.5 is half-way through the second pass).
    double normalized() const;

private:
    struct Due {
        double at;
        std::size_t index;
    };
    // Moves the clock and copies the events passed, in firing order, to the
    // front of `passed` (which only grows, so its strings keep their storage);
    // returns how many.
    std::size_t Pass(double seconds, const std::vector<ClipEvent>& events, std::vector<ClipEvent>& passed);

    std::vector<Due> due_;
    std::vector<ClipEvent> passed_;
    double length_ = 0.0;
    double time_ = 0.0;
    bool loop_ = false;
    bool running_ = false;
    bool ended_ = false;
    bool fresh_ = false;  // no advance yet since Start
};

}  // namespace engine::detail
