/*
 * Drives a hold-to-exit control with simulated presses on a stepped clock: two seconds of holding
 * load "Main Menu", while an early release, a switch-off or a blocked touch do not. The scene is
 * registered once for the suite, and its builder reads g_layout and leaves the built control in
 * g_built. Load therefore sets the layout first, then loads, then copies the pointer. After that
 * the tests step frames and compare the control's value, fill, hint and active scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Core/Others/KeyExit.h"
#include "Scenes/SceneControls.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

constexpr const char* kScene = "KeyExit Test";
constexpr const char* kButton = "Exit Level";

// What the level scene holds besides the exit control.
struct Layout {
    bool eventSystem = true;
    bool blocker = false;  // a full-screen image laid over everything
};
Layout g_layout;
// The builder is a callback that returns nothing, so it hands the control over here. Each load
// overwrites the pointer.
KeyExit* g_built = nullptr;

class KeyExitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Captures nothing and reads globals instead, because the registration serves the whole
        // suite while the fixture is made anew for each test.
        SceneManager::RegisterScene(kScene, [] {
            if (g_layout.eventSystem) Gloamwick::Scenes::BuildEventSystem();
            auto* canvas = GameObject::Create("Canvas");
            g_built = Gloamwick::Scenes::BuildKeyExit(canvas);
            if (g_layout.blocker) {
                // Created after the exit control under the same canvas, which puts it in front of
                // the button for the touch.
                auto* blocker = GameObject::Create("Blocker", canvas);
                RectTransform::Of(blocker)->SetAnchoredPosition({960, 540});
                RectTransform::Of(blocker)->SetSize(1920, 1080);
                blocker->AddComponent<Image>();
            }
        });
        // The real menu may not be registered in this test program; any scene
        // of that name shows where the control leads.
        if (!SceneManager::HasScene("Main Menu"))
            SceneManager::RegisterScene("Main Menu", [] { GameObject::Create("Stand-in menu"); });
    }

    void SetUp() override { g_layout = {}; }

    // ASSERT_NE needs a function that returns void, and its failure leaves just this helper, not
    // the calling test.
    void Load(double fps = 32.0, Layout layout = {}) {
        t.SetFps(fps);
        g_layout = layout;
        t.engine().LoadFirstScene(kScene);
        keyExit = g_built;
        ASSERT_NE(keyExit, nullptr);
    }

    // The control belongs to the scene that was left, so the tests read its fields only while this
    // is false.
    bool Left() const { return SceneManager::GetActiveSceneName() == "Main Menu"; }
    float HintAlpha() const { return keyExit->text->color().a; }
    float Fill() const { return keyExit->image->fillAmount(); }
    bool ButtonShown() const { return keyExit->button->activeSelf(); }

    // At 32 frames a second every frame adds exactly 1/64 to the fill.
    TestEngine t{32.0};
    KeyExit* keyExit = nullptr;
};

TEST_F(KeyExitTest, TheBuiltControlIsWiredAndAtRest) {
    Load();
    t.Step();
    EXPECT_TRUE(keyExit->isEnabled);
    EXPECT_FLOAT_EQ(keyExit->speed, 0.5f);
    GameObject* button = pointer::FindAnyObject(kButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(keyExit->button.get(), button);
    auto* trigger = button->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->onPointerDown.StoredCalls().size(), 1u);
    EXPECT_EQ(trigger->onPointerDown.StoredCalls()[0].operation, "Hold");
    EXPECT_EQ(trigger->onPointerDown.StoredCalls()[0].target.get(), keyExit);
    ASSERT_EQ(trigger->onPointerUp.StoredCalls().size(), 1u);
    EXPECT_EQ(trigger->onPointerUp.StoredCalls()[0].operation, "UnHold");
    EXPECT_EQ(keyExit->image->type(), Image::Type::Filled);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(HintAlpha(), 0.0f);
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(t.log().lines.empty()) << t.log().lines.front().message;
}

TEST_F(KeyExitTest, HoldingTwoSecondsAtHalfSpeedLeavesForTheMainMenu) {
    Load();
    pointer::Press(t, kButton);
    EXPECT_TRUE(keyExit->holding) << "the press counts in its own frame";
    EXPECT_EQ(keyExit->value, 1.0f / 64.0f);
    EXPECT_EQ(HintAlpha(), 1.0f);
    // The press frame gave 1/64, and 62 more make 63/64, one frame short of the exit. These
    // fractions are exact in binary, so plain equality holds.
    t.RunFrames(62);
    EXPECT_EQ(keyExit->value, 63.0f / 64.0f);
    EXPECT_EQ(Fill(), 63.0f / 64.0f);
    EXPECT_FALSE(Left());
    t.Step();  // 64 frames: exactly 2 s, a fill of exactly 1
    EXPECT_TRUE(Left());
}

TEST_F(KeyExitTest, AtTheGamesFrameRatesTheExitComesWithinAFrameOfTwoSeconds) {
    // At 31 frames a second 62 frames make 2 s, but 1/31 is not exact in binary and the sum may
    // fall just short. The upper bound therefore allows one more frame, about 2.032 s.
    for (const double fps : {31.0, 32.0, 61.0}) {
        SCOPED_TRACE(fps);
        Load(fps);
        // Read before the press, because the press frame's own time already adds to the fill.
        const double began = Time::timeAsDouble();
        pointer::Press(t, kButton);
        ASSERT_TRUE(t.RunUntil([&] { return Left(); }, 5.0));
        const double held = Time::timeAsDouble() - began;
        EXPECT_GE(held, 2.0 - 1e-6);
        EXPECT_LE(held, 2.0 + 1.0 / fps + 1e-6);
        // Lifts the pointer before the next round loads its scene, since that round needs a new
        // press.
        pointer::Release(t);
    }
}

TEST_F(KeyExitTest, LettingGoBeforeTheEndEmptiesTheFillOnTheNextFrameAndLeavesNothingBehind) {
    struct Case {
        const char* label;
        glm::vec2 releaseAt;  // (-1, -1): on the button
    };
    const Case cases[] = {
        {"released on the button", {-1, -1}},
        {"released after sliding off the button", {1500, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Load();
        pointer::Press(t, kButton);
        // The press frame already took 1/32 s, so this brings the hold to about 1.9 s and the fill
        // to about 0.95, close to the end but below 1.
        t.RunSeconds(1.9 - 1.0 / 32.0);
        EXPECT_GT(keyExit->value, 0.94f);
        EXPECT_EQ(HintAlpha(), 1.0f);
        // Moves the finger away while it is still down; the release must reach the control even
        // though it no longer lies under the pointer.
        if (c.releaseAt.x >= 0) pointer::MoveTo(t, c.releaseAt);
        pointer::Release(t);
        EXPECT_FALSE(keyExit->holding);
        EXPECT_EQ(keyExit->value, 0.0f);
        EXPECT_EQ(Fill(), 0.0f);
        EXPECT_EQ(HintAlpha(), 0.0f);
        t.RunSeconds(3.0);
        EXPECT_FALSE(Left());
        EXPECT_EQ(keyExit->value, 0.0f);
    }
    // Runs on in the last case's scene. Had any large part of that fill been kept, 1.9 s more
    // would have been enough to leave.
    pointer::HoldFor(t, kButton, 1.9);
    EXPECT_FALSE(Left()) << "the toolkit's hold, too";
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(KeyExitTest, ALongFrameAddsItsWholeTime) {
    struct Case {
        const char* label;
        std::vector<double> frames;  // the first one is the press frame
        bool leaves;
    };
    // The fill is half the summed time: 1/32 + 1.96875 s is exactly 2 s and fills 1, while 1.0 +
    // 0.9 s stops at 0.95.
    const Case cases[] = {
        {"one frame of 2 s fills exactly 1", {2.0}, true},
        {"a long frame passes 1", {1.0 / 32.0, 2.5}, true},
        {"a long frame up to exactly 1", {1.0 / 32.0, 1.96875}, true},
        {"a long frame that stays short of 1", {1.0, 0.9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Load();
        t.Step();
        // Feeds the pointer directly instead of using the toolkit's press, so that the press frame
        // too can have the length the case asks for.
        Input::FeedPointer(100, 980, true);
        for (const double dt : c.frames) t.engine().Step(dt);
        EXPECT_EQ(Left(), c.leaves);
        if (!c.leaves) {
            EXPECT_FLOAT_EQ(keyExit->value, 0.95f);
        }
        // The release needs a frame of its own to be noticed before the next case presses again.
        Input::FeedPointer(100, 980, false);
        t.Step();
    }
}

TEST_F(KeyExitTest, SwitchingOffWhileHeldCancelsAtOnceHidesAndNeedsANewPress) {
    Load();
    pointer::Press(t, kButton);
    // With the press frame this makes 33 frames, a fill of 33/64 or about 0.516, so there is a
    // real hold to cancel.
    t.RunSeconds(1.0);
    ASSERT_GT(keyExit->value, 0.5f);

    keyExit->SetIsEnabled(false);  // as a level's game over does
    t.Step();
    EXPECT_FALSE(keyExit->holding);
    EXPECT_EQ(keyExit->value, 0.0f);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(HintAlpha(), 0.0f);
    EXPECT_FALSE(ButtonShown());
    // Longer than a full hold of 2 s, so a hold that was still running unseen would have left by
    // now.
    t.RunSeconds(3.0);
    EXPECT_FALSE(Left());

    // The finger never left the screen: showing the button again is not a press.
    keyExit->SetIsEnabled(true);
    t.Step();
    EXPECT_TRUE(ButtonShown());
    t.RunSeconds(3.0);
    EXPECT_FALSE(keyExit->holding);
    EXPECT_EQ(keyExit->value, 0.0f);
    EXPECT_FALSE(Left());

    // The old touch has to end first, because only a pointer going down anew starts a hold.
    pointer::Release(t);
    pointer::HoldFor(t, kButton, 2.0);
    EXPECT_TRUE(Left()) << "a new press works";
}

TEST_F(KeyExitTest, WhileSwitchedOffPressesDoNothing) {
    Load();
    keyExit->SetIsEnabled(false);
    t.Step();
    ASSERT_FALSE(ButtonShown());

    pointer::HoldFor(t, kButton, 3.0);
    EXPECT_FALSE(Left()) << "the hidden button refuses the touch";
    EXPECT_FALSE(keyExit->holding);

    // Even a call through the scene binding is undone by the next frame.
    ASSERT_TRUE(InvokeOperation(keyExit, "Hold"));
    // Hold raises the flag without looking at isEnabled; refusing it is the work of the control's
    // next frame.
    EXPECT_TRUE(keyExit->holding);
    t.Step();
    EXPECT_FALSE(keyExit->holding);
    EXPECT_EQ(keyExit->value, 0.0f);
    EXPECT_EQ(HintAlpha(), 0.0f);
    t.RunSeconds(3.0);
    EXPECT_FALSE(Left());
}

TEST_F(KeyExitTest, ACoveredButtonOrAMissingEventSystemRefusesTheHold) {
    // In the first layout the touch lands on the image in front, in the second nothing passes
    // touches on at all.
    const Layout layouts[] = {{.eventSystem = true, .blocker = true}, {.eventSystem = false, .blocker = false}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.blocker ? "covered" : "no event system");
        Load(32.0, layout);
        pointer::HoldFor(t, kButton, 3.0);
        EXPECT_FALSE(keyExit->holding);
        EXPECT_EQ(keyExit->value, 0.0f);
        EXPECT_FALSE(Left());
    }
}

TEST(KeyExitUnwiredTest, WithoutItsLooksTheControlStillLeavesAndSaysWhatIsMissingOnce) {
    TestEngine t{32.0};
    // This test does not use the fixture, so it cannot count on the suite's registration when it
    // is run alone.
    if (!SceneManager::HasScene("Main Menu"))
        SceneManager::RegisterScene("Main Menu", [] { GameObject::Create("Stand-in menu"); });
    auto* keyExit = GameObject::Create("KeyExit")->AddComponent<KeyExit>();
    // Set by hand, since a control that is switched off drops its hold on the next frame.
    keyExit->isEnabled = true;
    keyExit->Hold();
    t.RunSeconds(2.0);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Main Menu");
    // One message names all three absent references, and the 64 frames of the hold do not repeat
    // it.
    EXPECT_EQ(t.log().Count("KeyExit: referencias sin asignar: text image button", LogType::Error), 1);
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

}  // namespace
