// Frames of play recorded to a WAV file, as `--record-audio` records them:
// the allocations of the sound's share of each frame (gathering what sounds,
// mixing it, writing it), counted apart from the game's own. Target: once the
// scene's sounds have all started, a recorded frame allocates nothing.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "CountingAllocator.h"
#include "Scenes/Scenes.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frontend/SoundOutput.h"
#include "support/TestEngine.h"

namespace {

// `scene` played without a touch, its first `settle` seconds recorded
// uncounted (sounds start, lists grow), then a frame per iteration counted.
void RecordFrames(benchmark::State& state, const std::string& scene, double settle) {
    Gloamwick::Scenes::RegisterAll();
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::Random::InitState(7);
    engine::testing::TestEngine t(30.0);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("record_frames_" + std::to_string(getpid()) + ".wav");
    {
        frontend::SoundOutput sound({.device = false, .record = file, .assets = engine::AssetsDir()});
        long allocations = 0;
        long allocatingFrames = 0;
        bool counting = false;
        t.engine().draw = [&] {
            const long before = g_allocations.load(std::memory_order_relaxed);
            sound.Frame();
            const long made = g_allocations.load(std::memory_order_relaxed) - before;
            if (!counting) return;
            allocations += made;
            allocatingFrames += made > 0;
        };
        t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
        t.engine().LoadFirstScene("Pre Load");
        t.RunSeconds(settle);
        if (engine::SceneManager::GetActiveSceneName() != scene) {
            state.SkipWithError(("not on " + scene).c_str());
            return;
        }
        counting = true;
        long frames = 0;
        for (auto _ : state) {
            t.Step();
            ++frames;
        }
        counting = false;
        t.engine().draw = nullptr;
        if (!sound.Finish()) state.SkipWithError("the recording could not be written");
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["frames_that_allocate"] = static_cast<double>(allocatingFrames);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

void BM_RecordMainMenu(benchmark::State& state) { RecordFrames(state, "Main Menu", 10.0); }
void BM_RecordLevel1(benchmark::State& state) { RecordFrames(state, "Level 1", 10.0); }
void BM_RecordFinalTrailer(benchmark::State& state) { RecordFrames(state, "Final Trailer", 5.0); }

}  // namespace

BENCHMARK(BM_RecordMainMenu)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordLevel1)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFinalTrailer)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
