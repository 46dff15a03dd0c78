/*
 * Queues raw pointer and key events and turns them, once per Sample, into held, down and up flags
 * for each control. The feed functions only append to the queue; Sample moves events into the
 * button map and the pointer position, and the getters read just those. All of it lives in one
 * static State without a lock, so feeding, sampling and reading belong on one thread.
 */
#include "engine/Input.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

// The pointer shares the bookkeeping of the keys under an id no key has.
constexpr int kPointer = -1;

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct Event {
    int control = kPointer;
    glm::vec2 position{0.0f, 0.0f};
    bool down = false;
};

struct State {
    std::vector<Event> queue;
    std::map<int, ButtonState> buttons;
    glm::vec2 position{0.0f, 0.0f};
    // Where the last fed pointer event was, so that a bad coordinate can fall
    // back to it even before it has been sampled.
    glm::vec2 lastFed{0.0f, 0.0f};
};

State& S() {
    static State state;
    return state;
}

ButtonState Button(int control) {
    const auto& buttons = S().buttons;
    const auto found = buttons.find(control);
    // A control that has had no event reads as all false, and asking about it adds no entry.
    return found == buttons.end() ? ButtonState{} : found->second;
}

int KeyId(KeyCode key) { return static_cast<int>(key); }

}  // namespace

bool Input::GetPointerHeld() { return Button(kPointer).held; }
bool Input::GetPointerDown() { return Button(kPointer).down; }
bool Input::GetPointerUp() { return Button(kPointer).up; }
glm::vec2 Input::pointerPosition() { return S().position; }

bool Input::GetKey(KeyCode key) { return Button(KeyId(key)).held; }
bool Input::GetKeyDown(KeyCode key) { return Button(KeyId(key)).down; }
bool Input::GetKeyUp(KeyCode key) { return Button(KeyId(key)).up; }

void Input::FeedPointer(float x, float y, bool down) {
    State& s = S();
    glm::vec2 at{x, y};
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Debug::LogWarning("Input: pointer position (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") is not a number; the last known position is used");
        // One bad coordinate replaces both, and the button state is still queued, so a release is
        // not lost.
        at = s.lastFed;
    }
    s.lastFed = at;
    s.queue.push_back({kPointer, at, down});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (key == KeyCode::None) {
        Debug::LogWarning("Input: a key event without a key was ignored");
        return;
    }
    S().queue.push_back({KeyId(key), {}, down});
}

void Input::Sample() {
    State& s = S();
    // Down and up last for one sample, so they are cleared first; held carries over.
    for (auto& [control, button] : s.buttons) button.down = button.up = false;
    std::vector<Event> later;
    std::set<int> waiting;  // controls whose next change belongs to a later frame
    for (const Event& e : s.queue) {
        if (waiting.contains(e.control)) {
            later.push_back(e);
            continue;
        }
        ButtonState& button = s.buttons[e.control];
        if (e.down != button.held) {
            // For press, release, press fed together, the first sample takes the press, the second
            // the release and the third the last press.
            if (button.down || button.up) {
                waiting.insert(e.control);
                later.push_back(e);
                continue;
            }
            button.held = e.down;
            (e.down ? button.down : button.up) = true;
        }
        // A deferred event does not get here, so the position stays in step with the button state
        // of this frame.
        if (e.control == kPointer) s.position = e.position;
    }
    s.queue = std::move(later);
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
