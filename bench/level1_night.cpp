// One night of the office level, played to a win by the scripted careful
// player, headless on the virtual clock. Targets: the night runs at least
// 20,000 times faster than real time (CPU time of the run), and a frame of the
// night under way allocates nothing, save one that starts a timed sequence
// (a routine's frame).

#include <benchmark/benchmark.h>

#include <optional>

#include "Scenes/Scenes.h"
#include "StepAllocations.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "game/level1/CarefulPlayer.h"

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
    double cpuSeconds = 0.0;
    long frames = 0;
    bool won = true;
    for (auto _ : state) {
        engine::testing::TestEngine t(61.0);
        GameController* game = EnterTheNight(t);
        if (!game) {
            state.SkipWithError("no Level 1 scene");
            return;
        }
        const double began = engine::Time::timeAsDouble();
        const int firstFrame = engine::Time::frameCount();
        const double cpuBegan = stepallocations::CpuSeconds();
        CarefulPlayer careful(t, *game);
        while (careful.Act() && engine::Time::timeAsDouble() - began < 900.0) {}
        cpuSeconds += stepallocations::CpuSeconds() - cpuBegan;
        gameSeconds += engine::Time::timeAsDouble() - began;
        frames += engine::Time::frameCount() - firstFrame;
        won = won && game->pc().pTotal() >= 100;
    }
    state.counters["times_faster_than_real_time"] = gameSeconds / cpuSeconds;
    state.counters["us_per_frame"] = cpuSeconds * 1e6 / static_cast<double>(frames);
    state.counters["night_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!won) state.SkipWithError("the scripted night was lost");
}
BENCHMARK(BM_Level1Night)->Unit(benchmark::kMillisecond)->Iterations(3);

// A night in its first minute played, every character in play by then.
struct NightUnderWay {
    // False, with the benchmark skipped, when there is no such night.
    bool Enter(benchmark::State& state) {
        Gloamwick::Scenes::RegisterAll();
        game = EnterTheNight(t);
        if (!game) {
            state.SkipWithError("no Level 1 scene");
            return false;
        }
        careful.emplace(t, *game);
        while (careful->Act() && engine::Time::timeAsDouble() < 60.0) {}
        if (game->isGameOver()) {
            state.SkipWithError("the night ended before the measurement");
            return false;
        }
        return true;
    }

    engine::testing::TestEngine t{61.0};
    GameController* game = nullptr;
    std::optional<CarefulPlayer> careful;
};

// The characters' ticks in the middle of a night, counted for allocations.
void BM_Level1CharacterTicks(benchmark::State& state) {
    NightUnderWay night;
    if (!night.Enter(state)) return;
    GameController* game = night.game;
    // A tick that starts a timed sequence (a door feed change, an attack)
    // allocates that routine's frame; every other tick must allocate nothing.
    CountTickAllocations(state, [game] { game->Update(); });
}
BENCHMARK(BM_Level1CharacterTicks)->Iterations(2000);

// Whole frames (every stage of Engine::Step) of the night under way, with the
// careful player at the controls; its own work between frames is not counted.
// A frame that starts a routine allocates that routine's frame; any other
// frame must allocate nothing.
void BM_Level1Frames(benchmark::State& state) {
    NightUnderWay night;
    if (!night.Enter(state)) return;
    long decisions = 0;
    long allocatingDecisions = 0;
    long withoutNewRoutine = 0;
    const stepallocations::Window counted;
    for (auto _ : state) {
        const long before = counted.allocations();
        const std::size_t routines = night.t.engine().RoutineCount();
        if (!night.careful->Act()) {
            state.SkipWithError("the night ended before the measurement");
            return;
        }
        ++decisions;
        if (counted.allocations() == before) continue;
        ++allocatingDecisions;
        withoutNewRoutine += night.t.engine().RoutineCount() <= routines;
    }
    counted.Report(state);
    state.counters["decisions_that_allocate"] = static_cast<double>(allocatingDecisions);
    // Counted when the number of running routines did not grow: a routine that
    // ends in the frame another starts is counted here too.
    state.counters["allocating_without_new_routine"] = static_cast<double>(withoutNewRoutine);
}
BENCHMARK(BM_Level1Frames)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
