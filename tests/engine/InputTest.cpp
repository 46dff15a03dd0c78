#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// What one frame's components see, read in Update as the game reads it.
struct Seen {
    bool held = false;
    bool down = false;
    bool up = false;
    glm::vec2 position{0.0f, 0.0f};
    bool keyHeld = false;
    bool keyDown = false;
    bool keyUp = false;
    // Compares the floats exactly, which holds because a fed position is expected back unchanged,
    // with no arithmetic on the way.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Turns a snapshot into one line for failure messages. A flag that is off prints as a dash, so
// columns keep their order: held and down at (10, 20) with no key gives "held down - (10.000000,
// 20.000000) key - - -".
std::string Describe(const Seen& s) {
    std::string out;
    out += s.held ? "held " : "- ";
    out += s.down ? "down " : "- ";
    out += s.up ? "up " : "- ";
    out += "(" + std::to_string(s.position.x) + ", " + std::to_string(s.position.y) + ") key ";
    out += s.keyHeld ? "held " : "- ";
    out += s.keyDown ? "down " : "- ";
    out += s.keyUp ? "up" : "-";
    return out;
}

// Takes its snapshot before it feeds anything, so an event fed from Update can never show up in
// the snapshot of that same frame unless Input applied it at once to an earlier sample.
struct InputReader : Behaviour {
    std::vector<Seen> frames;
    // Fed from inside the frame, to see when it takes effect.
    std::vector<std::pair<int, bool>> feedInUpdate;  // frame, pointer down
    void Update() override {
        frames.push_back({Input::GetPointerHeld(), Input::GetPointerDown(), Input::GetPointerUp(),
                          Input::pointerPosition(), Input::GetKey(KeyCode::Return), Input::GetKeyDown(KeyCode::Return),
                          Input::GetKeyUp(KeyCode::Return)});
        // Frame numbers start at 1 while indices in frames start at 0, so an entry {1, true} is
        // fed just after frames[0] was stored.
        for (const auto& [frame, down] : feedInUpdate)
            if (frame == Time::frameCount()) Input::FeedPointer(5.0f, 5.0f, down);
    }
};

struct Feed {
    enum Kind { Pointer, Key } kind;
    bool down;
    // Ignored for Key events, which the test passes on with the down flag alone.
    glm::vec2 at{0.0f, 0.0f};
};

struct Case {
    const char* label;
    // Events fed before each frame, one list per frame.
    std::vector<std::vector<Feed>> beforeFrame;
    // One snapshot per list in beforeFrame. A row with differing lengths stops the test at the
    // size check.
    std::vector<Seen> expected;
};

// The position defaults to the origin, and moving the pointer means feeding the same down value
// again at another point.
constexpr Feed P(bool down, float x = 0.0f, float y = 0.0f) { return {Feed::Pointer, down, {x, y}}; }
constexpr Feed K(bool down) { return {Feed::Key, down, {}}; }

// held, down, up, position, key held, key down, key up
Seen S(bool held, bool down, bool up, glm::vec2 at = {0, 0}, bool kh = false, bool kd = false, bool ku = false) {
    return {held, down, up, at, kh, kd, ku};
}

class InputTest : public ::testing::Test {
protected:
    // Must stay above reader: members are initialised in declaration order, and the initialiser of
    // reader already creates a GameObject.
    TestEngine t;
    InputReader* reader = GameObject::Create("reader")->AddComponent<InputReader>();
};

TEST_F(InputTest, FedEventsBecomeOneChangePerFrameAndNoTouchIsLost) {
    const Case cases[] = {
        {"press, hold, release",
         {{P(true, 10, 20)}, {}, {P(false, 10, 20)}, {}},
         {S(true, true, false, {10, 20}), S(true, false, false, {10, 20}), S(false, false, true, {10, 20}),
          S(false, false, false, {10, 20})}},
        {"press and release between two frames: down first, up the next frame",
         {{P(true, 10, 20), P(false, 30, 40)}, {}, {}},
         {S(true, true, false, {10, 20}), S(false, false, true, {30, 40}), S(false, false, false, {30, 40})}},
        {"two taps between two frames play out over four",
         {{P(true, 1, 1), P(false, 2, 2), P(true, 3, 3), P(false, 4, 4)}, {}, {}, {}},
         {S(true, true, false, {1, 1}), S(false, false, true, {2, 2}), S(true, true, false, {3, 3}),
          S(false, false, true, {4, 4})}},
        {"moves while held fold into the frame and press nothing again",
         {{P(true, 10, 10), P(true, 50, 60)}, {P(true, 70, 80)}},
         {S(true, true, false, {50, 60}), S(true, false, false, {70, 80})}},
        {"a move after a tap waits behind the release",
         {{P(true, 10, 10), P(false, 10, 10), P(false, 99, 99)}, {}},
         {S(true, true, false, {10, 10}), S(false, false, true, {99, 99})}},
        {"a release with nothing held only moves the pointer",
         {{P(false, 7, 8)}, {}},
         {S(false, false, false, {7, 8}), S(false, false, false, {7, 8})}},
        {"the Return key follows the same rule",
         {{K(true), K(false)}, {}, {}},
         {S(false, false, false, {0, 0}, true, true, false), S(false, false, false, {0, 0}, false, false, true),
          S(false, false, false)}},
        {"a control waiting for its next frame does not hold up the others",
         {{P(true, 5, 5), P(false, 5, 5), K(true)}, {}},
         {S(true, true, false, {5, 5}, true, true, false), S(false, false, true, {5, 5}, true, false, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Input::Reset();
        reader->frames.clear();
        for (const auto& feeds : c.beforeFrame) {
            for (const Feed& f : feeds) {
                if (f.kind == Feed::Pointer)
                    Input::FeedPointer(f.at.x, f.at.y, f.down);
                else
                    Input::FeedKey(KeyCode::Return, f.down);
            }
            t.Step();
        }
        ASSERT_EQ(reader->frames.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(reader->frames[i], c.expected[i]) << "frame " << i + 1 << ": saw " << Describe(reader->frames[i])
                                                        << ", wanted " << Describe(c.expected[i]);
    }
}

TEST_F(InputTest, WhatIsFedDuringAFrameCountsFromTheNextSample) {
    // The press fed in frame 1 is sampled by frame 2 and still held in frame 3. The release fed in
    // frame 3 appears as up in frame 4, which is why frames[2] must still show the pointer as
    // held.
    reader->feedInUpdate = {{1, true}, {3, false}};
    t.RunFrames(4);
    ASSERT_EQ(reader->frames.size(), 4u);
    EXPECT_FALSE(reader->frames[0].held) << "fed in frame 1's Update, after its sample";
    EXPECT_TRUE(reader->frames[1].down);
    EXPECT_TRUE(reader->frames[2].held);
    EXPECT_FALSE(reader->frames[2].up);
    EXPECT_TRUE(reader->frames[3].up);
}

TEST_F(InputTest, TheStateStaysPutBetweenFramesAndFeedingAloneChangesNothing) {
    Input::FeedPointer(100, 200, true);
    EXPECT_FALSE(Input::GetPointerHeld()) << "nothing counts before the engine samples";
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(0, 0));
    t.Step();
    // A queued release must not disturb what was sampled: held, down and the position keep the
    // values from the step above until another step runs.
    Input::FeedPointer(300, 400, false);
    EXPECT_TRUE(Input::GetPointerHeld());
    EXPECT_TRUE(Input::GetPointerDown()) << "still the last frame's sample";
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 200));
}

TEST_F(InputTest, BadEventsAreLoggedAndFallBackSafely) {
    // NaN and infinity stand for coordinates that cannot be placed on a screen. The valid event
    // fed first gives Input a known position to fall back to.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Input::FeedPointer(40, 50, false);
    t.Step();

    // One bad coordinate discards the pair: the result is (40, 50), not (40, 10). The press
    // carried by the same event is kept.
    Input::FeedPointer(nan, 10, true);
    Input::FeedKey(KeyCode::None, true);
    t.Step();
    EXPECT_TRUE(Input::GetPointerDown()) << "the press itself still counts";
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(40, 50)) << "at the last known position";

    Input::FeedPointer(60, inf, true);
    t.Step();
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(40, 50));
    // One warning for the NaN position, one for the key event without a key and one for the
    // infinite position.
    EXPECT_EQ(t.log().CountType(LogType::Warning), 3);
    EXPECT_TRUE(t.log().Contains("Input: pointer position"));
    EXPECT_TRUE(t.log().Contains("Input: a key event without a key was ignored"));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST(InputFreshEngineTest, ANewEngineStartsWithNothingHeldOrQueued) {
    TestEngine t;
    Input::FeedPointer(10, 10, true);
    Input::FeedKey(KeyCode::Return, true);
    t.Step();
    ASSERT_TRUE(Input::GetPointerHeld());
    // Stays unsampled at the restart, so the checks below cover both the sampled state and what
    // was still waiting.
    Input::FeedPointer(20, 20, false);  // left in the queue
    t.Restart();
    EXPECT_FALSE(Input::GetPointerHeld());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(0, 0));
    t.Step();
    EXPECT_FALSE(Input::GetPointerUp()) << "the old run's queue is gone";
    // A release with nothing held raises no up but does move the pointer, so a surviving event
    // would show here as (20, 20).
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(0, 0));
}

}  // namespace
