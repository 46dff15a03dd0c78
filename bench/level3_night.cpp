// One night of the last level, played to a win by the scripted careful
// player, headless on the virtual clock. Targets: the night runs at least
// 2,000 times faster than real time, and the player's and Drossa's ticks
// allocate nothing once the night is under way.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "game/level3/CarefulPlayer.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacement of the global allocator; g++ cannot see that this new
// and delete are a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Night {
    Level3::GameController* game = nullptr;
    Level3::Player* player = nullptr;
    Level3::Drossa* drossa = nullptr;
};

Night EnterTheNight(engine::testing::TestEngine& t) {
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(1234);
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 3"); });
    t.Step();
    t.Step();
    return {engine::FindObjectOfType<Level3::GameController>(), engine::FindObjectOfType<Level3::Player>(),
            engine::FindObjectOfType<Level3::Drossa>()};
}

void BM_Level3Night(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        engine::testing::TestEngine t(61.0);
        const Night night = EnterTheNight(t);
        if (!night.game || !night.player || !night.drossa) {
            state.SkipWithError("no Level 3 scene");
            return;
        }
        const double began = engine::Time::timeAsDouble();
        const auto wallBegan = std::chrono::steady_clock::now();
        level3test::CarefulPlayer careful(t, *night.game, *night.player, *night.drossa);
        while (careful.Act() && engine::Time::timeAsDouble() - began < 900.0) {}
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegan).count();
        gameSeconds += engine::Time::timeAsDouble() - began;
        won = won && night.game->gameOver && night.player->progressBar->value() >= 100.0f;
    }
    state.counters["times_faster_than_real_time"] = gameSeconds / wallSeconds;
    state.counters["night_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!won) state.SkipWithError("the scripted night was lost");
}
BENCHMARK(BM_Level3Night)->Unit(benchmark::kMillisecond)->Iterations(3);

// The player's and Drossa's ticks in the middle of a night, with the light on
// her, counted for allocations. Only the two ticks run, not whole frames,
// so the UI's rebuild queue is left to itself.
void BM_Level3Ticks(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t(61.0);
    const Night night = EnterTheNight(t);
    if (!night.game) {
        state.SkipWithError("no Level 3 scene");
        return;
    }
    level3test::CarefulPlayer careful(t, *night.game, *night.player, *night.drossa);
    // Until she is out and the finger is on her.
    while (careful.Act() && !(night.drossa->flashed && night.drossa->timeFlashed > 0.5f) &&
           engine::Time::timeAsDouble() < 120.0) {}
    if (night.game->gameOver || !night.drossa->flashed) {
        state.SkipWithError("no lit Drossa to measure");
        return;
    }
    // Held lit and still: the ticks run their whole lit path, and she never
    // reaches her repel while they are counted.
    night.drossa->maxTimeFlashed = 1e9f;
    night.player->maxFlashBattery = 1e9f;
    night.player->flashBattery = 1e9f;
    long allocations = 0;
    long ticks = 0;
    long allocatingTicks = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        night.player->Update();
        night.drossa->Update();
        const long made = g_allocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingTicks += made > 0;
        ++ticks;
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
    state.counters["ticks_that_allocate"] = static_cast<double>(allocatingTicks);
}
BENCHMARK(BM_Level3Ticks)->Iterations(2000);

// The same in the dark: she walks in with her footsteps, the player pushes.
void BM_Level3WalkingTicks(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t(61.0);
    const Night night = EnterTheNight(t);
    if (!night.game) {
        state.SkipWithError("no Level 3 scene");
        return;
    }
    night.drossa->maxTimeSpawn = 0.5f;
    t.RunSeconds(1.0);
    if (night.drossa->state == Level3::Drossa::State::None) {
        state.SkipWithError("Drossa did not come out");
        return;
    }
    night.player->Holding();
    // Far off, so the walk lasts the whole measurement.
    night.drossa->speed = 0.0001f;
    long allocations = 0;
    long ticks = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        night.player->Update();
        night.drossa->Update();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++ticks;
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}
BENCHMARK(BM_Level3WalkingTicks)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
