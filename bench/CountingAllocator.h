#pragma once
// Counting replacement of the global allocator, for the benchmarks that
// check that a frame allocates nothing. Include it in one file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};
// Also told of every allocation while set (bench/StepAllocations.h).
inline std::atomic<void (*)()> g_onAllocation{nullptr};

// g++ cannot see that this new and delete are a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (auto hook = g_onAllocation.load(std::memory_order_relaxed)) hook();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#include <benchmark/benchmark.h>

// Runs `tick` once per benchmark iteration and reports how much it allocated:
// on average, and in how many of the ticks at all.
template <class Tick>
void CountTickAllocations(benchmark::State& state, Tick tick) {
    long allocations = 0;
    long ticks = 0;
    long allocatingTicks = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        tick();
        const long made = g_allocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingTicks += made > 0;
        ++ticks;
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
    state.counters["ticks_that_allocate"] = static_cast<double>(allocatingTicks);
}
