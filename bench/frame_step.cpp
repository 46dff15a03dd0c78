// The engine's own cost of one frame: 1,000 components updating and 1,000
// routines waiting. Target: under 1 µs per component and per waiting routine.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Engine.h"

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
    engine::Debug::SetEchoToStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / "gloamwick-bench";
    {
        engine::Engine e({dir});
        for (int i = 0; i < count; ++i) {
            auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
            t->StartCoroutine(t->Wait());
        }
        e.Step(1.0 / 61);
        for (auto _ : state) e.Step(1.0 / 61);
        state.counters["ns_per_component_and_routine"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
