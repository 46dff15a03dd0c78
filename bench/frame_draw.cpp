// Drawing one frame of the window on the offscreen software renderer at the
// default window size, for every kind of screen: the main menu (free, and
// with a start-up window over it), the loading screen, each level at its
// start and level 2 mid-crawl. Target: under 2 ms a frame for each.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/UI/UiQueries.h"
#include "frontend/Frontend.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/TestEngine.h"

namespace {

using Setup = std::function<void(engine::testing::TestEngine&)>;

engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* g : engine::SceneObjects())
        if (g->IsAlive() && g->name() == name) return g;
    return nullptr;
}

// `scene` opened as the game opens it, from "Pre Load"; `returning` a player
// who has seen this version's start-up windows, so that the menu opens free.
void DrawScene(benchmark::State& state, const std::string& scene, bool returning, const Setup& setup = {}) {
    Gloamwick::Scenes::RegisterAll();
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(1234);
    engine::testing::TestEngine t(30.0);
    if (returning) Gloamwick::testing::MarkStartUpWindowsSeen();
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
    // Past the scene's fade, with its texts and textures made once.
    t.RunSeconds(3.0);
    if (setup) setup(t);
    if (engine::SceneManager::GetActiveSceneName() != scene) {
        state.SkipWithError(("not on " + scene).c_str());
        return;
    }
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

void BM_DrawMainMenu(benchmark::State& state) { DrawScene(state, "Main Menu", true); }
void BM_DrawMainMenuStartUpWindow(benchmark::State& state) {
    DrawScene(state, "Main Menu", false, [&state](engine::testing::TestEngine&) {
        const engine::GameObject* window = Find("Beta Warning");
        if (!window || !window->activeInHierarchy()) state.SkipWithError("no start-up window open");
    });
}
void BM_DrawLoadingScreen(benchmark::State& state) { DrawScene(state, "Loading Screen", true); }
void BM_DrawLevel1(benchmark::State& state) { DrawScene(state, "Level 1", true); }
void BM_DrawLevel2(benchmark::State& state) { DrawScene(state, "Level 2", true); }
void BM_DrawLevel2Crawling(benchmark::State& state) {
    DrawScene(state, "Level 2", true, [&state](engine::testing::TestEngine& t) {
        engine::GameObject* crawl = Find("Crawl");
        if (!crawl) {
            state.SkipWithError("no Crawl control");
            return;
        }
        // Held down for a few seconds, and still held: the seams are moving.
        const glm::vec2 at = engine::CanvasCentreOf(crawl);
        for (int i = 0; i < 120; ++i) {
            engine::Input::FeedPointer(at.x, at.y, true);
            t.Step();
        }
    });
}
void BM_DrawLevel3(benchmark::State& state) { DrawScene(state, "Level 3", true); }

}  // namespace

BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMainMenuStartUpWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLoadingScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel2Crawling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
