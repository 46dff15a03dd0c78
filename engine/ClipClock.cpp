#include "engine/ClipClock.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void ClipClock::Start(double length, bool loop, double startTime) {
    length_ = std::max(0.0, length);
    loop_ = loop && length_ > 0.0;
    time_ = std::clamp(startTime, 0.0, length_);
    running_ = true;
    ended_ = false;
    fresh_ = true;
}

void ClipClock::Stop() {
    running_ = false;
    ended_ = false;
    fresh_ = false;
    time_ = 0.0;
}

double ClipClock::normalized() const {
    if (length_ <= 0.0) return ended_ ? 1.0 : 0.0;
    return time_ / length_;
}

void ClipClock::Advance(double seconds, const std::vector<ClipEvent>& events,
                        const std::function<bool(const ClipEvent&)>& fire) {
    if (!running_ || ended_ || !(seconds > 0.0)) return;
    const double from = time_;
    const bool inclusive = fresh_;
    double to = from + seconds;
    if (!loop_ && to >= length_) {
        to = length_;
        ended_ = true;
    }
    time_ = to;
    fresh_ = false;

    struct Due {
        double at;
        std::size_t index;
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const double t = events[i].time;
        if (!loop_) {
            if ((inclusive ? t >= from : t > from) && t <= to) due.push_back({t, i});
            continue;
        }
        // Every pass k puts the event at t + k * length on this clock.
        double k = std::ceil((from - t) / length_);
        if (k < 0) k = 0;
        for (double at = t + k * length_; at <= to; at = t + (++k) * length_) {
            if (at < from || (!inclusive && at == from)) continue;
            due.push_back({at, i});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& d : due)
        if (!fire(events[d.index])) return;
}

}  // namespace engine::detail
