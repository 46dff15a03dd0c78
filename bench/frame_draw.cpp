// Drawing one frame of the window on the offscreen software renderer at the
// default window size, for every kind of screen: the main menu (free, and
// with a start-up window over it), the loading screen, each level at its
// start and level 2 mid-crawl. Then the live states, at 1280x720 and
// 1920x1080, stepped on the game clock between frames as in play, and drawn
// for a while before they are timed so that the kept pictures are the ones
// play would have: level 1's power cut and its game over over the live office,
// Quibbet and Drossa in view, each level's jumpscare under the static, the
// intro and the trailer. Target: under 2 ms a frame for each.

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
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/UiQueries.h"
#include "engine/ViewTable.h"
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
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

int ViewValue(const char* name) {
    const engine::ViewTable* table = engine::ViewTable::Current();
    return table ? table->Value(name) : 0;
}

float AlphaOf(const char* object) {
    const engine::GameObject* g = Find(object);
    if (!g || !g->activeInHierarchy()) return 0.0f;
    const auto* graphic = g->GetComponent<engine::Graphic>();
    return graphic ? graphic->color().a : 0.0f;
}

// The static fading in over a catch (the game-over screen's own, not a
// camera's of the same name).
bool StaticFadingIn() {
    for (engine::GameObject* g : engine::SceneObjects()) {
        if (!g->IsAlive() || g->name() != "Static" || !g->parent() || g->parent()->name() != "Static Game Over")
            continue;
        const auto* graphic = g->GetComponent<engine::Graphic>();
        const float a = g->activeInHierarchy() && graphic ? graphic->color().a : 0.0f;
        return a > 0.0f && a < 0.5f;
    }
    return false;
}

struct Live {
    std::string scene;  // empty: the game's own first scenes, on a first start
    std::uint32_t seed;
    double drawFrom;  // game seconds from which every frame is drawn
    std::function<bool()> reached;
    double turnAt = -1.0;  // when the player turns round (level 2), if he does
};

// `live` reached in play, each frame stepped on the game clock and drawn from
// `drawFrom` on; then as many frames of it timed as it lasts in play (the
// benchmark's iterations), the steps between them not.
void DrawLive(benchmark::State& state, Live live) {
    Gloamwick::Scenes::RegisterAll();
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(live.seed);
    engine::testing::TestEngine t(30.0);
    if (!live.scene.empty()) {
        Gloamwick::testing::MarkStartUpWindowsSeen();
        t.engine().BeforeNextSceneLoad([scene = live.scene] { engine::SceneManager::LoadScene(scene); });
    }
    t.engine().LoadFirstScene("Pre Load");
    t.RunSeconds(live.drawFrom);
    std::string error;
    frontend::Frontend::Options options;
    options.window = false;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    auto screen = frontend::Frontend::Open(options, error);
    if (!screen) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A second of play drawn at the least: what a scene makes with its first
    // frame is made before the timing, as it is in play.
    for (int i = 0; i < 30 * 120 && (i < 30 || !live.reached()); ++i) {
        if (live.turnAt >= 0.0 && engine::Time::timeAsDouble() >= live.turnAt) {
            if (engine::GameObject* turn = Find("Turn"); turn && turn->activeInHierarchy()) {
                const glm::vec2 at = engine::CanvasCentreOf(turn);
                engine::Input::FeedPointer(at.x, at.y, true);
                t.Step();
                engine::Input::FeedPointer(at.x, at.y, false);
            }
            live.turnAt = -1.0;
        }
        t.Step();
        screen->Draw();
    }
    if (!live.reached()) {
        state.SkipWithError("the state is never reached");
        return;
    }
    for (auto _ : state) {
        screen->Draw();
        state.PauseTiming();
        t.Step();
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The nights the screens' catalogue pictures (scripts/screens.table): seed 7
// plays each level without a touch until its catch.
void BM_LivePowerCut(benchmark::State& state) {
    DrawLive(state, {"Level 1", 7, 55.0, [] { return AlphaOf("Black Screen") > 0.05f; }});
}
void BM_LiveLevel1GameOverOffice(benchmark::State& state) {
    DrawLive(state, {"Level 1", 7, 60.0, [] { return ViewValue("gameOver") != 0; }});
}
void BM_LiveQuibbetInView(benchmark::State& state) {
    // Turned to face back as he comes up the vent.
    DrawLive(state, {"Level 2", 7, 48.0,
                     [] {
                         const engine::GameObject* q = Find("Quibbet");
                         return q && q->activeInHierarchy() && ViewValue("facing") == 1 &&
                                ViewValue("quibbetCaught") == 0 && engine::Time::timeAsDouble() >= 56.0;
                     },
                     50.0});
}
void BM_LiveDrossaInView(benchmark::State& state) {
    DrawLive(state, {"Level 3", 7, 40.0, [] { return ViewValue("drossaOut") != 0 && ViewValue("caught") == 0; }});
}
void BM_LiveLevel1JumpscareUnderStatic(benchmark::State& state) {
    DrawLive(state, {"Level 1", 7, 65.0, StaticFadingIn});
}
void BM_LiveLevel2JumpscareUnderStatic(benchmark::State& state) {
    DrawLive(state, {"Level 2", 7, 58.0, StaticFadingIn});
}
void BM_LiveLevel3JumpscareUnderStatic(benchmark::State& state) {
    DrawLive(state, {"Level 3", 7, 38.0, StaticFadingIn});
}
void BM_LiveLevel2GameOverMenu(benchmark::State& state) {
    DrawLive(state, {"Level 2", 7, 66.9, [] {
                         const engine::GameObject* menu = Find("Game Over Menu");
                         return menu && menu->activeInHierarchy();
                     }});
}
void BM_LiveIntro(benchmark::State& state) {
    DrawLive(state, {"", 1, 1.0, [] {
                         return engine::SceneManager::GetActiveSceneName() == "TamselGames Intro" &&
                                engine::Time::timeAsDouble() >= 3.0;
                     }});
}
void BM_LiveTrailer(benchmark::State& state) {
    DrawLive(state, {"Final Trailer", 1, 1.0, [] { return engine::Time::timeAsDouble() >= 4.0; }});
}

}  // namespace

#define LIVE(fn, frames) \
    BENCHMARK(fn)->Args({1280, 720})->Args({1920, 1080})->Iterations(frames)->Unit(benchmark::kMillisecond)
LIVE(BM_LivePowerCut, 60);
LIVE(BM_LiveLevel1GameOverOffice, 60);
LIVE(BM_LiveQuibbetInView, 45);
LIVE(BM_LiveDrossaInView, 45);
LIVE(BM_LiveLevel1JumpscareUnderStatic, 60);
LIVE(BM_LiveLevel2JumpscareUnderStatic, 60);
LIVE(BM_LiveLevel3JumpscareUnderStatic, 60);
LIVE(BM_LiveLevel2GameOverMenu, 90);
LIVE(BM_LiveIntro, 60);
LIVE(BM_LiveTrailer, 300);

BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMainMenuStartUpWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLoadingScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel2Crawling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
