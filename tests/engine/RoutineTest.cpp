/*
 * Pins down, frame by frame, when routines started on a component begin, resume and end. Each test
 * makes a TestEngine, starts routines on a Host, advances time with Step, RunFrames or RunSeconds,
 * and then reads what the routines left in the Host's fields or in local variables. Those locals
 * are passed by reference, so they must outlive every step that can still resume the routine.
 * StartCoroutine itself runs the first step, which is why the expected counts are one higher than
 * the number of frames run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Its routines record their progress either in trace, side by side with Update and LateUpdate, or
// through references to the caller's variables.
struct Host : Behaviour {
    std::vector<std::string> trace;
    // Stays -1 until the wait in Waits has ended.
    int resumedAtFrame = -1;
    int updateSeen = -1;

    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }

    Routine Waits(float seconds) {
        trace.push_back("before");
        co_await WaitForSeconds(seconds);
        resumedAtFrame = Time::frameCount();
        trace.push_back("after");
    }
    Routine OneFrame() {
        co_await NextFrame{};
        trace.push_back("next frame");
    }
    Routine FrameEnd() {
        co_await EndOfFrame{};
        trace.push_back("end of frame");
    }
    Routine Child(std::vector<std::string>& out) {
        out.push_back("child first step");
        co_await NextFrame{};
        out.push_back("child done");
    }
    Routine Parent(std::vector<std::string>& out) {
        out.push_back("parent first step");
        // Awaiting a routine that was not started runs it as part of this one. Its first step
        // happens at once, and the parent goes on in the same frame in which the child ends.
        co_await Child(out);
        out.push_back("parent after child");
    }
    // Started between frames, it counts its first step and then one per frame, so two frames give
    // 3.
    Routine Forever(int& counter) {
        for (;;) {
            ++counter;
            co_await NextFrame{};
        }
    }
    Routine Throws(int& steps) {
        ++steps;
        // Puts the throw into a later frame, where the engine resumes the routine, and not into
        // the StartCoroutine call.
        co_await NextFrame{};
        ++steps;
        throw std::runtime_error("routine failed");
    }
    Routine StopsAllFromInside(int& steps) {
        ++steps;
        co_await NextFrame{};
        StopAllCoroutines();
        ++steps;  // runs: the stop takes effect at the next wait
        // Never resumed after the stop, so steps ends at 2 and not at 3.
        co_await NextFrame{};
        ++steps;
    }
};

// Each test creates its TestEngine before calling this.
Host* NewHost() { return GameObject::Create("host")->AddComponent<Host>(); }

class RoutineTest : public ::testing::Test {};

TEST_F(RoutineTest, FirstStepsRunInsideStartCoroutine) {
    TestEngine t;
    Host* h = NewHost();
    std::vector<std::string> out;
    h->StartCoroutine(h->Parent(out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent first step", "child first step"}));
    t.Step();
    EXPECT_EQ(out,
              (std::vector<std::string>{"parent first step", "child first step", "child done", "parent after child"}));
}

struct WaitCase {
    double fps;
    float seconds;
    int frames;  // frames after the one it began in
};

class WaitForSecondsTest : public ::testing::TestWithParam<WaitCase> {};

// The expected count is seconds times fps, rounded up and never below one. Half a second at 31 fps
// is 15.5 and so 16 frames; a zero or negative time still waits for the next frame.
TEST_P(WaitForSecondsTest, EndsAtTheFirstFrameAtWhichItsTimeHasPassed) {
    const WaitCase c = GetParam();
    TestEngine t(c.fps);
    // Moves the start away from frame zero. A 1 s wait at 31 fps that was measured from the
    // engine's start would end 28 frames after it began and not 31.
    t.RunFrames(3);
    Host* h = NewHost();
    const int began = Time::frameCount();
    h->StartCoroutine(h->Waits(c.seconds));
    // The five extra frames let a slightly late resume show up as its real frame number and not as
    // the unset -1.
    t.RunFrames(c.frames + 5);
    EXPECT_EQ(h->resumedAtFrame - began, c.frames) << c.seconds << " s at " << c.fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(Timing, WaitForSecondsTest,
                         ::testing::Values(WaitCase{31, 0.009f, 1}, WaitCase{61, 0.009f, 1}, WaitCase{31, 0.0f, 1},
                                           WaitCase{61, 0.0f, 1}, WaitCase{31, -1.0f, 1}, WaitCase{31, 1.0f, 31},
                                           WaitCase{61, 1.0f, 61}, WaitCase{31, 0.5f, 16}, WaitCase{61, 0.5f, 31}),
                         [](const auto& tested) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign becomes an m: -1 s at 31 fps is named m1000ms_at_31fps.
                             // The frame rate keeps names with equal times apart.
                             const WaitCase& c = tested.param;
                             std::string s = std::to_string(static_cast<int>(c.seconds * 1000));
                             for (char& ch : s)
                                 if (ch == '-') ch = 'm';
                             return s + "ms_at_" + std::to_string(static_cast<int>(c.fps)) + "fps";
                         });

TEST_F(RoutineTest, ResumesBetweenUpdateAndLateUpdate) {
    TestEngine t;
    Host* h = NewHost();
    t.Step();
    // Drops what the first frame recorded, so the trace below holds exactly one frame.
    h->trace.clear();
    h->StartCoroutine(h->OneFrame());
    t.Step();
    EXPECT_EQ(h->trace, (std::vector<std::string>{"Update", "next frame", "LateUpdate"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    TestEngine t;
    Host* h = NewHost();
    t.Step();
    h->trace.clear();
    h->StartCoroutine(h->FrameEnd());  // outside a frame: the next frame's end
    t.Step();
    EXPECT_EQ(h->trace, (std::vector<std::string>{"Update", "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameTheConditionHolds) {
    TestEngine t;
    Host* h = NewHost();
    bool flag = false;
    int resumed = -1;
    // A static function and not a capturing lambda: a lambda's captures live in the closure
    // object, which may be gone when the coroutine resumes, while parameters are kept in the
    // coroutine frame.
    struct Local {
        static Routine Run(bool& flag, int& resumed) {
            co_await WaitUntil([&] { return flag; });
            resumed = Time::frameCount();
        }
    };
    h->StartCoroutine(Local::Run(flag, resumed));
    t.RunFrames(5);
    EXPECT_EQ(resumed, -1);
    flag = true;
    t.Step();
    // Five frames passed with the flag down, so the sixth is the first on which the condition
    // holds.
    EXPECT_EQ(resumed, 6);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsForItsEnd) {
    TestEngine t;
    Host* h = NewHost();
    int resumed = -1;
    Coroutine slow = h->StartCoroutine(h->Waits(0.1f));
    struct Local {
        static Routine Run(Coroutine c, int& resumed) {
            co_await c;
            resumed = Time::frameCount();
        }
    };
    h->StartCoroutine(Local::Run(slow, resumed));
    t.RunSeconds(0.5);
    // The waiter may go on in the frame in which the slow routine ends or in the one after; both
    // are accepted.
    EXPECT_GE(resumed, h->resumedAtFrame);
    EXPECT_LE(resumed, h->resumedAtFrame + 1);
    // Also rules out that neither routine resumed, as both frame numbers would then still be -1
    // and pass the two comparisons above.
    EXPECT_FALSE(slow.IsRunning());
}

TEST_F(RoutineTest, RoutineEndsWithDeactivationOrDestroyButNotWithDisable) {
    TestEngine t;
    Host* h = NewHost();
    int counter = 0;
    h->StartCoroutine(h->Forever(counter));
    t.RunFrames(2);
    EXPECT_EQ(counter, 3);
    h->SetEnabled(false);
    t.RunFrames(2);
    EXPECT_EQ(counter, 5) << "disabling the component does not stop its routines";
    h->gameObject()->SetActive(false);
    t.RunFrames(2);
    h->gameObject()->SetActive(true);
    t.RunFrames(2);
    EXPECT_EQ(counter, 5) << "deactivation ends them for good";

    Host* other = NewHost();
    int c2 = 0;
    other->StartCoroutine(other->Forever(c2));
    Object::Destroy(other->gameObject());
    t.RunFrames(3);
    // Only the first step counts, as Destroy was called before the next frame could resume the
    // routine.
    EXPECT_EQ(c2, 1);
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndLogged) {
    TestEngine t;
    Host* h = NewHost();
    h->gameObject()->SetActive(false);
    int counter = 0;
    Coroutine c = h->StartCoroutine(h->Forever(counter));
    // Not even the first step may run, and the returned handle must still be usable and report
    // that nothing is running.
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
}

TEST_F(RoutineTest, StopCoroutineAndStopAllFromInside) {
    TestEngine t;
    Host* h = NewHost();
    int a = 0, b = 0;
    Coroutine ca = h->StartCoroutine(h->Forever(a));
    h->StartCoroutine(h->Forever(b));
    h->StopCoroutine(ca);
    t.RunFrames(2);
    // Stopped before any frame ran, so a has only its first step, while b has 1 + 2.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);

    int steps = 0;
    h->StartCoroutine(h->StopsAllFromInside(steps));
    t.RunFrames(3);
    EXPECT_EQ(steps, 2);
    // Routines resume in the order they were started, so b gets one more step, from 3 to 4, before
    // the later routine stops them both in that same frame.
    EXPECT_EQ(b, 4) << "the sibling routine was stopped too";
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedWithItsNameAndEnds) {
    TestEngine t;
    Host* h = NewHost();
    int steps = 0;
    h->StartCoroutine(h->Throws(steps));
    t.RunFrames(3);
    EXPECT_EQ(steps, 2);
    const auto* line = t.log().First(LogType::Exception);
    // An ASSERT, because the pointer is dereferenced next.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "routine failed");
    // The stack text must name the class and the routine, even though the engine and not the test
    // resumed it.
    EXPECT_NE(line->stack.find("Host.Throws ()"), std::string::npos) << line->stack;
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

}  // namespace
