// The small scene components: flickering lights, random ambience, flip-books,
// timed switch-offs, clip players, scene changers and link buttons, each in a
// scene of its own on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Others/ChnageSceneAnimEvent.h"
#include "Core/Others/DisableTemp.h"
#include "Core/Others/LightFlick.h"
#include "Core/Others/OpenReportForm.h"
#include "Core/Others/OpenURL.h"
#include "Core/Others/PlayAnimation.h"
#include "Core/Others/RandomSounds.h"
#include "Core/Others/SimpleChangeEvent.h"
#include "Core/Others/SimpleChangeScene.h"
#include "Core/Others/StaticLoop.h"
#include "Scenes/SceneControls.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneEvent.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Sprite.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

constexpr const char* kScene = "Ambience Test";
constexpr const char* kTarget = "Ambience Target";
// One frame lasts 0.02 s here. A wait can end only on a frame, so the time limits below allow a
// frame or two on top of the nominal delay: a 0.1 s wait may show up as 0.10 to 0.14 s.
constexpr double kFps = 50.0;
constexpr double kDt = 1.0 / kFps;
// Slack for rounding when times in doubles are compared. It is far below one frame, so it cannot
// hide a step that came a frame early or late.
constexpr double kEps = 1e-6;

// Each test says what its scene holds; the one registered scene builds it.
std::function<void()> g_build;

double Now() { return Time::timeAsDouble(); }

// Shared fixture: a fresh engine per test, and one scene whose content comes from the function
// given to Load. The scene is registered by name and outlives a single test, so the content passes
// through the global g_build rather than through the registration itself.
class AmbienceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene(kScene, [] {
            // An empty std::function throws when called, so the scene simply stays empty when no
            // builder is set, as after TearDown.
            if (g_build) g_build();
        });
        SceneManager::RegisterScene(kTarget, [] { GameObject::Create("Target scene"); });
        // The real menu may not be registered in this test program; any scene
        // of that name shows where the event leads.
        if (!SceneManager::HasScene("Main Menu"))
            SceneManager::RegisterScene("Main Menu", [] { GameObject::Create("Stand-in menu"); });
    }

    void SetUp() override { Fresh(); }
    void TearDown() override {
        engine_.reset();
        // The builders capture locals of the tests by reference. Those are gone once the test body
        // ends, so the function is dropped and cannot be run by a later scene load.
        g_build = nullptr;
    }

    // A new run of the game, for each case of a table.
    void Fresh() {
        // The old engine must be gone before the new one is built. With the assignment below
        // alone, make_unique would construct the second engine while the first still existed.
        engine_.reset();
        engine_ = std::make_unique<TestEngine>(kFps);
    }
    TestEngine& t() { return *engine_; }

    // The builder has run by the time this returns, so tests may use the pointers it fills
    // straight away. Values that a component draws at random on start-up must therefore be queued
    // before this call.
    void Load(std::function<void()> build) {
        g_build = std::move(build);
        t().engine().LoadFirstScene(kScene);
    }

    void RunSeconds(double s) { t().RunSeconds(s); }
    int Exceptions() { return t().log().CountType(LogType::Exception); }
    // Counts log lines that have the given type and contain the fragment anywhere in the message.
    // The comparison is case-sensitive, and the log belongs to the current engine, so Fresh starts
    // the count again from zero.
    int CountContaining(const std::string& fragment, LogType type) {
        int n = 0;
        for (const auto& line : t().log().lines)
            n += line.type == type && line.message.find(fragment) != std::string::npos;
        return n;
    }

private:
    std::unique_ptr<TestEngine> engine_;
};

// ---------------------------------------------------------------- LightFlick

// Where a dip must go: steps of 0.01 in single precision, down while above
// the lower bound, then up while below the upper one.
std::vector<float> DipSteps(float start, float min, float max) {
    // Repeats the subtraction and addition in float, one step at a time, so rounding errors build
    // up as they do in the component and the results can be compared exactly. From 0.1 with bounds
    // 0.3 and 0.6 the first loop is skipped and the list starts at about 0.11.
    std::vector<float> steps;
    float x = start;
    while (x > min) steps.push_back(x -= 0.01f);
    while (x < max) steps.push_back(x += 0.01f);
    return steps;
}

struct Change {
    float value;
    double at;
};

// Settings for one lamp. The first three fields are in the order the case tables fill them, so
// {0.5f, 0.2f, 0.8f} is a light at 0.5 that moves between 0.2 and 0.8.
struct Lamp {
    float intensity = 1.0f;
    float min = 0.0f;
    float max = 1.0f;
    bool withLight = true;
    float waitTime = 1.0f;
};

class LightFlickTest : public AmbienceTest {
protected:
    void Build(const Lamp& lamp) {
        // Cleared first so that a lamp built without a light does not leave a pointer to one from
        // an earlier engine.
        light = nullptr;
        Load([&] {
            auto* go = GameObject::Create("Lamp");
            if (lamp.withLight) {
                light = go->AddComponent<Light>();
                light->intensity = lamp.intensity;
            }
            flick = go->AddComponent<LightFlick>();
            flick->minIntensity = lamp.min;
            flick->maxIntensity = lamp.max;
            flick->waitTime = lamp.waitTime;
        });
    }

