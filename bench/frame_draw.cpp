// Drawing one frame of the window: the main menu and the office, on the
// offscreen software renderer at the default window size. Target: under
// 2 ms a frame for each.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frontend/Frontend.h"
#include "support/TestEngine.h"

namespace {

void DrawScene(benchmark::State& state, const std::string& scene) {
    Gloamwick::Scenes::RegisterAll();
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(1234);
    engine::testing::TestEngine t(30.0);
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
    // Past the scene's fade, with its texts and textures made once.
    t.RunSeconds(3.0);
    std::string error;
    frontend::Frontend::Options options;
    options.window = false;
    auto screen = frontend::Frontend::Open(options, error);
    if (!screen) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) screen->Draw();
    state.counters["ms_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

void BM_DrawMainMenu(benchmark::State& state) { DrawScene(state, "Main Menu"); }
void BM_DrawLevel1(benchmark::State& state) { DrawScene(state, "Level 1"); }

}  // namespace

BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
