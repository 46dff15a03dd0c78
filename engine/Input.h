#pragma once
// The player's input as the game reads it: the primary pointer (the first
// touch on the phone, the mouse's first button on a desktop) and a few keys.
//
// Whoever drives the engine (a front end, a script, a test) feeds raw events
// at any time with FeedPointer and FeedKey; the engine samples them once per
// frame, at the input stage, and that sample is what every component sees for
// the whole frame. Events fed during a frame count from the next sample.
//
// A sample applies, per control, the queued events in order up to the first
// one that would change the control a second time; that one and everything
// after it for the same control wait for the next frame. So a press and a
// release fed between two frames are never lost: the first frame sees the
// press (down, held), the next one the release (up, not held). Moves of the
// pointer that do not change its button state are folded into the frame.

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode { None, Return, Escape, Space, Backspace };

class Input {
public:
    // Canvas coordinates: 1920 by 1080, origin at the bottom-left corner.
    static constexpr float kCanvasWidth = 1920.0f;
    static constexpr float kCanvasHeight = 1080.0f;

    static bool GetPointerHeld();
    // True only in the frame whose sample pressed it.
    static bool GetPointerDown();
    // True only in the frame whose sample released it.
    static bool GetPointerUp();
    // Where the pointer was at the last event applied; a released pointer
    // keeps its last position.
    static glm::vec2 pointerPosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Driver side. Coordinates are canvas coordinates and are not clamped (a
    // mouse may leave the window). A coordinate that is not finite is logged
    // and the last known position is used instead.
    static void FeedPointer(float x, float y, bool down);
    // KeyCode::None is logged and ignored.
    static void FeedKey(KeyCode key, bool down);

    // Engine side: turns the queued events into this frame's state.
    static void Sample();
    // Nothing held, nothing queued, pointer at the origin: a fresh engine.
    static void Reset();
};

}  // namespace engine
