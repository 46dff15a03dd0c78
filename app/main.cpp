// gloamwick: starts in "Pre Load" and runs the frame loop.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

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

void OnSignal(int) { g_interrupted = true; }

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<int> fps;
    std::filesystem::path dataDir;
    std::optional<std::string> scene;
    std::optional<unsigned> seed;
    std::filesystem::path input;
    bool verbose = false;
};

void PrintHelp() {
    std::cout << "Usage: gloamwick [options]\n"
                 "  --headless        no window; a virtual clock, run as fast as the machine allows\n"
                 "  --seconds S       stop after S seconds of game time\n"
                 "  --fps N           headless frame rate (default: the game's target frame rate)\n"
                 "  --data-dir DIR    folder of the preference store\n"
                 "                    (default $XDG_DATA_HOME/gloamwick, else ~/.local/share/gloamwick)\n"
                 "  --scene NAME      bring up the start-up services, then go straight to NAME\n"
                 "  --seed N          seed of the random generator\n"
                 "  --input FILE      scripted input: lines of \"<seconds> <action>\"\n"
                 "  --verbose         engine trace lines on stderr\n"
                 "  --help            this text\n"
                 "  --version         the game's version\n";
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gloamwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gloamwick";
    return std::filesystem::current_path() / "gloamwick-data";
}

// Returns an exit code when the program should stop before running.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            std::cerr << "gloamwick: " << flag << " needs a value\n";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--help") {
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
                auto v = need(i, a);
                if (!v) return 2;
                if (a == "--seconds") {
                    o.seconds = std::stod(*v);
                    if (*o.seconds < 0) throw std::invalid_argument("negative");
                } else if (a == "--fps") {
                    o.fps = std::stoi(*v);
                    if (*o.fps <= 0) throw std::invalid_argument("not positive");
                } else if (a == "--data-dir") {
                    o.dataDir = *v;
                } else if (a == "--scene") {
                    o.scene = *v;
                } else if (a == "--input") {
                    o.input = *v;
                } else {
                    o.seed = static_cast<unsigned>(std::stoul(*v));
                }
            } else {
                std::cerr << "gloamwick: unknown option " << a << " (try --help)\n";
                return 2;
            }
        }
    } catch (const std::exception&) {
        std::cerr << "gloamwick: bad option value (try --help)\n";
        return 2;
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    std::optional<gloamwick_app::ScriptedInput> script;
    if (!options.input.empty()) {
        std::ifstream in(options.input);
        if (!in) {
            std::cerr << "gloamwick: cannot read the input file " << options.input << "\n";
            return 2;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto actions = gloamwick_app::ParseScript(text, error);
        if (!actions) {
            std::cerr << "gloamwick: " << options.input.string() << ": " << error << "\n";
            return 2;
        }
        script.emplace(std::move(*actions));
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Debug::SetVerbose(options.verbose);

    Gloamwick::Scenes::RegisterAll();
    engine::Engine engine({options.dataDir});
    if (options.seed) engine::Random::InitState(*options.seed);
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
