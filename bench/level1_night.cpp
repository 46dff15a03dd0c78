// One night of the office level, played to a win by the scripted careful
// player, headless on the virtual clock. Targets: the night runs at least
// 2,000 times faster than real time, and the characters' ticks allocate
// nothing once the night is under way.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CountingAllocator.h"

#include "game/level1/CarefulPlayer.h"
#include "Scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"

namespace {

using level1test::CarefulPlayer;
using level1test::GameController;

GameController* EnterTheNight(engine::testing::TestEngine& t) {
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(1234);
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 1"); });
    t.Step();
    t.Step();
    return engine::FindObjectOfType<GameController>();
}

void BM_Level1Night(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        engine::testing::TestEngine t(61.0);
        GameController* game = EnterTheNight(t);
        if (!game) {
            state.SkipWithError("no Level 1 scene");
            return;
        }
        const double began = engine::Time::timeAsDouble();
        const auto wallBegan = std::chrono::steady_clock::now();
        CarefulPlayer careful(t, *game);
        while (careful.Act() && engine::Time::timeAsDouble() - began < 900.0) {
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegan).count();
        gameSeconds += engine::Time::timeAsDouble() - began;
        won = won && game->pc().pTotal() >= 100;
    }
    state.counters["times_faster_than_real_time"] = gameSeconds / wallSeconds;
    state.counters["night_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!won) state.SkipWithError("the scripted night was lost");
}
BENCHMARK(BM_Level1Night)->Unit(benchmark::kMillisecond)->Iterations(3);

// The characters' ticks in the middle of a night, counted for allocations.
void BM_Level1CharacterTicks(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t(61.0);
    GameController* game = EnterTheNight(t);
    if (!game) {
        state.SkipWithError("no Level 1 scene");
        return;
    }
    // Let every character come into play before counting.
    CarefulPlayer careful(t, *game);
    while (careful.Act() && engine::Time::timeAsDouble() < 60.0) {
    }
    if (game->isGameOver()) {
        state.SkipWithError("the night ended before the measurement");
        return;
    }
    // A tick that starts a timed sequence (a door feed change, an attack)
    // allocates that routine's frame; every other tick must allocate nothing.
    CountTickAllocations(state, [game] { game->Update(); });
}
BENCHMARK(BM_Level1CharacterTicks)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
