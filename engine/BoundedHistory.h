#pragma once
// What a presentation object was asked to do, newest last, for tests and a
// front end to read. A running game sets volumes and plays clips for hours,
// so only the most recent entries are kept: a record that exists to be
// looked at must not grow with the length of a session.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t Capacity = 1024>
class BoundedHistory {
    static_assert(Capacity >= 2, "a history keeps at least two entries");

public:
    static constexpr std::size_t capacity = Capacity;

    // When full, the older half goes at once, so a push costs constant time
    // on average and the entries stay one contiguous, oldest-first vector.
    void push_back(T entry) {
        if (entries_.size() >= Capacity)
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(Capacity / 2));
        entries_.push_back(std::move(entry));
    }
    void clear() { entries_.clear(); }
    const std::vector<T>& entries() const { return entries_; }

private:
    std::vector<T> entries_;
};

}  // namespace engine
