/*
 * Feeds made-up clock readings to the frame clock and checks the steps it returns, first alone and
 * then driving the engine. The table cases need only Tick; the later tests pass each returned step
 * to the engine and watch game time, the frame count and a waiting coroutine. No test sleeps, so
 * stalls of seconds or an hour cost nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

struct StepCase {
    const char* what;
    double since;     // seconds of the real clock since the last frame began
    double expected;  // the step the frame gets
};

class FrameClockStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameClockStepTest, AFrameStepsByTheTimeSinceTheLastUpToAThirdOfASecond) {
    const StepCase c = GetParam();
    FrameClock clock(100.0);
    // For the five-second stall, the reading 105.0 gives 1/3 and 105.02 then gives 0.02. Had the
    // clock moved on only by the cut step, more than four seconds would remain and the second tick
    // would give 1/3 again.
    EXPECT_NEAR(clock.Tick(100.0 + c.since), c.expected, 1e-9) << c.what;
    // The next frame counts from this one, not from where the step was cut.
    EXPECT_NEAR(clock.Tick(100.0 + c.since + 0.02), 0.02, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameClockStepTest,
                         ::testing::Values(StepCase{"a frame at 60 fps", 1.0 / 60.0, 1.0 / 60.0},
                                           StepCase{"a slow frame just under the bound", 0.3, 0.3},
                                           StepCase{"exactly the bound", 1.0 / 3.0, 1.0 / 3.0},
                                           StepCase{"a stall of five seconds", 5.0, 1.0 / 3.0},
                                           StepCase{"a suspended laptop", 3600.0, 1.0 / 3.0},
                                           StepCase{"a clock read twice in a row", 0.0, 0.0}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(FrameClockTest, AClockThatSeemsToGoBackStepsByNothingAndKeepsItsPlace) {
    FrameClock clock(10.0);
    EXPECT_DOUBLE_EQ(clock.Tick(9.0), 0.0);
    EXPECT_DOUBLE_EQ(clock.last(), 10.0);
    // Counted from 10.0. Had the clock accepted the reading 9.0, the gap would be 1.05 and the
    // step would be cut to 1/3.
    EXPECT_NEAR(clock.Tick(10.05), 0.05, 1e-9);
}

struct Waiter : Behaviour {
    // Negative until the wait is over, so a check for less than zero means still waiting.
    double resumedAt = -1.0;
    Routine Wait(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt = Time::timeAsDouble();
    }
};

// The frame loop driven by the real clock's steps, with the real clock's
// readings made up: 60 frames a second, then a stall or a pause.
class RealClockRun {
public:
    explicit RealClockRun(TestEngine& t) : t_(t), clock_(0.0) {}
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now_ += 1.0 / 60.0;
            t_.engine().Step(clock_.Tick(now_));
        }
    }
    // Takes no frame itself: the gap shows up in the next Tick, which cuts it to the maximum step.
    void Stall(double seconds) { now_ += seconds; }
    // Moves the clock's starting point to the end of the pause, so the next frame counts from
    // there. No engine step runs meanwhile.
    void Pause(double seconds) {
        now_ += seconds;
        clock_.Resume(now_);
    }

private:
    TestEngine& t_;
    FrameClock clock_;
    double now_ = 0.0;
};

TEST(FrameClockTest, AStallSlowsTheGameByAFrameInsteadOfJumpingIt) {
    TestEngine t;
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Wait(2.0f));
    RealClockRun run(t);
    run.Frames(60);
    const double before = Time::timeAsDouble();
    run.Stall(20.0);
    run.Frames(1);
    EXPECT_NEAR(Time::timeAsDouble() - before, FrameClock::kMaximumStep, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), FrameClock::kMaximumStep, 1e-6);
    EXPECT_LT(waiter->resumedAt, 0.0) << "a two-second wait outlived by the stall alone";
    // Two seconds of game time are still two: 1 + 1/3 by now, 2/3 to come.
    run.Frames(39);
    EXPECT_LT(waiter->resumedAt, 0.0);
    // So far 1 + 1/3 + 39/60 makes about 1.983 seconds. The next frame lands on 2.0, where
    // rounding may fall either way, so a second one makes sure the wait has ended.
    run.Frames(2);
    EXPECT_NEAR(waiter->resumedAt, 2.0, 1.0 / 60.0);
}

TEST(FrameClockTest, APausedGameTakesNoStepsAndGoesOnWhereItStopped) {
    TestEngine t;
    RealClockRun run(t);
    run.Frames(30);
    const double before = Time::timeAsDouble();
    const int frames = Time::frameCount();
    run.Pause(10.0);
    EXPECT_EQ(Time::frameCount(), frames);
    // Without the resume this frame would see a gap of over ten seconds and step by 1/3 instead of
    // 1/60.
    run.Frames(1);
    EXPECT_NEAR(Time::timeAsDouble() - before, 1.0 / 60.0, 1e-9) << "the pause is not owed afterwards";
}

}  // namespace