    // The pause drawn when the object is switched on is replaced by the one
    // drawn when the component starts, so a start-up pause is queued twice.
    static void QueueStartPause(float pause) {
        // Call this before Build, since both draws happen during start-up. Values queued after
        // these two serve the pauses that follow, which is how the dip test pushes its second dip
        // out of reach.
        Random::QueueFloat(pause);
        Random::QueueFloat(pause);
    }

    // Every change of the intensity during `seconds`, with the time it showed.
    std::vector<Change> Record(double seconds) {
        std::vector<Change> changes;
        // Changes are measured against the intensity at the time of the call, so the starting
        // value is not recorded. The light is read on every frame and must exist throughout; tests
        // that lack or destroy it use RunSeconds instead.
        float last = light->intensity;
        const double end = Now() + seconds;
        // The small slack stops an accumulated rounding error in the clock from adding one more
        // frame at the end.
        while (Now() + 1e-9 < end) {
            t().Step();
            if (light->intensity != last) changes.push_back({last = light->intensity, Now()});
        }
        return changes;
    }

    // Checks the gaps between neighbouring changes, not the pause before the first. For a delay of
    // 0.1 s a gap must lie between 0.10 and 0.14 s. With fewer than two changes there is no gap to
    // check, so callers first make sure that something was recorded.
    static void ExpectCadence(const std::vector<Change>& changes, float delay) {
        for (std::size_t i = 1; i < changes.size(); ++i) {
            const double gap = changes[i].at - changes[i - 1].at;
            ASSERT_GE(gap, delay - kEps) << "step " << i;
            ASSERT_LE(gap, delay + 2 * kDt + kEps) << "step " << i;
        }
    }

    Light* light = nullptr;
    LightFlick* flick = nullptr;
};

// The whole recorded dip is compared with DipSteps value by value, then its timing and its turning
// points are checked separately. Both bounds may be overshot by at most one step of 0.01.
TEST_F(LightFlickTest, ADipStepsToTheFirstValuePastEachBoundAfterThePause) {
    struct Case {
        const char* name;
        Lamp lamp;
    };
    const Case cases[] = {
        {"defaults: about a hundred steps each way", {1.0f, 0.0f, 1.0f}},
        {"narrow band", {0.5f, 0.2f, 0.8f}},
        {"light below the lower bound brightens first", {0.1f, 0.3f, 0.6f}},
        {"light above the upper bound dims past it and comes back to it", {1.5f, 0.4f, 1.0f}},
    };
    constexpr float kPause = 0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        QueueStartPause(kPause);
        // Keeps the second dip out of the recording.
        Random::QueueFloat(1000.0f);
        Build(c.lamp);

        const std::vector<float> expected = DipSteps(c.lamp.intensity, c.lamp.min, c.lamp.max);
        // Leaves room for the slowest permitted run: 0.14 s a step, so about 200 steps of the
        // default lamp get 28 s, plus the pause. The last 2 s would reveal a change beyond the
        // expected ones.
        const std::vector<Change> changes = Record(kPause + expected.size() * (0.1 + 2 * kDt) + 2.0);

        // Must stay fatal: the loop below indexes both lists by the same number, and front() needs
        // at least one change.
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(changes[i].value, expected[i]) << "step " << i;
        // The loop starts with the component, on the first frame.
        EXPECT_GE(changes.front().at, kDt + kPause - kEps);
        // With a pause of 0.8 s the first change falls between 0.82 and 0.86 s: one frame until
        // the loop starts, the pause, and up to two frames of delay.
        EXPECT_LE(changes.front().at, kDt + kPause + 2 * kDt + kEps);
        ExpectCadence(changes, 0.1f);

        const float lowest =
            std::min_element(changes.begin(), changes.end(), [](auto& a, auto& b) { return a.value < b.value; })->value;
        // A lamp that starts below its lower bound has no way down to check. Starting at 0.1 with
        // a bound of 0.3, its lowest recorded value is its first step up, about 0.11.
        if (c.lamp.intensity > c.lamp.min) {
            EXPECT_LE(lowest, c.lamp.min);
            EXPECT_GT(lowest, c.lamp.min - 0.01f - kEps);
        }
        // The way back ends at the upper bound, not at the starting value: the lamp that began at
        // 1.5 with an upper bound of 1.0 finishes at 1.0 or less than one step above it.
        EXPECT_GE(light->intensity, c.lamp.max);
        EXPECT_LT(light->intensity, c.lamp.max + 0.01f + kEps);
    }
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(LightFlickTest, EachPauseIsDrawnWithinHalfASecondOfTheWaitTime) {
    // Real draws are used here instead of queued ones, so the range itself is tested. Fixed seeds
    // make a failure repeatable, and the seed must be set before Build because the first pauses
    // are drawn during start-up.
    for (std::uint32_t seed : {1u, 2u, 3u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        Fresh();
        Random::InitState(seed);
        Build({.waitTime = 3.0f});
        const std::vector<Change> first = Record(4.0);
        ASSERT_FALSE(first.empty());
        // A wait time of 3 s allows pauses from 2.5 to 3.5 s. One frame is subtracted because the
        // loop starts on the first frame, not at time zero.
        EXPECT_GE(first.front().at - kDt, 2.5 - kEps);
        EXPECT_LE(first.front().at - kDt, 3.5 + 2 * kDt + kEps);

        // Back up, the loop waits one more step and then draws a new pause.
        ASSERT_TRUE(t().RunUntil([&] { return light->intensity >= 1.0f; }, 30.0));
        const double up = Now();
        const std::vector<Change> next = Record(5.0);
        ASSERT_FALSE(next.empty());
        EXPECT_GE(next.front().at - up, 0.1 + 2.5 - kEps);
        // Two waits follow each other here, the last step of 0.1 s and the new pause, and either
        // may end up to two frames late. That makes the allowed range 2.6 to 3.68 s.
        EXPECT_LE(next.front().at - up, 0.1 + 3.5 + 4 * kDt + kEps);
    }
}

// Switching the component off must stop the loop without resetting the light, and switching it on
// must start exactly one new loop that goes on from the value reached.
TEST_F(LightFlickTest, DisabledMidDipItHoldsAndEnabledAgainItPausesThenDimsFromThere) {
    QueueStartPause(0.5f);
    Build({});
    ASSERT_TRUE(t().RunUntil([&] { return light->intensity <= 0.7f; }, 10.0));
    const float reached = light->intensity;

    flick->SetEnabled(false);
    EXPECT_TRUE(Record(5.0).empty());
    EXPECT_EQ(light->intensity, reached);

    // One value is enough this time: the component has already started, so only the draw made on
    // switching it on takes place.
    Random::QueueFloat(0.8f);
    const double enabledAt = Now();
    flick->SetEnabled(true);
    // The 1.5 s after the pause hold about ten steps, enough for the cadence check to notice a
    // second loop running alongside the first.
    const std::vector<Change> changes = Record(0.8 + 1.5);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().value, reached - 0.01f);
    EXPECT_GE(changes.front().at - enabledAt, 0.8 - kEps);
    EXPECT_LE(changes.front().at - enabledAt, 0.8 + 2 * kDt + kEps);
    // One loop only: a second one would step twice as often.
    ExpectCadence(changes, 0.1f);
    EXPECT_EQ(Exceptions(), 0);
}

