#include "engine/Application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Debug.h"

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

void Application::Reset() {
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
