// The engine's own cost of one frame, per component: components updating,
// each with a routine waiting or without one, from a hundred to a hundred
// thousand. Targets: under 1 µs per component (with its routine), and a cost
// per component that stays flat (within two times) from 100 to 10,000.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

struct Ticker : engine::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
    engine::Routine Wait() {
        // Long enough never to end inside the benchmark: the cost measured is
        // that of checking a wait, frame after frame.
        co_await engine::WaitForSeconds(1e9f);
    }
};

void BM_FrameStep(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool routines = state.range(1) != 0;
    engine::Debug::SetEchoToStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / "gloamwick-bench";
    {
        engine::Engine e({dir});
        for (int i = 0; i < count; ++i) {
            auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
            if (routines) t->StartCoroutine(t->Wait());
        }
        e.Step(1.0 / 61);
        for (auto _ : state) e.Step(1.0 / 61);
        state.counters["ns_per_component"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameStep)
    ->ArgNames({"components", "routines"})
    ->ArgsProduct({{100, 1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
