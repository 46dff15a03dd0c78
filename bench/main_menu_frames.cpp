// Idle frames of the main menu, reached as a new player (saved level 1) and
// as a returning one (level 2) do: speed (CPU time per frame) and
// allocations. Target: a steady frame allocates nothing. The returning
// player's menu writes its "Continue [level N]" label anew every frame, which
// allocates in the game's own code.

#include <benchmark/benchmark.h>

#include "Core/Managers/SaveDataManager.h"
#include "Scenes/Scenes.h"
#include "StepAllocations.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

namespace {

void BM_MainMenuFrames(benchmark::State& state) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t(61.0);
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    SaveDataManager::SaveData progress;
    progress.SavedLevelNormal = static_cast<int>(state.range(0));
    engine::PlayerPrefs::SetString("SaveData", progress.ToJson());
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Main Menu"); });
    t.Step();
    if (engine::SceneManager::GetActiveSceneName() != "Main Menu") {
        state.SkipWithError("no Main Menu scene");
        return;
    }
    // The menu's own fade-in and first sounds settle first.
    t.RunSeconds(10.0);
    const stepallocations::Window counted;
    const double cpuBegan = stepallocations::CpuSeconds();
    for (auto _ : state) t.Step();
    const double cpuSeconds = stepallocations::CpuSeconds() - cpuBegan;
    counted.Report(state);
    state.counters["us_per_frame"] = cpuSeconds * 1e6 / static_cast<double>(counted.frames());
}
BENCHMARK(BM_MainMenuFrames)->ArgName("saved_level")->Arg(1)->Arg(2)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
