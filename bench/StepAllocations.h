#pragma once
// Counts allocations by replacing the global allocator: those made inside
// Engine::Step (any stage of a frame, per frame), or all of them. Include it in
// one file of a benchmark program only.

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace stepallocations {

enum class Scope { Step, Anywhere };

inline std::atomic<bool> g_counting{false};
inline std::atomic<bool> g_anywhere{false};
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_allocatingFrames{0};
inline std::atomic<int> g_lastAllocatingFrame{-1};

inline void Record() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    if (!g_anywhere.load(std::memory_order_relaxed)) {
        const engine::Engine* e = engine::Engine::Current();
        if (!e || e->stage() == engine::FrameStage::Idle) return;
    }
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const int frame = engine::Time::frameCount();
    if (g_lastAllocatingFrame.exchange(frame, std::memory_order_relaxed) != frame)
        g_allocatingFrames.fetch_add(1, std::memory_order_relaxed);
}

// What was allocated while it lived: in the frames stepped, or anywhere.
class Window {
public:
    explicit Window(Scope scope = Scope::Step) {
        g_anywhere = scope == Scope::Anywhere;
        g_allocations = 0;
        g_allocatingFrames = 0;
        g_lastAllocatingFrame = -1;
        firstFrame_ = engine::Time::frameCount();
        g_counting = true;
    }
    ~Window() { g_counting = false; }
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

// g++ cannot see that this new and delete are a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    stepallocations::Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    stepallocations::Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
