#pragma once
// Counts the allocations made inside Engine::Step (any stage of a frame), per
// frame, through the counting allocator. Include it in one file of a
// benchmark program only.

#include <atomic>
#include <ctime>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace stepallocations {

inline std::atomic<bool> g_counting{false};
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_allocatingFrames{0};
inline std::atomic<int> g_lastAllocatingFrame{-1};

inline void Record() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    const engine::Engine* e = engine::Engine::Current();
    if (!e || e->stage() == engine::FrameStage::Idle) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const int frame = engine::Time::frameCount();
    if (g_lastAllocatingFrame.exchange(frame, std::memory_order_relaxed) != frame)
        g_allocatingFrames.fetch_add(1, std::memory_order_relaxed);
}

// What the frames stepped while it lived allocated.
class Window {
public:
    Window() {
        g_onAllocation = &Record;
        g_allocations = 0;
        g_allocatingFrames = 0;
        g_lastAllocatingFrame = -1;
        firstFrame_ = engine::Time::frameCount();
        g_counting = true;
    }
    ~Window() {
        g_counting = false;
        g_onAllocation = nullptr;
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    long allocations() const { return g_allocations.load(); }
    long allocatingFrames() const { return g_allocatingFrames.load(); }
    long frames() const { return engine::Time::frameCount() - firstFrame_; }

    void Report(benchmark::State& state) const {
        const long n = frames() > 0 ? frames() : 1;
        state.counters["frames"] = static_cast<double>(frames());
        state.counters["allocations_per_frame"] = static_cast<double>(allocations()) / static_cast<double>(n);
        state.counters["frames_that_allocate"] = static_cast<double>(allocatingFrames());
    }

private:
    int firstFrame_ = 0;
};

// CPU time of this thread: the machine is shared, wall time is noise.
inline double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace stepallocations
