// gloamwick: starts in "Pre Load" and runs the frame loop.

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>

#include "ScriptedInput.h"
#include "Scenes/Scenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Net/WebRequest.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace {

std::atomic<bool> g_interrupted{false};
constexpr int kMaxFps = 1000;

void OnSignal(int) { g_interrupted = true; }

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<int> fps;
    std::filesystem::path dataDir;
    std::optional<std::string> scene;
    std::optional<std::uint32_t> seed;
    std::filesystem::path input;
    bool verbose = false;
};

std::string SceneList() {
    std::string list;
    for (const std::string& name : engine::SceneManager::RegisteredScenes()) list += "                      " + name + "\n";
    return list;
}

void PrintHelp() {
    std::cout << "Usage: gloamwick [options]\n"
                 "  --headless        no window; a virtual clock, run as fast as the machine allows\n"
                 "  --seconds S       stop after S seconds of game time (S >= 0)\n"
                 "  --fps N           headless frame rate, 1 to 1000 (default: the game's target frame rate)\n"
                 "  --data-dir DIR    folder of the preference store\n"
                 "                    (default $XDG_DATA_HOME/gloamwick, else ~/.local/share/gloamwick)\n"
                 "  --scene NAME      bring up the start-up services, then go straight to NAME\n"
                 "  --seed N          seed of the random generator, 0 to 4294967295\n"
                 "                    (default: a fresh one from the system; --verbose logs it)\n"
                 "  --input FILE      scripted input: lines of \"<seconds> <action>\"\n"
                 "  --verbose         engine trace lines on stderr\n"
                 "  -h, --help        this text\n"
                 "  --version         the game's version\n"
                 "Scenes:\n"
              << SceneList();
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gloamwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gloamwick";
    return std::filesystem::current_path() / "gloamwick-data";
}

// The whole text must be the number: "30abc", "5junk" or "0x10" are refused
// rather than read as far as they make sense.
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

int Refuse(const std::string& flag, const std::string& value, const char* expected) {
    std::cerr << "gloamwick: " << flag << " '" << value << "' refused: expected " << expected << " (try --help)\n";
    return 2;
}

// Returns an exit code when the program should stop before running.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--version") {
            std::cout << "gloamwick " << engine::Application::version() << "\n";
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--seconds" || a == "--fps" || a == "--data-dir" || a == "--scene" || a == "--seed" ||
                   a == "--input") {
            if (i + 1 >= argc) {
                std::cerr << "gloamwick: " << a << " needs a value (try --help)\n";
                return 2;
            }
            const std::string v = argv[++i];
            if (a == "--seconds") {
                const auto seconds = WholeNumber<double>(v);
                if (!seconds || *seconds < 0) return Refuse(a, v, "a finite number of seconds, 0 or more");
                o.seconds = *seconds;
            } else if (a == "--fps") {
                const auto fps = WholeNumber<int>(v);
                if (!fps || *fps < 1 || *fps > kMaxFps) return Refuse(a, v, "a whole number from 1 to 1000");
                o.fps = *fps;
            } else if (a == "--seed") {
                const auto seed = WholeNumber<unsigned long long>(v);
                if (!seed || *seed > std::numeric_limits<std::uint32_t>::max())
                    return Refuse(a, v, "a whole number from 0 to 4294967295");
                o.seed = static_cast<std::uint32_t>(*seed);
            } else if (a == "--data-dir") {
                // An empty folder would quietly mean the current one.
                if (v.empty()) return Refuse(a, v, "a folder");
                o.dataDir = v;
            } else if (a == "--scene") {
                if (!engine::SceneManager::HasScene(v)) {
                    std::cerr << "gloamwick: --scene '" << v << "' refused: no such scene; the scenes are:\n"
                              << SceneList();
                    return 2;
                }
                o.scene = v;
            } else {
                if (v.empty()) return Refuse(a, v, "a file");
                o.input = v;
            }
        } else {
            std::cerr << "gloamwick: unknown option " << a << " (try --help)\n";
            return 2;
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return std::nullopt;
}

std::uint32_t FreshSeed() {
    std::random_device entropy;
    return entropy();
}

}  // namespace

int main(int argc, char** argv) {
    // Registered first: --scene and --help check against the scene names.
    Gloamwick::Scenes::RegisterAll();
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    std::optional<gloamwick_app::ScriptedInput> script;
    if (!options.input.empty()) {
        std::string error;
        auto actions = gloamwick_app::LoadScript(options.input, error);
        if (!actions) {
            std::cerr << "gloamwick: " << error << "\n";
            return 2;
        }
        script.emplace(std::move(*actions));
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Debug::SetVerbose(options.verbose);

    engine::Engine engine({options.dataDir});
    // Each run is a fresh night unless a seed asks to replay one.
    const std::uint32_t seed = options.seed ? *options.seed : FreshSeed();
    engine::Random::InitState(seed);
    engine::Debug::Trace("random seed: " + std::to_string(seed));
    if (options.headless) engine::Application::SetOpenUrlMode(engine::Application::OpenUrlMode::Log);
    // The virtual clock would outrun any network: a scripted run waits for answers.
    if (options.headless) engine::WebRequest::SetWaitForAnswers(true);

    if (!options.headless)
        engine::Debug::Log("No window front end yet: the game runs on the real clock and shows only its log");

    engine.LoadFirstScene("Pre Load");
    if (options.scene) {
        // Applied at the end of the first frame, after anything the start-up
        // scene itself asked for, so the start-up's own next step never runs.
        const std::string target = *options.scene;
        engine.BeforeNextSceneLoad([target] { engine::SceneManager::LoadScene(target); });
    }

    const auto frameRate = [&] {
        if (options.fps) return *options.fps;
        const int target = engine::Application::targetFrameRate();
        return target > 0 ? target : 30;
    };
    const auto timeUp = [&] {
        return options.seconds && engine::Time::timeAsDouble() + 1e-9 >= *options.seconds;
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!timeUp() && !engine::Application::IsQuitRequested() && !g_interrupted) {
        if (script) script->BeforeFrame();
        if (options.headless) {
            engine.Step(1.0 / frameRate());
        } else {
            const auto next = last + std::chrono::duration<double>(1.0 / frameRate());
            std::this_thread::sleep_until(next);
            const auto now = Clock::now();
            engine.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    engine.Shutdown();
    return 0;
}
