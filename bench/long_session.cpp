// Ten hours of the office level, headless, with a retry every 100 s of game
// time: the heap after the tenth hour is compared with the heap after the
// first. Records kept for tests and the front end (played sounds, mixer
// changes) must not grow with a session's length; the figure to watch is
// heap_growth_kb, which should stay within a few hundred KB.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace {

double HeapKb() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

void BM_TenHoursOfRetries(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    constexpr double kHour = 3600.0;
    constexpr double kRetryEvery = 100.0;
    for (auto _ : state) {
        engine::testing::TestEngine t(31.0);
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 1"); });
        double heapAfterFirstHour = 0.0;
        int retries = 0;
        for (int slice = 1; slice <= static_cast<int>(10 * kHour / kRetryEvery); ++slice) {
            t.RunSeconds(kRetryEvery);
            if (engine::GameObject::Find("Retry")) {
                engine::testing::Click(t, "Retry");
                ++retries;
            }
            if (slice == static_cast<int>(kHour / kRetryEvery)) heapAfterFirstHour = HeapKb();
        }
        const double growth = HeapKb() - heapAfterFirstHour;
        state.counters["heap_after_first_hour_kb"] = heapAfterFirstHour;
        state.counters["heap_growth_kb"] = growth;
        state.counters["retries"] = retries;
        state.counters["game_hours"] = (engine::Time::timeAsDouble()) / kHour;
        if (retries == 0) state.SkipWithError("the night never reached its game-over screen");
    }
}
BENCHMARK(BM_TenHoursOfRetries)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
