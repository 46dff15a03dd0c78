// Loading the preference store: the cost per key must not grow with the
// number of keys (1,000 to 40,000 keys, about 1 MB at the top). Target: the
// time per key stays within two times from the smallest store to the largest.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// The three kinds of entry in turn, keys of realistic length.
std::string StoreText(int keys) {
    std::string text = "{\n";
    for (int i = 0; i < keys; ++i) {
        text += i ? ",\n" : "";
        const std::string key = "  \"preference-" + std::to_string(i) + "\": ";
        switch (i % 3) {
            case 0: text += key + "{\"int\": " + std::to_string(i) + "}"; break;
            case 1: text += key + "{\"float\": 0." + std::to_string(i) + "}"; break;
            default: text += key + "{\"string\": \"value " + std::to_string(i) + "\"}"; break;
        }
    }
    return text + "\n}\n";
}

void BM_LoadStore(benchmark::State& state) {
    const auto keys = static_cast<int>(state.range(0));
    engine::Debug::SetEchoToStderr(false);
    const fs::path dir = fs::temp_directory_path() /
                         ("gloamwick-bench-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(keys));
    fs::create_directories(dir);
    const std::string text = StoreText(keys);
    std::ofstream(dir / "prefs.json", std::ios::binary) << text;
    {
        engine::PreferenceStore store(dir);
        for (auto _ : state) {
            store.Load();
            benchmark::DoNotOptimize(store.Raw().size());
        }
        if (store.Raw().size() != static_cast<std::size_t>(keys)) state.SkipWithError("the store did not load whole");
    }
    state.counters["ns_per_key"] = benchmark::Counter(
        static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_bytes"] = static_cast<double>(text.size());
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadStore)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