// Both directions compare strictly, so with the intensity equal to both bounds neither has a step
// to take. Twenty seconds leave time for ten or more rounds of at most about 1.5 s each, which
// shows that later rounds change nothing either.
TEST_F(LightFlickTest, EqualBoundsAtTheLightsIntensityNeverChangeIt) {
    Build({0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(Record(20.0).empty());
    EXPECT_EQ(light->intensity, 0.5f);
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(LightFlickTest, WithoutALightItSaysSoOnceAndStops) {
    struct Case {
        const char* name;
        bool removeMidDip;
    };
    for (const Case c : {Case{"no light at all", false}, Case{"light destroyed mid-dip", true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        QueueStartPause(0.5f);
        // Only the case that destroys the light needs one to begin with, so the same flag decides
        // both.
        Build({.withLight = c.removeMidDip});
        if (c.removeMidDip) {
            ASSERT_TRUE(t().RunUntil([&] { return light->intensity < 0.9f; }, 5.0));
            Object::Destroy(light);
        }
        // The run is much longer than one pause, so a loop that went on after reporting the error
        // would log it again and break the count of 1.
        RunSeconds(20.0);
        EXPECT_EQ(CountContaining("LightFlick: no Light on \"Lamp\"", LogType::Error), 1);
        EXPECT_EQ(Exceptions(), 0);
    }
}

// ---------------------------------------------------------------- RandomSounds

class RandomSoundsTest : public AmbienceTest {
protected:
    // One source per clip length, each on an object of its own.
    void Build(const std::vector<float>& lengths, bool leaveSecondSlotEmpty = false) {
        // The pointers belong to objects of the previous engine and must not survive into a new
        // scene.
        sources.clear();
        Load([&] {
            ambience = GameObject::Create("Ambience")->AddComponent<RandomSounds>();
            // Replaced when the component starts, whatever the scene stored.
            ambience->waitTime = 3.0f;
            for (std::size_t i = 0; i < lengths.size(); ++i) {
                auto* source = GameObject::Create("Sound " + std::to_string(i))->AddComponent<AudioSource>();
                source->clip = std::make_shared<AudioClip>("clip " + std::to_string(i), lengths[i]);
                sources.push_back(source);
                // The source of an empty slot is still created and listed, so positions in sources
                // match positions in the component's list. A Start with source 0 thus means slot 0
                // in either arrangement.
                ambience->sounds.emplace_back(leaveSecondSlotEmpty && i == 1 ? nullptr : source);
            }
        });
    }

    struct Start {
        int source;
        double at;
    };
    // Rebuilt from the play records of the sources on each call, so it can serve as a condition
    // for RunUntil. Sources keep separate records, hence the sort by time to get the order in
    // which sounds were heard.
    std::vector<Start> Starts() const {
        std::vector<Start> starts;
        for (std::size_t i = 0; i < sources.size(); ++i)
            for (const auto& played : sources[i]->played()) starts.push_back({static_cast<int>(i), played.startTime});
        std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.at < b.at; });
        return starts;
    }

    RandomSounds* ambience = nullptr;
    std::vector<AudioSource*> sources;
};

TEST_F(RandomSoundsTest, EachWaitPlaysTheDrawnSoundFifteenSecondsOnOrWhenALongOneHasEnded) {
    // The queued numbers are the slots to draw, in order, and have to be in place before the scene
    // runs.
    Random::QueueInt(1);
    Random::QueueInt(0);
    Random::QueueInt(2);
    Random::QueueInt(1);
    Build({2.0f, 3.0f, 20.0f});

    t().Step();
    // The countdown is set to 15 s and already loses one frame in the first step, leaving 14.98 s.
    // The 3 s stored by the scene would show here if they had been kept.
    EXPECT_FLOAT_EQ(ambience->waitTime, 15.0f - static_cast<float>(kDt));
    // Starts are due at about 15, 30, 45 and 65 s, the last one delayed by the 20 s sound. The
    // next would come at about 80 s, so 70 s catch exactly four.
    RunSeconds(70.0);

    const std::vector<Start> starts = Starts();
    ASSERT_EQ(starts.size(), 4u);
    const int drawn[] = {1, 0, 2, 1};
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i].source, drawn[i]) << "sound " << i;

    // About 15 s after the first frame, whatever the scene stored.
    EXPECT_GE(starts[0].at - kDt, 15.0 - kEps);
    EXPECT_LE(starts[0].at - kDt, 15.0 + 2 * kDt + kEps);
    // 15 s from one start to the next while the sounds are short.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_GE(starts[i].at - starts[i - 1].at, 15.0 - kEps) << "sound " << i;
        EXPECT_LE(starts[i].at - starts[i - 1].at, 15.0 + 2 * kDt + kEps) << "sound " << i;
    }
    // The 20 s sound holds the next one back until the frame after its end.
    EXPECT_GE(starts[3].at - starts[2].at, 20.0 + kDt - kEps);
    // The 15 s countdown runs out while the long sound is still playing, so its end decides: the
    // gap is 20.02 to 20.06 s instead of 15 s.
    EXPECT_LE(starts[3].at - starts[2].at, 20.0 + 3 * kDt + kEps);
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(RandomSoundsTest, SwitchedOffDuringASoundItPlaysAgainOnceBack) {
    struct Case {
        const char* name;
        // Two ways to switch the component off. Both must give the same result, so the cases share
        // all the checks.
        std::function<void(RandomSounds*, bool)> set;
    };
    const Case cases[] = {
        {"object deactivated", [](RandomSounds* r, bool on) { r->gameObject()->SetActive(on); }},
        {"component disabled", [](RandomSounds* r, bool on) { r->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Random::QueueInt(0);
        Random::QueueInt(0);
        Build({5.0f});
        ASSERT_TRUE(t().RunUntil([&] { return !Starts().empty(); }, 20.0));
        const double firstStart = Starts()[0].at;

        RunSeconds(2.0);
        const double offAt = Now();
        c.set(ambience, false);
        // Long enough for the sound to have ended meanwhile.
        RunSeconds(8.0);
        const double onAt = Now();
        c.set(ambience, true);

        ASSERT_TRUE(t().RunUntil([&] { return Starts().size() == 2; }, 30.0));
        // The countdown stood still while the component was off.
        const double expected = onAt + 15.0 - (offAt - firstStart);
        // With a first sound at about 15 s, switched off at 17 s and on again at 25 s, 13 s of the
        // countdown are left and the second sound is due at about 38 s. A countdown that had kept
        // running would have been over at 30 s.
        EXPECT_NEAR(Starts()[1].at, expected, 3 * kDt);
        EXPECT_EQ(Exceptions(), 0);
    }
}

TEST_F(RandomSoundsTest, WithoutSoundsItWarnsOnceAndStaysQuiet) {
    Build({});
    // Long enough for three waits of 15 s, so a warning repeated on each wait would be counted.
    RunSeconds(50.0);
    EXPECT_EQ(CountContaining("RandomSounds: no sounds set on \"Ambience\"", LogType::Warning), 1);
    EXPECT_FALSE(ambience->isPlaying);
    EXPECT_EQ(Exceptions(), 0);
    EXPECT_EQ(t().log().CountType(LogType::Error), 0);
}

TEST_F(RandomSoundsTest, AnEmptySlotDrawnIsSkippedAndTheNextWaitStillPlays) {
    Random::QueueInt(1);
    Random::QueueInt(0);
    Build({2.0f, 2.0f}, /*leaveSecondSlotEmpty=*/true);
    RunSeconds(32.0);

    EXPECT_EQ(CountContaining("RandomSounds: sound 1 of \"Ambience\" is missing", LogType::Warning), 1);
    const std::vector<Start> starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].source, 0);
    // The first wait ends on the empty slot at about 15 s and nothing plays. A full second wait
    // follows, so the only sound comes at about 30 s.
    EXPECT_NEAR(starts[0].at, kDt + 30.0, 3 * kDt);
    EXPECT_EQ(Exceptions(), 0);
}

// ---------------------------------------------------------------- StaticLoop

class StaticLoopTest : public AmbienceTest {
protected:
    void Build(int pictures, bool withImage = true) {
        image = nullptr;
        // The arguments are captured by value and the fixture through this, which the lambda needs
        // to fill image and loop.
        Load([=, this] {
            auto* go = GameObject::Create("Static");
            if (withImage) image = go->AddComponent<Image>();
            loop = go->AddComponent<StaticLoop>();
            for (int i = 0; i < pictures; ++i)
                loop->frames.push_back(std::make_shared<Sprite>("f" + std::to_string(i), 64.0f, 64.0f));
        });
    }

    struct Run {
        std::string picture;
        int frames;
    };
    // The pictures shown frame by frame, as runs of the same picture.
    std::vector<Run> Watch(double seconds) {
        // Joins consecutive frames showing the same picture into one run, so the length of a run
        // is the time a picture stayed. It reads the Image on every frame and therefore needs a
        // scene built with one.
        std::vector<Run> runs;
        const double end = Now() + seconds;
        while (Now() + 1e-9 < end) {
            t().Step();
            const std::string shown = image->sprite() ? image->sprite()->name() : "(none)";
            if (runs.empty() || runs.back().picture != shown)
                runs.push_back({shown, 1});
            else
                ++runs.back().frames;
        }
        return runs;
    }

    Image* image = nullptr;
    StaticLoop* loop = nullptr;
};

TEST_F(StaticLoopTest, PicturesFollowInTurnAndWrapEachStayingSpeedPlusOneOrTwoFrames) {
    Build(3);
    const std::vector<Run> runs = Watch(2.0);

    ASSERT_GE(runs.size(), 10u);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].picture, "f" + std::to_string(i % 3)) << i;
    // The first and last runs are cut by the start and by the end of watching.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        // A picture stays for speed plus one or two frames, because the change happens on the
        // first frame after the time is up. Counting frames and multiplying by the frame length
        // gives the stay without reading the clock.
        const double stay = runs[i].frames * kDt;
        EXPECT_GE(stay, loop->speed + kDt - kEps) << i;
        EXPECT_LE(stay, loop->speed + 2 * kDt + kEps) << i;
    }
}

