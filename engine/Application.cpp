#include "engine/Application.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Debug.h"

extern char** environ;

#ifndef GLOAMWICK_VERSION
// A build without it would report a made-up version; fail it instead.
#error "GLOAMWICK_VERSION must be defined by the build"
#endif

namespace engine {
namespace {

struct Listener {
    int token;
    std::function<void()> callback;
};

struct ApplicationState {
    int targetFrameRate = Application::kDefaultTargetFrameRate;
    bool quitRequested = false;
    int exitCode = 0;
    std::vector<Listener> lowMemoryListeners;
    int nextToken = 1;
    bool runtimeUI = true;
    int flushCount = 0;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

bool IsRegistered(int token) {
    const auto& listeners = State().lowMemoryListeners;
    return std::any_of(listeners.begin(), listeners.end(), [token](const Listener& l) { return l.token == token; });
}

constexpr const char* kDefaultUrlOpener = "xdg-open";

struct UrlState {
    Application::OpenUrlMode mode = Application::OpenUrlMode::Launch;
    std::string program = kDefaultUrlOpener;
    std::function<void(const std::string&)> testOpener;
};

UrlState& Urls() {
    static UrlState state;
    return state;
}

// Openers still running, counted by the threads that reap them. Never
// destroyed: a reaper may still be waiting on a browser while the process
// exits, and must not find its mutex gone.
struct Openers {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

Openers& RunningOpeners() {
    static Openers* openers = new Openers;
    return *openers;
}

// Why the address may not be opened, or empty when it may. Deliberately
// narrower than what browsers accept: only what a link button of the game
// needs, so nothing can reach the opener as an option, a local file or a
// script.
std::string WhyRefused(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the address holds whitespace or control characters";
        if (c >= 0x80) return "the address holds non-ASCII characters (percent-encode them)";
        // Browsers read a backslash as a slash, so it could move the host
        // away from where this check found it.
        if (c == '\\') return "the address holds a backslash";
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return "the address is not absolute (no scheme)";
    std::string scheme;
    for (const unsigned char c : url.substr(0, colon)) {
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "the address is not absolute (no scheme)";
        scheme += static_cast<char>(std::tolower(c));
    }
    if (scheme != "http" && scheme != "https") return "only http and https addresses are opened";

    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return "the address has no host";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    std::string_view port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "the address has a malformed host";
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return "the address has a malformed host";
        if (!after.empty()) port = after.substr(1);
    } else {
        const auto portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
    }
    if (host.empty()) return "the address has no host";
    for (const unsigned char c : port)
        if (!std::isdigit(c)) return "the address has a malformed port";
    return {};
}

// posix_spawnp with an argument vector: the address reaches the opener as
// one argument, never through a shell that would read $(...), ; or `...`.
bool Launch(const std::string& program, const std::string& url) {
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogError("Application.OpenURL: could not start " + program + ": " + std::strerror(error));
        return false;
    }
    Openers& openers = RunningOpeners();
    {
        std::lock_guard lock(openers.mutex);
        ++openers.running;
    }
    // Not waited for here, but reaped, so that no opener is left behind as
    // a zombie for the rest of the run.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
        Openers& o = RunningOpeners();
        {
            std::lock_guard lock(o.mutex);
            --o.running;
        }
        o.done.notify_all();
    }).detach();
    return true;
}

}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

std::string Application::version() { return GLOAMWICK_VERSION; }

void Application::Quit(int exitCode) {
    State().quitRequested = true;
    State().exitCode = exitCode;
}
bool Application::IsQuitRequested() { return State().quitRequested; }
int Application::QuitExitCode() { return State().exitCode; }

int Application::AddLowMemoryListener(std::function<void()> listener) {
    if (!listener) {
        Debug::LogWarning("Application: AddLowMemoryListener called with an empty callback; ignored.");
        return 0;
    }
    ApplicationState& state = State();
    const int token = state.nextToken++;
    state.lowMemoryListeners.push_back({token, std::move(listener)});
    return token;
}

void Application::RemoveLowMemoryListener(int token) {
    std::erase_if(State().lowMemoryListeners, [token](const Listener& l) { return l.token == token; });
}

void Application::RaiseLowMemory() {
    // A snapshot, so that a listener changing the list cannot invalidate the
    // loop or destroy the callable while it runs.
    const std::vector<Listener> snapshot = State().lowMemoryListeners;
    for (const Listener& listener : snapshot) {
        if (!IsRegistered(listener.token)) continue;
        try {
            listener.callback();
        } catch (...) {
            LogCurrentException("Application.RaiseLowMemory");
        }
    }
}

bool Application::OpenURL(const std::string& url) {
    if (const std::string why = WhyRefused(url); !why.empty()) {
        Debug::LogError("Application.OpenURL: refused \"" + Printable(url) + "\": " + why);
        return false;
    }
    UrlState& urls = Urls();
    if (urls.testOpener) {
        // A copy: the recorder may replace itself while it runs.
        const auto opener = urls.testOpener;
        opener(url);
        return true;
    }
    if (urls.mode == OpenUrlMode::Log) {
        Debug::Log("Application.OpenURL: " + url + " (no window: not opened)");
        return true;
    }
    return Launch(urls.program, url);
}

void Application::SetOpenUrlMode(OpenUrlMode mode) { Urls().mode = mode; }

void Application::SetUrlOpenerProgram(std::string program) {
    Urls().program = program.empty() ? std::string(kDefaultUrlOpener) : std::move(program);
}

void Application::SetUrlOpenerForTesting(std::function<void(const std::string&)> opener) {
    Urls().testOpener = std::move(opener);
}

void Application::WaitForUrlOpeners() {
    Openers& openers = RunningOpeners();
    std::unique_lock lock(openers.mutex);
    openers.done.wait(lock, [&] { return openers.running == 0; });
}

void Application::Reset() {
    // A recorder left by an earlier run may hold on to things that are gone.
    Urls() = UrlState{};
    ApplicationState& state = State();
    state.targetFrameRate = kDefaultTargetFrameRate;
    state.quitRequested = false;
    state.exitCode = 0;
    state.lowMemoryListeners.clear();
    // Tokens keep counting so that one kept from before a reset can never
    // remove a listener added after it.
}

bool DebugManager::enableRuntimeUI() { return State().runtimeUI; }
void DebugManager::SetEnableRuntimeUI(bool enable) { State().runtimeUI = enable; }
void DebugManager::Reset() { State().runtimeUI = true; }

void GL::Flush() { ++State().flushCount; }
int GL::FlushCount() { return State().flushCount; }
void GL::Reset() { State().flushCount = 0; }

}  // namespace engine
