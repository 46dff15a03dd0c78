// gloamwick: starts in "Pre Load" and runs the frame loop.

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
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
#include <utility>
#include <vector>

#include "Scenes/Scenes.h"
#include "ScriptedInput.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileAccess.h"
#include "engine/FolderLock.h"
#include "engine/FrameClock.h"
#include "engine/Net/WebRequest.h"
#include "engine/OutputFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/Frontend.h"
#include "frontend/SoundOutput.h"

namespace {

std::atomic<bool> g_interrupted{false};
// PrintHelp and the refusal in Parse spell out 1000 in their texts, so a change here has to be
// made there too.
constexpr int kMaxFps = 1000;

// The flag is looked at only between frames, so the current frame is finished and main still goes
// through Shutdown and the closing checks of the output files. A signal that arrives before the
// loop starts makes it run no frame.
void OnSignal(int) {
    g_interrupted = true;
    // A headless run may be waiting for a web answer inside a frame.
    engine::WebRequest::InterruptWaits();
}

// What the command line asked for. An empty optional or path means the option was not given, which
// is why Parse refuses empty file and folder names; dataDir alone is then filled in with a
// default.
struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<int> fps;
    std::filesystem::path dataDir;
    std::optional<std::string> scene;
    std::optional<std::uint32_t> seed;
    std::filesystem::path input;
    bool verbose = false;
    frontend::Frontend::Options window;
    std::vector<std::pair<std::filesystem::path, double>> screenshots;
    std::filesystem::path recordAudio;
};

std::string SceneList() {
    std::string list;
    for (const std::string& name : engine::SceneManager::RegisteredScenes())
        list += "                      " + name + "\n";
    return list;
}