TEST_F(StaticLoopTest, OnePictureIsShownForEver) {
    Build(1);
    const std::vector<Run> runs = Watch(3.0);
    // A single run means that no frame went by without the picture, even at the points where the
    // loop wraps from the only picture back to itself.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].picture, "f0");
    EXPECT_EQ(loop->currentFrame, 0);
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(StaticLoopTest, MissingPicturesOrImageAreSaidOnceAndNothingFails) {
    Build(0);
    const std::vector<Run> runs = Watch(3.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].picture, "(none)");
    EXPECT_EQ(CountContaining("StaticLoop: no frames set on \"Static\"", LogType::Warning), 1);
    EXPECT_EQ(Exceptions(), 0);

    Fresh();
    Build(3, /*withImage=*/false);
    // Watch cannot be used here because it reads the Image, which this scene does not have.
    RunSeconds(3.0);
    EXPECT_EQ(CountContaining("StaticLoop: no Image on \"Static\"", LogType::Error), 1);
    EXPECT_EQ(loop->currentFrame, 0);
    EXPECT_EQ(Exceptions(), 0);
}

// ---------------------------------------------------------------- DisableTemp

class DisableTempTest : public AmbienceTest {};

TEST_F(DisableTempTest, TheObjectGoesOnceTheTimeHasPassedSwitchedOffOrDestroyed) {
    struct Case {
        float timeToDelete;
        bool destroyIt;
    };
    const Case cases[] = {{1.0f, false}, {1.0f, true}, {0.0f, false}, {0.0f, true}, {0.5f, false}, {2.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "timeToDelete " << c.timeToDelete << (c.destroyIt ? " destroy" : " hide"));
        Fresh();
        // Ref turns null when its object is destroyed, so the same handles can be checked both
        // after hiding and after destroying. A raw pointer would dangle in the second case.
        Ref<GameObject> object;
        Ref<DisableTemp> temp;
        Load([&] {
            object = GameObject::Create("Temp");
            temp = object->AddComponent<DisableTemp>();
            temp->timeToDelete = c.timeToDelete;
            temp->destroyIt = c.destroyIt;
        });
        const auto gone = [&] { return !object || !object->activeSelf(); };
        ASSERT_TRUE(t().RunUntil(gone, c.timeToDelete + 2.0));
        // On the first frame that finds the timer there: the first one of all
        // for a time of 0.
        EXPECT_GE(Now(), c.timeToDelete + kDt - kEps);
        // A time of 0.5 s must end between 0.52 and 0.54 s, and a time of 0 between 0.02 and 0.04
        // s: the object survives the scene load and goes on an early frame.
        EXPECT_LE(Now(), c.timeToDelete + 2 * kDt + kEps);

        if (c.destroyIt) {
            EXPECT_EQ(object.get(), nullptr);
            EXPECT_EQ(temp.get(), nullptr);
        } else {
            ASSERT_NE(object.get(), nullptr);
            EXPECT_TRUE(temp->done);
            // Switched on again, it stays.
            object->SetActive(true);
            // Runs past the full time once more, so a countdown that restarted on switching the
            // object on would hide it again and be noticed.
            RunSeconds(c.timeToDelete + 2.0);
            EXPECT_TRUE(object->activeSelf());
        }
        EXPECT_EQ(Exceptions(), 0);
    }
}

