/*
 * Advances time through one clip and collects the events it crosses. Start sets up the state that
 * Pass then moves, and Pass fills a reused list of due events, sorts it by time and copies the
 * events out for the caller to fire. A looping clock is never wrapped back, so event times are
 * shifted by whole loops instead.
 */
#include "engine/ClipClock.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void ClipClock::Start(double length, bool loop, double startTime) {
    // With 0.0 as the first argument, a NaN length also becomes 0.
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

std::size_t ClipClock::Pass(double seconds, const std::vector<ClipEvent>& events, std::vector<ClipEvent>& passed) {
    if (!running_ || ended_ || !(seconds > 0.0)) return 0;
    const double from = time_;
    const bool inclusive = fresh_;
    double to = from + seconds;
    if (!loop_ && to >= length_) {
        to = length_;
        ended_ = true;
    }
    time_ = to;
    fresh_ = false;

    std::vector<Due>& due = due_;
    due.clear();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const double t = events[i].time;
        if (!loop_) {
            if ((inclusive ? t >= from : t > from) && t <= to) due.push_back({t, i});
            continue;
        }
        // Every pass k puts the event at t + k * length on this clock.
        double k = std::ceil((from - t) / length_);
        // For length 2, an event at 0.5 and a step from 3 to 5, k is ceil(1.25) = 2, so the event
        // is due at 4.5; the next, at 6.5, is left for later.
        if (k < 0) k = 0;
        for (double at = t + k * length_; at <= to; at = t + (++k) * length_) {
            if (at < from || (!inclusive && at == from)) continue;
            due.push_back({at, i});
        }
    }
    if (due.empty()) return 0;
    const auto earlier = [](const Due& a, const Due& b) { return a.at < b.at; };
    // A pass holds a handful of events: sorted in place, without the scratch
    // buffer std::stable_sort allocates, unless a long step passed many loops.
    if (due.size() > 32) {
        std::stable_sort(due.begin(), due.end(), earlier);
    } else {
        // Only strictly earlier entries move forward, so events at equal times keep their order.
        for (std::size_t i = 1; i < due.size(); ++i)
            for (std::size_t j = i; j > 0 && earlier(due[j], due[j - 1]); --j) std::swap(due[j], due[j - 1]);
    }
    if (passed.size() < due.size()) passed.resize(due.size());
    for (std::size_t i = 0; i < due.size(); ++i) passed[i] = events[due[i].index];
    return due.size();
}

}  // namespace engine::detail