void PrintHelp() {
    std::cout << "Usage: gloamwick [options]\n"
                 "  --headless        no window; a virtual clock, run as fast as the machine allows\n"
                 "  --seconds S       stop after S seconds of game time (S >= 0)\n"
                 "  --fps N           frame rate of a virtual clock, 1 to 1000 (default: the game's target\n"
                 "                    frame rate); given with a window, it replaces the real clock\n"
                 "  --data-dir DIR    folder of the preference store\n"
                 "                    (default $XDG_DATA_HOME/gloamwick, else ~/.local/share/gloamwick)\n"
                 "  --scene NAME      bring up the start-up services, then go straight to NAME\n"
                 "  --seed N          seed of the random generator, 0 to 4294967295\n"
                 "                    (default: a fresh one from the system; --verbose logs it)\n"
                 "  --input FILE      scripted input: lines of \"<seconds> <action>\"\n"
                 "  --verbose         engine trace lines on stderr\n"
                 "  --fullscreen      the window fills the screen\n"
                 "  --window WxH      the window's size (default 1280x720)\n"
                 "  --screenshot FILE AT\n"
                 "                    write the picture as PNG at game time AT (repeatable; headless too)\n"
                 "  --record-audio FILE\n"
                 "                    write the sound as a 16-bit WAV, on the game clock (headless too)\n"
                 "  -h, --help        this text\n"
                 "  --version         the game's version\n"
                 "Scenes:\n"
              << SceneList();
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, since a path built from it would be
    // relative to the current folder.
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
    // from_chars takes no leading space or plus sign, and a number too big for T comes back as an
    // error: 99999999999 is refused for an int.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // "nan" parses, and a check such as *seconds < 0 is false for it, so it has to be stopped
        // here.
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
    // Words are taken left to right and the first bad one ends the parse. A repeated option
    // overwrites the earlier value, except --screenshot, which adds to a list; --help and
    // --version return at once, so what follows them is not checked.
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
        } else if (a == "--fullscreen") {
            o.window.fullscreen = true;
        } else if (a == "--window") {
            if (i + 1 >= argc) {
                std::cerr << "gloamwick: " << a << " needs a value (try --help)\n";
                return 2;
            }
            const std::string v = argv[++i];
            // "1280x720" splits at position 4 into "1280" and "720". Without an x both halves are
            // empty, and a second x is left in the height, which WholeNumber refuses.
            const auto x = v.find('x');
            const auto w = x == std::string::npos ? std::nullopt : WholeNumber<int>(v.substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : WholeNumber<int>(v.substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                return Refuse(a, v, "WIDTHxHEIGHT in pixels, e.g. 1280x720");
            o.window.width = *w;
            o.window.height = *h;
        } else if (a == "--screenshot") {
            if (i + 2 >= argc) {
                std::cerr << "gloamwick: " << a << " needs a file and a game time (try --help)\n";
                return 2;
            }
            const std::string file = argv[++i];
            const std::string at = argv[++i];
            if (file.empty()) return Refuse(a, file, "a file");
            const auto seconds = WholeNumber<double>(at);
            if (!seconds || *seconds < 0) return Refuse(a, at, "a finite number of seconds, 0 or more");
            o.screenshots.emplace_back(file, *seconds);
        } else if (a == "--seconds" || a == "--fps" || a == "--data-dir" || a == "--scene" || a == "--seed" ||
                   a == "--input" || a == "--record-audio") {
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
                // Read into a wider type, then held to 32 bits: 4294967296 parses but fails the
                // comparison. An unsigned read accepts no minus sign, so -1 is refused rather than
                // wrapped round.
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
            } else if (a == "--record-audio") {
                if (v.empty()) return Refuse(a, v, "a file");
                o.recordAudio = v;
            } else {
                // What is left here is --input. An option added to the list above without a branch
                // of its own would end up as the input file.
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

std::string Fixed(double seconds) {
    char text[32];
    // Three decimals, rounded: 1.23456 becomes "1.235". snprintf cuts text that does not fit the
    // buffer, so a huge number is shortened, not written past the end.
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::uint32_t FreshSeed() {
    std::random_device entropy;
    return entropy();
}

}  // namespace

// The checks come first, then the lock, the engine, the window and sound, and last the loop. The
// exit code is 2 when the run is refused before the engine starts, 1 when the window or an output
// file fails, and otherwise the game's own quit code, or 0 if it did not ask to quit.
int main(int argc, char** argv) {
    // Registered first: --scene and --help check against the scene names.
    Gloamwick::Scenes::RegisterAll();
    Options options;
    // Tests whether there is a code, not its value: --help returns 0, and the program still has to
    // stop.
    if (auto code = Parse(argc, argv, options)) return *code;
    if (!options.headless && !frontend::HasDisplay()) {
        std::cerr << "gloamwick: no display to open a window on; run with --headless to play without one\n";
        return 2;
    }

    // Stays empty without --input, and the loop then feeds nothing. The whole script is parsed
    // here, so a mistake in its last line shows up at once, not after minutes of play.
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

    // Before anything is locked or started: a file the game would not write
    // to stops it now, rather than after a run whose output is lost.
    const auto refused = [](const char* what, const std::filesystem::path& file) -> std::optional<int> {
        const std::string why = engine::OutputRefusal(file);
        if (why.empty()) return std::nullopt;
        std::cerr << "gloamwick: cannot write the " << what << " " << engine::Printable(file.string()) << ": it " << why
                  << "\n";
        return 2;
    };
    for (const auto& shot : options.screenshots)
        if (auto code = refused("screenshot", shot.first)) return *code;
    if (!options.recordAudio.empty())
        if (auto code = refused("recording", options.recordAudio)) return *code;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Debug::SetVerbose(options.verbose);

    // Taken before the store is read, held for the whole run: a second copy
    // on the same folder would remove this one's save in progress as stale,
    // and each copy's saves would wipe the other's progress.
    const engine::FolderLock lock =
        engine::FolderLock::Take(options.dataDir, options.dataDir / engine::PreferenceStore::kFileName);
    const std::string folder = engine::Printable(options.dataDir.string());
    if (lock.status() == engine::FolderLock::Status::InUse) {
        std::cerr << "gloamwick: the data folder " << folder << " is in use by another copy of the game"
                  << (lock.why().empty() ? "" : " (" + lock.why() + ")") << "\n";
        return 2;
    }
    // Running on would let a second copy in beside this one.
    if (lock.status() == engine::FolderLock::Status::Refused) {
        std::cerr << "gloamwick: the data folder " << folder << " cannot be locked: " << lock.why() << "\n";
        return 2;
    }
    // Unlike the two cases above, this one is not fatal: a warning is logged and the game runs.
    if (lock.status() == engine::FolderLock::Status::Failed)
        engine::Debug::LogWarning("the data folder " + folder + " cannot be locked (" + engine::Printable(lock.why()) +
                                  "); running without the lock");

    // Created after the lock and so destroyed before it: a lock that was obtained covers the
    // engine's whole life.
    engine::Engine engine({options.dataDir});
    // Each run is a fresh night unless a seed asks to replay one.
    const std::uint32_t seed = options.seed ? *options.seed : FreshSeed();
    // Seeded before the first scene is loaded, so that its draws too repeat under the same --seed.
    // The traced value lets a run with a fresh seed be replayed.
    engine::Random::InitState(seed);
    engine::Debug::Trace("random seed: " + std::to_string(seed));
    if (options.headless) engine::Application::SetOpenUrlMode(engine::Application::OpenUrlMode::Log);
    // The virtual clock would outrun any network: a scripted run waits for answers.
    if (options.headless) engine::WebRequest::SetWaitForAnswers(true);

    // A window, or for a headless run that wants screenshots an offscreen
    // picture of the window's size.
    std::unique_ptr<frontend::Frontend> screen;
    if (!options.headless || !options.screenshots.empty()) {
        options.window.window = !options.headless;
        // With --fps the loop does not sleep between frames, and waiting for the display's refresh
        // would tie its speed to the screen.
        options.window.vsync = !options.fps;
        std::string error;
        screen = frontend::Frontend::Open(options.window, error);
        if (!screen) {
            std::cerr << "gloamwick: " << error << "\n";
            return 1;
        }
        for (const auto& [file, at] : options.screenshots) screen->AddScreenshot(file, at);
    }

    // Heard in a window; recorded, window or not, when asked.
    std::unique_ptr<frontend::SoundOutput> sound;
    if (!options.headless || !options.recordAudio.empty())
        sound = std::make_unique<frontend::SoundOutput>(frontend::SoundOutput::Options{
            .device = !options.headless, .record = options.recordAudio, .assets = engine::AssetsDir()});
    const std::string recording = engine::Printable(options.recordAudio.string());
    if (sound && !sound->recordingOk()) {
        std::cerr << "gloamwick: cannot write the recording " << recording << ": it " << sound->recordingError()
                  << "\n";
        return 1;
    }
    if (screen || sound)
        engine.draw = [&] {
            // A headless run draws only when a screenshot is due, which spares the other frames
            // the cost of a picture; the sound is served each time, whatever the screen does.
            if (screen && (!options.headless || screen->ScreenshotDue())) screen->Draw();
            if (sound) sound->Frame();
        };

    engine.LoadFirstScene("Pre Load");
    if (options.scene) {
        // Applied at the end of the first frame, after anything the start-up
        // scene itself asked for, so the start-up's own next step never runs.
        const std::string target = *options.scene;
        // target is captured by value because the string goes out of scope at the end of this
        // block, before the callback runs.
        engine.BeforeNextSceneLoad([target] { engine::SceneManager::LoadScene(target); });
    }

    // Worked out anew for each frame, so a change of the game's target takes effect at the next
    // one. --fps beats the target, and a target of 0 or below means 30.
    const auto frameRate = [&] {
        if (options.fps) return *options.fps;
        const int target = engine::Application::targetFrameRate();
        return target > 0 ? target : 30;
    };
    // With --seconds 1 and steps of 0.1, a sum of 0.9999999999999999 counts as 1, so no eleventh
    // frame runs. Without --seconds this is false for the whole run.
    const auto timeUp = [&] { return options.seconds && engine::Time::timeAsDouble() + 1e-9 >= *options.seconds; };

    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    engine::FrameClock clock(seconds());
    bool paused = false;
    while (!timeUp() && !engine::Application::IsQuitRequested() && !g_interrupted) {
        if (screen) screen->HandleEvents();
        if (screen && screen->paused()) {
            // As a phone does with an app sent to the background: no frames
            // at all, so nothing the game times moves on meanwhile.
            paused = true;
            screen->WaitForEvents(100);
            // Goes back through the loop's conditions, so a signal still ends a paused run. The
            // script is skipped as well: its times are game time, which stands still.
            continue;
        }
        // Called once, on the first round after a pause and before clock.last() is used below, so
        // that the time away is not taken for one long frame.
        if (paused) clock.Resume(seconds());
        paused = false;
        if (script) script->BeforeFrame();
        if (options.headless || options.fps) {
            // Each frame advances the game by one period, however long it really took: --fps 50
            // gives steps of 0.02 s. There is no sleep on this path.
            engine.Step(1.0 / frameRate());
        } else {
            // Waits until one period after the last tick: a tick at 2.0 s and a rate of 50 wake it
            // 2.02 s after began. If that moment has passed already, sleep_until returns at once
            // and the late frame follows directly.
            std::this_thread::sleep_until(began + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(clock.last() + 1.0 / frameRate())));
            const double now = seconds();
            const double since = now - clock.last();
            const double step = clock.Tick(now);
            if (since > 1.0)
                engine::Debug::Trace("the clock stalled for " + Fixed(since) + " s; the frame steps " + Fixed(step) +
                                     " s");
            engine.Step(step);
        }
    }
    // Comes before the checks below, so that whatever the engine still does at its end has
    // happened when the recording is finished.
    engine.Shutdown();
    // Failures are gathered, not returned at once, so a broken recording does not hide a missing
    // screenshot.
    int failed = 0;
    if (sound && !sound->Finish()) {
        std::cerr << "gloamwick: cannot write the recording " << recording << ": it " << sound->recordingError()
                  << "\n";
        failed = 1;
    }
    if (screen) {
        // These are left over when the run ended first, for example a picture asked for at 8 s
        // with --seconds 5.
        for (const auto& [file, at] : screen->PendingScreenshots()) {
            std::cerr << "gloamwick: the screenshot " << engine::Printable(file.string()) << " at " << Fixed(at)
                      << " s was not taken: the run ended at " << Fixed(engine::Time::timeAsDouble())
                      << " s of game time\n";
            failed = 1;
        }
        if (!screen->ScreenshotsOk()) failed = 1;
    }
    // A lost output outranks the game's code: after "quit 3" with a screenshot never taken, the
    // process returns 1. A run ended by --seconds or by a signal returns 0 if the game had not
    // asked to quit.
    if (failed) return failed;
    // The code the game quit with is the process's, for whatever started it.
    return engine::Application::IsQuitRequested() ? engine::Application::QuitExitCode() : 0;
}