// ---------------------------------------------------------------- PlayAnimation

class PlayAnimationTest : public AmbienceTest {
protected:
    static Animation* AddPlayer(GameObject* go) {
        auto* a = go->AddComponent<Animation>();
        // With automatic play off, a current clip can only come from the component under test.
        // Idle is added first and is the clip expected when no name is given.
        a->playAutomatically = false;
        a->AddClip("Idle", 1.0f);
        a->AddClip("Open", 2.0f);
        return a;
    }

    struct Setup {
        bool playOnAwake = false;
        bool assignOther = false;
        std::string animName;
        bool ownPlayer = true;
    };
    void Build(const Setup& s) {
        own = nullptr;
        Load([&] {
            auto* other = GameObject::Create("Other");
            otherPlayer = AddPlayer(other);
            auto* door = GameObject::Create("Door");
            if (s.ownPlayer) own = AddPlayer(door);
            player = door->AddComponent<PlayAnimation>();
            player->PlayOnAwake = s.playOnAwake;
            player->animName = s.animName;
            if (s.assignOther) player->anim = otherPlayer;
        });
        // Lets the component start before the test looks at the result, so what it plays on
        // start-up is already visible when Build returns.
        t().RunFrames(2);
    }

    static constexpr const char* kInfo = "No animation assigned to \"Door\". Using animation on GameObject instead.";

