// One crawl of the vent level, played to a win by the scripted careful
// player, headless on the virtual clock. Targets: the crawl runs at least
// 2,000 times faster than real time, and the characters' ticks allocate
// nothing once the crawl is under way.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "CountingAllocator.h"

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "game/level2/CarefulCrawler.h"

namespace {

using level2test::CarefulCrawler;
using level2test::GameController;

GameController* EnterTheVent(engine::testing::TestEngine& t) {
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(1234);
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 2"); });
    t.Step();
    t.Step();
    return engine::FindObjectOfType<GameController>();
}

void BM_Level2Crawl(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        engine::testing::TestEngine t(61.0);
        GameController* game = EnterTheVent(t);
        if (!game) {
            state.SkipWithError("no Level 2 scene");
            return;
        }
        const double began = engine::Time::timeAsDouble();
        const auto wallBegan = std::chrono::steady_clock::now();
        const std::clock_t cpuBegan = std::clock();
        CarefulCrawler careful(t, *game);
        while (careful.Act() && engine::Time::timeAsDouble() - began < 900.0) {}
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegan).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
        gameSeconds += engine::Time::timeAsDouble() - began;
        won = won && game->timeTraveled() >= game->timeToTravel();
    }
    state.counters["times_faster_than_real_time"] = gameSeconds / wallSeconds;
    // The same on the processor's own time, which other programs sharing the
    // machine do not inflate.
    state.counters["times_faster_on_cpu_time"] = gameSeconds / cpuSeconds;
    state.counters["crawl_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!won) state.SkipWithError("the scripted crawl was lost");
}
BENCHMARK(BM_Level2Crawl)->Unit(benchmark::kMillisecond)->Iterations(3);

// The controller's frame (vent, both characters, the win test) in the middle
// of a crawl, counted for allocations.
void BM_Level2CharacterTicks(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t(61.0);
    GameController* game = EnterTheVent(t);
    if (!game) {
        state.SkipWithError("no Level 2 scene");
        return;
    }
    // Both characters come into play before counting.
    CarefulCrawler careful(t, *game);
    while (careful.Act() && engine::Time::timeAsDouble() < 60.0) {}
    if (game->isGameOver()) {
        state.SkipWithError("the crawl ended before the measurement");
        return;
    }
    // A tick that starts a timed sequence (an attack) would allocate that
    // routine's frame; every other tick must allocate nothing.
    CountTickAllocations(state, [game] { game->Update(); });
    // Each tick takes a whole frame's time; the count means something only
    // while nobody has attacked meanwhile.
    if (game->isGameOver()) state.SkipWithError("the crawl ended during the measurement");
}
// Five seconds of the crawl at 61 frames a second.
BENCHMARK(BM_Level2CharacterTicks)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
