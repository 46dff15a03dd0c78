#pragma once
// Process-wide switches the game reads and flips: frame rate, quitting, the
// low-memory signal, plus the render pipeline's debug overlay and GL flushes,
// which headless are state only.

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    static constexpr int kDefaultTargetFrameRate = 30;

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The build's version, e.g. "0.1.0".
    static std::string version();

    // Only asks: the main loop ends the process when it sees the request.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int QuitExitCode();

    // Returns a token for removal; an empty callback is refused with a warning
    // and returns 0, which is never a valid token.
    static int AddLowMemoryListener(std::function<void()> listener);
    // Unknown tokens are ignored, so removing twice is harmless.
    static void RemoveLowMemoryListener(int token);
    // Calls the listeners in the order they were added. A listener may add or
    // remove listeners, itself included: one removed during the call is not
    // called afterwards, one added is first called on the next raise. A
    // listener that throws is logged and the others still run.
    static void RaiseLowMemory();

    // Opens an absolute http or https address (with a host, without
    // whitespace, control or non-ASCII characters) in the system's browser
    // through the system's opener, started without a shell and not waited
    // for. Anything else is refused with an error. True when the address was
    // handed on; the address is passed exactly as given.
    static bool OpenURL(const std::string& url);

    // Launch starts the opener; Log only writes the address to the log, for
    // runs without a window, where nobody would see a browser.
    enum class OpenUrlMode { Launch, Log };
    static void SetOpenUrlMode(OpenUrlMode mode);
    // Program looked up on PATH and given the address as its only argument;
    // "xdg-open" unless changed.
    static void SetUrlOpenerProgram(std::string program);
    // When set, accepted addresses go here instead of to the mode.
    static void SetUrlOpenerForTesting(std::function<void(const std::string&)> opener);
    // Blocks until every opener started so far has exited.
    static void WaitForUrlOpeners();

    static void Reset();
};

class DebugManager {
public:
    // The render pipeline's runtime debug overlay; on unless turned off.
    static bool enableRuntimeUI();
    static void SetEnableRuntimeUI(bool enable);
    static void Reset();
};

class GL {
public:
    static void Flush();
    static int FlushCount();
    static void Reset();
};

}  // namespace engine