    Animation* own = nullptr;
    Animation* otherPlayer = nullptr;
    PlayAnimation* player = nullptr;
};

// An empty clip name in the table means that the player must not have played at all. The info line
// is expected only where the component has to fall back to the player on its own object, not where
// one was assigned or nothing was asked for.
TEST_F(PlayAnimationTest, OnStartItPlaysOnlyWhenAskedFallingBackToItsOwnPlayer) {
    struct Case {
        const char* name;
        Setup setup;
        std::string ownClip;
        std::string otherClip;
        int infoLines;
    };
    const Case cases[] = {
        {"not asked", {false, false, ""}, "", "", 0},
        {"own player, default clip", {true, false, ""}, "Idle", "", 1},
        {"own player, named clip", {true, false, "Open"}, "Open", "", 1},
        {"assigned player", {true, true, "Open"}, "", "Open", 0},
        {"assigned player, default clip", {true, true, ""}, "", "Idle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build(c.setup);
        EXPECT_EQ(own->currentClip(), c.ownClip);
        EXPECT_EQ(otherPlayer->currentClip(), c.otherClip);
        EXPECT_EQ(t().log().Count(kInfo, LogType::Log), c.infoLines);
        EXPECT_EQ(Exceptions(), 0);
    }
}

TEST_F(PlayAnimationTest, ABoundPlayTakesTheOwnPlayerQuietlyAndPlaysTheNamedClip) {
    // With the defaults nothing plays on start and no player is assigned, so the first invoked
    // event has to find the player itself.
    Build({});
    SceneEvent event;
    player->BindPlay(event, "Open");
    event.Invoke();

    EXPECT_EQ(player->anim, own);
    EXPECT_EQ(own->currentClip(), "Open");
    EXPECT_EQ(t().log().Count(kInfo), 0);

    // A binding that outlives its component does nothing.
    Object::Destroy(player->gameObject());
    // Destruction is completed during the frame, so a step is needed before the event meets a
    // binding whose component is gone.
    t().Step();
    event.Invoke();
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(PlayAnimationTest, WithoutAnyClipPlayerItSaysSoInsteadOfFailing) {
    Build({true, false, "", /*ownPlayer=*/false});
    EXPECT_EQ(t().log().Count(kInfo, LogType::Log), 1);
    EXPECT_EQ(CountContaining("PlayAnimation: no Animation on \"Door\"", LogType::Error), 1);

    player->Play("Open");
    // The error is logged for each attempt, unlike the one-time messages of the looping
    // components, so a second Play raises the count to 2.
    EXPECT_EQ(CountContaining("PlayAnimation: no Animation on \"Door\"", LogType::Error), 2);
    // The player on the other object must stay untouched: the fallback looks at the component's
    // own object and not around the scene.
    EXPECT_EQ(otherPlayer->currentClip(), "");
    EXPECT_EQ(Exceptions(), 0);
}

// ---------------------------------------------------------------- scene changers

// Fires a scene event during its Update, as an animation or a sequence does,
// and counts the LateUpdates it gets from then on: a scene swapped at once
// would take it away before its LateUpdate of that frame.
class FrameProbe : public Behaviour {
public:
    SceneEvent done;
    bool fire = false;
    // Points to a counter in the test, because the probe itself is destroyed with its scene and
    // could not be asked afterwards.
    int* lateUpdatesAfterFire = nullptr;

    void Update() override {
        if (!fire) return;
        // The flag is cleared before the event is invoked, so the event goes out once per request
        // even if several frames follow.
        fire = false;
        fired_ = true;
        done.Invoke();
    }
    void LateUpdate() override {
        if (fired_ && lateUpdatesAfterFire) ++*lateUpdatesAfterFire;
    }

private:
    bool fired_ = false;
};

class SceneChangerTest : public AmbienceTest {};

TEST_F(SceneChangerTest, EachChangerLoadsItsSceneAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, SceneEvent&)> bind;
        std::string expected;
    };
    // The first two changers are bound with a scene name. The third is bound by method name alone
    // and takes no scene, so it must lead to the menu.
    const Case cases[] = {
        {"ChnageSceneAnimEvent.ChnageScene",
         [](GameObject* go, SceneEvent& e) { go->AddComponent<ChnageSceneAnimEvent>()->BindChnageScene(e, kTarget); },
         kTarget},
        {"SimpleChangeScene.ChangeScene",
         [](GameObject* go, SceneEvent& e) { go->AddComponent<SimpleChangeScene>()->BindChangeScene(e, kTarget); },
         kTarget},
        {"SimpleChangeEvent.Done",
         [](GameObject* go, SceneEvent& e) { e.AddCall(go->AddComponent<SimpleChangeEvent>(), "Done"); }, "Main Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Ref<FrameProbe> probe;
        int lateUpdates = 0;
        Load([&] {
            auto* go = GameObject::Create("Changer");
            probe = go->AddComponent<FrameProbe>();
            probe->lateUpdatesAfterFire = &lateUpdates;
            c.bind(go, probe->done);
        });
        // A few frames pass before the event is fired, to show that adding and binding a changer
        // does not change the scene by itself.
        t().RunFrames(3);
        ASSERT_EQ(SceneManager::GetActiveSceneName(), kScene);

        probe->fire = true;
        t().Step();
        // The old scene ran its frame to the end; then the new one replaced it.
        EXPECT_EQ(lateUpdates, 1);
        // One LateUpdate is the exact result wanted: a scene swapped during Update would leave the
        // counter at 0. The names are compared after the same step, so the change must not take a
        // further frame either.
        EXPECT_EQ(SceneManager::GetActiveSceneName(), c.expected);
        EXPECT_EQ(probe.get(), nullptr);
        EXPECT_EQ(Exceptions(), 0);
    }
}

TEST_F(SceneChangerTest, AButtonLoadsItsSceneAndAnUnknownNameChangesNothing) {
    struct Case {
        std::string scene;
        std::string expected;
    };
    // The unknown name must leave the current scene running, without an exception.
    for (const Case& c : {Case{kTarget, kTarget}, Case{"No Such Scene", kScene}}) {
        SCOPED_TRACE(c.scene);
        Fresh();
        Load([&] {
            Gloamwick::Scenes::BuildEventSystem();
            auto* canvas = GameObject::Create("Canvas");
            auto* go = GameObject::Create("Go", canvas);
            RectTransform::Of(go)->SetAnchoredPosition({960.0f, 540.0f});
            RectTransform::Of(go)->SetSize(300.0f, 100.0f);
            go->AddComponent<Image>();
            auto* button = go->AddComponent<Button>();
            // The scene name is bound to the button's event, so this goes through a real pointer
            // click rather than a direct invoke as in the test above.
            go->AddComponent<SimpleChangeScene>()->BindChangeScene(button->onClick, c.scene);
        });
        t().Step();
        pointer::Click(t(), "Go");
        t().Step();
        EXPECT_EQ(SceneManager::GetActiveSceneName(), c.expected);
        EXPECT_EQ(Exceptions(), 0);
    }
}

// ---------------------------------------------------------------- links

class LinkTest : public AmbienceTest {
protected:
    void SetUp() override {
        AmbienceTest::SetUp();
        // Must follow the base SetUp, which creates the engine: a recorder set earlier would be
        // lost.
        Record();
    }
    void TearDown() override {
        // Clears the folder override, so a test that points the assets elsewhere does not affect
        // the next one.
        SetAssetsDirForTesting({});
        AmbienceTest::TearDown();
        // The recorder captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        Application::SetUrlOpenerForTesting(nullptr);
    }
    // A fresh engine forgets the recorder, so it is set again after each.
    void Record() {
        Application::SetUrlOpenerForTesting([this](const std::string& url) { opened.push_back(url); });
    }

    void BuildButtons(const std::string& linkUrl) {
        Load([&] {
            Gloamwick::Scenes::BuildEventSystem();
            auto* canvas = GameObject::Create("Canvas");
            // Returns the object together with its button, because the link component is added to
            // the object while its call is bound to the button's event. The two buttons are 400
            // apart and 100 high, so a click meets just one of them.
            const auto button = [&](const char* name, float y) {
                auto* go = GameObject::Create(name, canvas);
                RectTransform::Of(go)->SetAnchoredPosition({960.0f, y});
                RectTransform::Of(go)->SetSize(300.0f, 100.0f);
                go->AddComponent<Image>();
                return std::pair{go, go->AddComponent<Button>()};
            };
            auto [linkObject, link] = button("Link", 300.0f);
            linkObject->AddComponent<OpenURL>()->BindOpenURL_Web(link->onClick, linkUrl);
            auto [reportObject, report] = button("Report", 700.0f);
            // Bound by name and without an address: the report button takes its target from the
            // settings file, while the link button carries its own.
            report->onClick.AddCall(reportObject->AddComponent<OpenReportForm>(), "OpenForm");
        });
        t().Step();
    }

    std::vector<std::string> opened;
};

TEST_F(LinkTest, LinkButtonsOpenTheBoundAddressAndTheReportFormFromTheSetting) {
    BuildButtons("https://example.com/community");

    pointer::Click(t(), "Link");
    ASSERT_EQ(opened, std::vector<std::string>{"https://example.com/community"});

    pointer::Click(t(), "Report");
    ASSERT_EQ(opened.size(), 2u);
    // No assets folder is set in this test, so the address comes from the game's own settings.
    // Changing it there means changing it here.
    EXPECT_EQ(opened[1], "https://forms.gloamwick.example/report");
    EXPECT_EQ(t().log().CountType(LogType::Error), 0);
}

TEST_F(LinkTest, ABoundAddressThatIsNoWebAddressIsRefused) {
    BuildButtons("javascript:alert(1)");
    pointer::Click(t(), "Link");
    EXPECT_TRUE(opened.empty());
    // The message comes from Application.OpenURL, so the address was passed on and turned down
    // there, before it reached the recorder.
    EXPECT_EQ(CountContaining("Application.OpenURL: refused", LogType::Error), 1);
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(LinkTest, TheReportFormOpensOnlyAnHttpsAddressFromAUsableSetting) {
    engine::testing::TempDir assets;
    const auto settings = assets.path() / "Resources" / "Settings";
    std::filesystem::create_directories(settings);
    // From here on settings are looked up in the temporary folder, which lets the cases write,
    // break or leave out the file without touching the real one.
    SetAssetsDirForTesting(assets.path());

    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        std::optional<std::string> opens;
    };
    // A case without an address to open must end in an error instead. The last text needs the
    // raw-string delimiter x because it contains a closing bracket followed by a quote, which
    // would end a plain raw string.
    const Case cases[] = {
        {"another address", R"({"ReportForm": "https://elsewhere.example/form?id=7"})",
         "https://elsewhere.example/form?id=7"},
        {"missing file", std::nullopt, std::nullopt},
        {"malformed", R"({"ReportForm": )", std::nullopt},
        {"not an object", R"(["https://forms.example/"])", std::nullopt},
        {"no key", R"({"Other": "https://forms.example/"})", std::nullopt},
        {"not a text", R"({"ReportForm": 5})", std::nullopt},
        {"empty", R"({"ReportForm": ""})", std::nullopt},
        {"plain http", R"({"ReportForm": "http://forms.example/report"})", std::nullopt},
        {"a script", R"x({"ReportForm": "javascript:alert(1)"})x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous case, without which the missing-file case would find an
        // old one. Removing a file that is not there is no error.
        std::filesystem::remove(settings / "Links.json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scene reads it.
        if (c.file) std::ofstream(settings / "Links.json") << *c.file;
        Fresh();
        // Has to come after Fresh, which discards the recorder. The list is emptied as well, so an
        // address opened in one case is not counted in the next.
        Record();
        opened.clear();
        BuildButtons("https://example.com/");

        pointer::Click(t(), "Report");
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{*c.opens});
            EXPECT_EQ(t().log().CountType(LogType::Error), 0);
        } else {
            EXPECT_TRUE(opened.empty());
            // Matches just the prefix, since the reason differs from case to case. Exactly one
            // such error is expected for one click.
            EXPECT_EQ(CountContaining("OpenReportForm: ", LogType::Error), 1);
        }
        EXPECT_EQ(Exceptions(), 0);
    }
}

}  // namespace
