/*
 * Checks operations called by name, the Animator's states, parameters and transitions, and the
 * Animation clip player, mostly by the frame in which things happen. The fixture points g_calls at
 * its own vector, and the Receiver components on the test objects add an entry there whenever an
 * event or a direct call reaches one of their operations. Tests set up states or clips, step the
 * engine a known number of frames and compare the list of calls. At 32 frames a second, a clip
 * time multiplied by 32 gives the number of advances needed to reach it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace animation_test {

// (operation, frame) of every call any receiver got, in call order.
std::vector<std::pair<std::string, int>>* g_calls = nullptr;

// The frame is the engine's own count, which is 0 until the first step. Without a running fixture
// the pointer is null and the call leaves no trace.
void Note(const std::string& what) {
    if (g_calls) g_calls->push_back({what, Time::frameCount()});
}

struct Receiver : Behaviour {
    Receiver() {
        // The static runs its initialiser once, on the first construction, and the comma
        // expression ends in true to give it a value. The names are therefore known only after
        // some Receiver has been built.
        static const bool registered =
            (RegisterOperation<Receiver>("Hit", &Receiver::Hit), RegisterOperation<Receiver>("Mid", &Receiver::Mid),
             RegisterOperation<Receiver>("End", &Receiver::End), RegisterOperation<Receiver>("Fail", &Receiver::Fail),
             RegisterOperation<Receiver>("Replay", &Receiver::Replay),
             RegisterOperation<Receiver>("Shared", &Receiver::Shared), true);
        (void)registered;
    }
    void Hit() { Note("Hit"); }
    void Mid() { Note("Mid"); }
    void End() { Note("End"); }
    // Noted before the throw, so the list shows that the call was made although it failed.
    void Fail() {
        Note("Fail");
        throw std::runtime_error("event failed");
    }
    // Plays another state from inside an event of the current one.
    void Replay() {
        // Serves both players: whichever of the two sits on the same object is switched to
        // "Other", and a missing one is passed over.
        Note("Replay");
        if (auto* a = GetComponent<Animator>()) a->Play("Other");
        if (auto* a = GetComponent<Animation>()) a->Play("Other");
    }
    void Shared() { Note("Receiver.Shared"); }
};

struct Special : Receiver {
    // The base constructor has already run, so Receiver's names are registered first. This static
    // is a separate one and adds only "Shared" for the derived class; the other names are left to
    // be found through the base.
    Special() {
        static const bool registered = (RegisterOperation<Special>("Shared", &Special::Shared), true);
        (void)registered;
    }
    // Hides the base's operation of the same name.
    void Shared() { Note("Special.Shared"); }
};

// Registers no operation at all, which makes it the target for refusals.
struct Bystander : Behaviour {};

// Runs a piece of test code inside the next frame's Update.
struct DuringFrame : Behaviour {
    std::function<void()> work;
    void Update() override {
        // The work is taken out and the member cleared before it runs, so it runs once, and work
        // that sets new work leaves that for a later Update. The explicit null is needed because a
        // moved-from std::function may still hold something.
        if (auto w = std::move(work)) {
            work = nullptr;
            w();
        }
    }
};

using Calls = std::vector<std::pair<std::string, int>>;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Members are destroyed in reverse order, so the vector goes before the engine. With the
    // pointer cleared here, an operation called while the engine shuts down cannot write to a dead
    // vector.
    void TearDown() override { g_calls = nullptr; }

    // 32 frames a second: every step is exactly 1/32 s, so clip times add up
    // without rounding and an event's frame is known exactly.
    TestEngine t{32.0};
    Calls calls;
};

// ---------------------------------------------------------------- operations

TEST_F(AnimationTest, InvokeOperationCallsByNameThroughTheDynamicType) {
    auto* go = GameObject::Create("Target");
    // Both are held as plain Component pointers, so the lookup has nothing but the object's real
    // type to go by.
    Component* plain = go->AddComponent<Receiver>();
    Component* special = go->AddComponent<Special>();

    EXPECT_TRUE(InvokeOperation(plain, "Hit"));
    // Registered for the base only, still reached through the derived class.
    EXPECT_TRUE(InvokeOperation(special, "Hit"));
    // Registered for both: the derived class's own wins and runs alone.
    EXPECT_TRUE(InvokeOperation(special, "Shared"));
    EXPECT_TRUE(InvokeOperation(plain, "Shared"));
    // No step has been taken, hence frame 0 throughout. Four calls give four entries: the derived
    // "Shared" did not run the base's as well.
    EXPECT_EQ(calls, (Calls{{"Hit", 0}, {"Hit", 0}, {"Special.Shared", 0}, {"Receiver.Shared", 0}}));
    EXPECT_TRUE(HasOperation(special, "Hit"));
    EXPECT_FALSE(HasOperation(go->AddComponent<Bystander>(), "Hit"));
}

TEST_F(AnimationTest, RegisteringTwiceKeepsOneOperation) {
    auto* r = GameObject::Create("Target")->AddComponent<Receiver>();
    RegisterOperation<Receiver>("Hit", &Receiver::Hit);
    RegisterOperation<Receiver>("Hit", &Receiver::Mid);  // too late: the first one stays
    InvokeOperation(r, "Hit");
    EXPECT_EQ(calls, (Calls{{"Hit", 0}}));
}

TEST_F(AnimationTest, InvokeOperationRefusesUnknownNamesAndDeadTargets) {
    auto* go = GameObject::Create("Target");
    auto* r = go->AddComponent<Receiver>();
    EXPECT_FALSE(InvokeOperation(go->AddComponent<Bystander>(), "Hit"));
    EXPECT_FALSE(InvokeOperation(r, "Nope"));
    EXPECT_TRUE(t.log().Contains("has no operation Nope"));
    // One warning for the component without the operation and one for the unknown name.
    EXPECT_EQ(t.log().CountType(LogType::Warning), 2);

    // No frame passes between this and the next call: a destroyed component counts as dead at
    // once, not only when the frame ends.
    Object::Destroy(r);
    EXPECT_FALSE(InvokeOperation(r, "Hit"));
    EXPECT_FALSE(InvokeOperation(nullptr, "Hit"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationTest, AnExceptionInAnOperationIsLoggedWithClassAndOperation) {
    auto* r = GameObject::Create("Target")->AddComponent<Receiver>();
    // True means that the operation was found and called, not that it succeeded; the exception
    // stays inside the call and goes to the log.
    EXPECT_TRUE(InvokeOperation(r, "Fail"));
    const auto* line = t.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "event failed");
    // The stack names the class with its namespace, joined by dots, so renaming animation_test or
    // Receiver changes the expected text.
    EXPECT_NE(line->stack.find("animation_test.Receiver.Fail ()"), std::string::npos) << line->stack;
}

TEST_F(AnimationTest, InvokeOnObjectCallsEveryAliveComponentThatHasTheOperation) {
    auto* go = GameObject::Create("Target");
    go->AddComponent<Receiver>();
    go->AddComponent<Bystander>();
    auto* second = go->AddComponent<Receiver>();
    auto* gone = go->AddComponent<Receiver>();
    second->SetEnabled(false);  // disabled components are still called, as by a scene binding
    Object::Destroy(gone);

    // Of four components two count: the first Receiver and the disabled one. The Bystander has no
    // such operation and the last is destroyed. No warning is due for the Bystander as long as
    // another component answered; only when none does, as with "Nope" below, is one logged for the
    // object.
    EXPECT_EQ(InvokeOnObject(go, "Hit"), 2);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(t.log().CountType(LogType::Warning), 0);

    EXPECT_EQ(InvokeOnObject(go, "Nope"), 0);
    EXPECT_TRUE(t.log().Contains("\"Target\" has no operation Nope"));
}

// ---------------------------------------------------------------- animator parameters

TEST_F(AnimationTest, AnimatorParametersKeepTheirValuesByDeclaredType) {
    auto* a = GameObject::Create("Anim")->AddComponent<Animator>();
    a->AddFloat("Speed", 1.0f);
    a->AddInteger("State", 2);
    a->AddBool("Moving", true);
    a->AddTrigger("Flash");

    EXPECT_EQ(a->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(a->GetInteger("State"), 2);
    EXPECT_TRUE(a->GetBool("Moving"));
    EXPECT_FALSE(a->IsTriggerSet("Flash"));

    a->SetFloat("Speed", 0.5f);
    a->SetInteger("State", -1);
    a->SetBool("Moving", false);
    a->SetTrigger("Flash");
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a->GetInteger("State"), -1);
    EXPECT_FALSE(a->GetBool("Moving"));
    EXPECT_TRUE(a->IsTriggerSet("Flash"));
    a->ResetTrigger("Flash");
    EXPECT_FALSE(a->IsTriggerSet("Flash"));
    EXPECT_EQ(t.log().CountType(LogType::Warning), 0);
}

TEST_F(AnimationTest, AnimatorRefusesUndeclaredNamesAndWrongTypes) {
    auto* a = GameObject::Create("Anim")->AddComponent<Animator>();
    a->AddBool("Flashing", true);
    a->AddInteger("Holding", 3);

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"SetInteger on a bool", [&] { a->SetInteger("Flashing", 1); }},
        {"SetFloat on an int", [&] { a->SetFloat("Holding", 1.0f); }},
        {"SetTrigger on a bool", [&] { a->SetTrigger("Flashing"); }},
        {"SetBool on an undeclared name", [&] { a->SetBool("isSpecial", true); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count belongs to this call alone. After the loop the
        // log therefore holds just the last case's message, the one about 'isSpecial'.
        t.log().Clear();
        c.call();
        EXPECT_EQ(t.log().CountType(LogType::Warning), 1) << c.what;
    }
    EXPECT_TRUE(t.log().Contains("Parameter 'isSpecial' does not exist."));
    // The refused calls left the declared values alone, and reading an undeclared bool gives
    // false.
    EXPECT_TRUE(a->GetBool("Flashing"));
    EXPECT_EQ(a->GetInteger("Holding"), 3);
    EXPECT_FALSE(a->GetBool("isSpecial"));
}

// ---------------------------------------------------------------- animator playback

TEST_F(AnimationTest, PlayEntersAStateAndAnUnknownStateChangesNothing) {
    auto* a = GameObject::Create("Anim")->AddComponent<Animator>();
    // No state has been added yet, and the name is empty rather than an error.
    EXPECT_EQ(a->CurrentStateName(), "");
    a->AddState("Idle", 1.0f, true);
    a->AddState("FadeIn", 2.0f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");  // the first state is the default one

    a->Play("FadeIn");
    // 16 frames are 0.5 s, a quarter of the 2 s clip. The second argument of Play further down is
    // on the same scale, a fraction of the clip, and shows in NormalizedTime without a step.
    t.RunFrames(16);
    EXPECT_EQ(a->CurrentStateName(), "FadeIn");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.25f);

    a->Play("Missing");
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);
    EXPECT_EQ(a->CurrentStateName(), "FadeIn");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.25f);

    // Playing the current state again starts it over.
    a->Play("FadeIn", 0.5f);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(a->StateLength("FadeIn"), 2.0f);
}

TEST_F(AnimationTest, StateFinishesAtItsClipLengthUnlessItLoops) {
    auto* a = GameObject::Create("Anim")->AddComponent<Animator>();
    a->AddState("Once", 1.0f);
    a->AddState("Loop", 0.5f, true);

    a->Play("Once");
    t.RunFrames(31);
    EXPECT_TRUE(a->IsPlaying());
    t.Step();  // 32/32 s: the end
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->IsFinished());
    t.RunFrames(10);
    // A finished state stays at its end: the ten further frames do not carry it past 1.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);

    a->Play("Loop");
    t.RunFrames(40);  // 1.25 s: two and a half passes
    EXPECT_TRUE(a->IsPlaying());
    // For a looping state the whole passes are counted too: 1.25 s over a clip of 0.5 s is 2.5,
    // not 0.5.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 2.5f);
}

TEST_F(AnimationTest, AnimatorEventsFireOncePerPassAtTheirFrame) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    // Added first so that it is the default state; otherwise "Swing" would already be running in
    // frame 1.
    a->AddState("Idle", 1.0f, true);
    a->AddState("Swing", 1.0f);
    a->AddEvent("Swing", 0.0f, "Hit");
    a->AddEvent("Swing", 0.5f, "Mid");
    a->AddEvent("Swing", 1.0f, "End");

    t.Step();
    a->Play("Swing");  // between frames: its clock starts with frame 2
    t.RunFrames(80);
    // Frame 2 is the first advance (time 0 included); 0.5 s is reached at
    // frame 17 and the end at frame 33; a finished state fires nothing more.
    EXPECT_EQ(calls, (Calls{{"Hit", 2}, {"Mid", 17}, {"End", 33}}));
}

TEST_F(AnimationTest, LoopingStateFiresItsEventsAgainEveryLoop) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    a->AddState("Spin", 0.5f, true);
    // Added out of order on purpose for the list below: events fire by their time in the clip, not
    // by the order of these calls.
    a->AddEvent("Spin", 0.25f, "Mid");
    a->AddEvent("Spin", 0.0f, "Hit");

    t.RunFrames(32);  // the default state, entered before frame 1
    // A pass is 16 frames long. Frame 16 ends the first pass and begins the second, so the event
    // at time 0 fires there, and again at frame 32.
    EXPECT_EQ(calls, (Calls{{"Hit", 1}, {"Mid", 8}, {"Hit", 16}, {"Mid", 24}, {"Hit", 32}}));

    // A frame longer than several loops fires every pass it covers, in order.
    calls.clear();
    t.SetFps(1.0);
    t.Step();
    // The step covers 1 s to 2 s on the state's clock: Mid at 1.25, Hit at 1.5, Mid at 1.75, Hit
    // at 2. The Hit at exactly 1 s belonged to frame 32 and is not fired twice, so a frame's span
    // leaves out its start and includes its end.
    EXPECT_EQ(calls, (Calls{{"Mid", 33}, {"Hit", 33}, {"Mid", 33}, {"Hit", 33}}));
}

TEST_F(AnimationTest, PlayingFromAnEventDropsTheRestOfTheOldPass) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    a->AddState("Attack", 1.0f);
    a->AddState("Other", 1.0f);
    a->AddEvent("Attack", 0.2f, "Replay");
    a->AddEvent("Attack", 0.6f, "End");
    a->AddEvent("Other", 0.0f, "Hit");

    t.SetFps(1.0);
    t.Step();  // one frame over the whole clip
    EXPECT_EQ(a->CurrentStateName(), "Other");
    t.Step();
    // The first frame reaches both 0.2 s and 0.6 s, yet "End" is missing because the state was
    // left at 0.2 s. The new state does not use up what remained of that frame either: its event
    // at time 0 waits for frame 2.
    EXPECT_EQ(calls, (Calls{{"Replay", 1}, {"Hit", 2}}));
}

TEST_F(AnimationTest, PlayDuringAFrameStartsTheClockWithTheNextFrame) {
    // The caller updates before the players, so both still update in the
    // frame of the call: they must not count that frame's time.
    auto* caller = GameObject::Create("Caller")->AddComponent<DuringFrame>();
    auto* go = GameObject::Create("Players");
    go->AddComponent<Receiver>();
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Swing", 1.0f);
    animator->AddEvent("Swing", 0.0f, "Hit");
    auto* anim = go->AddComponent<Animation>();
    // Without this the clip would start by itself in the first frame, and its event would be in
    // the list before the call under test.
    anim->playAutomatically = false;
    anim->AddClip("Show", 1.0f);
    anim->AddEvent("Show", 0.0f, "Mid");

    t.RunFrames(4);
    caller->work = [&] {
        animator->Play("Swing");
        anim->Play("Show");
    };
    t.Step();
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(anim->time(), 0.0f);
    EXPECT_TRUE(calls.empty());
    t.Step();
    // Play was called in frame 5, so the events at time 0 come with the first advance in frame 6,
    // the animator's before the clip player's.
    EXPECT_EQ(calls, (Calls{{"Hit", 6}, {"Mid", 6}}));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f / 32.0f);
}

TEST_F(AnimationTest, EventsStartFromWherePlayPutTheState) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    a->AddState("Swing", 1.0f);
    a->AddEvent("Swing", 0.25f, "Hit");
    a->AddEvent("Swing", 0.5f, "Mid");
    a->Play("Swing", 0.5f);
    t.RunFrames(40);
    // The start point itself is included: the event at 0.5 s fires in the first frame, while the
    // one at 0.25 s lies behind it and is skipped.
    EXPECT_EQ(calls, (Calls{{"Mid", 1}}));
}

TEST_F(AnimationTest, SpeedScalesTheClockAndZeroOrDisabledHoldsIt) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    a->AddFloat("Speed", 1.0f);
    a->AddState("Fade", 1.0f);
    a->AddEvent("Fade", 0.5f, "Mid");
    a->SetStateSpeedParameter("Fade", "Speed");

    a->speed = 0.5f;
    t.RunFrames(31);
    EXPECT_TRUE(calls.empty());
    t.Step();  // 1 s at half speed
    // At half speed a frame moves the state by 1/64 s, so 0.5 s takes 32 frames.
    EXPECT_EQ(calls, (Calls{{"Mid", 32}}));

    // The state's speed parameter multiplies the animator's speed.
    calls.clear();
    a->speed = 1.0f;
    a->SetFloat("Speed", 0.5f);
    a->Play("Fade");
    t.RunFrames(33);
    // The count goes on from frame 32: the restarted state needs 32 advances at half speed, which
    // ends at frame 64. Without the restart the state would already stand at the event.
    EXPECT_EQ(calls, (Calls{{"Mid", 64}}));

    a->Play("Fade");
    a->speed = 0.0f;
    t.RunFrames(10);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
    a->speed = 1.0f;
    a->SetFloat("Speed", 1.0f);
    // Both speeds are back at 1, so from here it is the disabled component alone that holds the
    // clock. Enabled again, it goes on from 0 without catching up: 8 frames give 0.25.
    a->SetEnabled(false);
    t.RunFrames(10);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
    a->SetEnabled(true);
    t.RunFrames(8);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.25f);
}

TEST_F(AnimationTest, AFailingOrMissingReceiverDoesNotStopTheOtherEvents) {
    auto* go = GameObject::Create("Anim");
    go->AddComponent<Receiver>();
    auto* a = go->AddComponent<Animator>();
    a->AddState("Swing", 1.0f);
    a->AddEvent("Swing", 0.25f, "Fail");
    a->AddEvent("Swing", 0.25f, "NoSuchOperation");
    a->AddEvent("Swing", 0.5f, "Mid");
    a->AddEvent("Swing", 1.5f, "End");  // past the clip: refused
    // Checked before any frame runs, since the missing operation logs another warning once its
    // event comes due.
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);

    t.RunFrames(40);
    // Both events at 0.25 s come due in frame 8. Neither the exception nor the unknown name keeps
    // "Mid" from its own frame, 16.
    EXPECT_EQ(calls, (Calls{{"Fail", 8}, {"Mid", 16}}));
    EXPECT_EQ(t.log().CountType(LogType::Exception), 1);
    EXPECT_TRUE(t.log().Contains("\"Anim\" has no operation NoSuchOperation"));
}

TEST_F(AnimationTest, TransitionsFollowParametersAndConsumeTriggers) {
    auto* a = GameObject::Create("Camera")->AddComponent<Animator>();
    a->AddTrigger("Left");
    a->AddBool("Open");
    a->AddInteger("Holding");
    a->AddState("Center", 1.0f, true);
    a->AddState("TurnLeft", 0.5f);
    a->AddState("Left", 1.0f, true);
    a->AddState("Door", 1.0f, true);
    // "Left" is the trigger in the condition and also the name of a state; the two do not clash.
    a->AddTransition({"Center", "TurnLeft", {{AnimatorConditionMode::If, "Left"}}});
    a->AddTransition({"TurnLeft", "Left", {}, true});  // when the turn has played
    // An empty source means from whatever state is current. Both conditions must hold, and Greater
    // is strict: Holding at 1 is not enough, 2 is.
    a->AddTransition(
        {"", "Door", {{AnimatorConditionMode::If, "Open"}, {AnimatorConditionMode::Greater, "Holding", 1}}});
    a->AddTransition({"Center", "Left", {}});  // neither condition nor exit time: refused
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);

    t.RunFrames(3);
    EXPECT_EQ(a->CurrentStateName(), "Center");
    a->SetTrigger("Left");
    t.Step();
    EXPECT_EQ(a->CurrentStateName(), "TurnLeft");
    // Taking the transition used the trigger up, so the same request cannot turn the camera a
    // second time.
    EXPECT_FALSE(a->IsTriggerSet("Left"));
    t.RunFrames(15);
    EXPECT_EQ(a->CurrentStateName(), "TurnLeft");
    t.RunFrames(2);  // the turn's 16th frame ends it and leaves it in that frame
    EXPECT_EQ(a->CurrentStateName(), "Left");

    a->SetBool("Open", true);
    a->SetInteger("Holding", 1);
    t.RunFrames(3);
    EXPECT_EQ(a->CurrentStateName(), "Left");  // one condition of two
    a->SetInteger("Holding", 2);
    t.Step();
    EXPECT_EQ(a->CurrentStateName(), "Door");
    t.RunFrames(40);
    EXPECT_EQ(a->CurrentStateName(), "Door");  // never re-enters the state it is in
    // The conditions for "Door" still hold in all these frames. Entering it again would have set
    // the clock back, but it has run on for the full 40 frames since the one that entered it.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 40.0f / 32.0f);
}

// ---------------------------------------------------------------- clip player

TEST_F(AnimationTest, ClipPlayerIsPlayingForTheClipLength) {
    auto* anim = GameObject::Create("Popup")->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip("Show", 1.0f);
    anim->AddClip("Flash", 0.25f);
    EXPECT_EQ(anim->clip, "Show");  // the first clip is the default
    EXPECT_FALSE(anim->isPlaying());

    // Without a name, Play takes the default clip. isPlaying() asks about whichever clip is
    // running, IsPlaying(name) about one of them.
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("Show"));
    EXPECT_FALSE(anim->IsPlaying("Flash"));
    t.RunFrames(31);
    EXPECT_TRUE(anim->isPlaying());
    t.Step();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("Show"));

    EXPECT_TRUE(anim->Play("Flash"));
    t.RunFrames(7);
    EXPECT_TRUE(anim->IsPlaying("Flash"));
    // The eighth frame: 8/32 s is the whole of the 0.25 s clip.
    t.Step();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->ClipLength("Flash"), 0.25f);
}

TEST_F(AnimationTest, ClipPlayerRestartsStopsAndRefusesUnknownClips) {
    auto* go = GameObject::Create("Popup");
    go->AddComponent<Receiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip("Show", 1.0f);
    anim->AddEvent("Show", 0.0f, "Hit");
    anim->AddEvent("Show", 0.75f, "End");

    anim->Play();
    t.RunFrames(16);
    anim->Play();  // from the start again, though it plays
    t.RunFrames(24);
    // Undisturbed, the first run would have reached "End" in frame 24. The restart after frame 16
    // puts the event at time 0 in frame 17 and "End" 24 frames after the call, in frame 40.
    EXPECT_EQ(calls, (Calls{{"Hit", 1}, {"Hit", 17}, {"End", 40}}));
    EXPECT_TRUE(anim->isPlaying());

    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(t.log().Contains("Missing"));
    EXPECT_TRUE(anim->IsPlaying("Show"));  // an unknown clip changes nothing

    calls.clear();
    anim->Play();
    t.RunFrames(4);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentClip(), "");
    t.RunFrames(40);
    // The new run starts in frame 41 and would have reached "End" in frame 64, well within the 40
    // frames run after the stop.
    EXPECT_EQ(calls, (Calls{{"Hit", 41}}));  // nothing after the stop
}

TEST_F(AnimationTest, ClipPlayerPlaysItsDefaultClipWhenItStartsIfAsked) {
    auto* first = GameObject::Create("Auto")->AddComponent<Animation>();
    first->AddClip("Idle", 1.0f, true);
    auto* second = GameObject::Create("Manual")->AddComponent<Animation>();
    second->playAutomatically = false;
    second->AddClip("Idle", 1.0f, true);
    t.RunFrames(40);
    EXPECT_TRUE(first->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(first->time(), 39.0f / 32.0f);  // started in frame 1, moves from frame 2
    EXPECT_FALSE(second->isPlaying());
}

TEST_F(AnimationTest, ClipPlayerEventCanReplayFromInsideItsPass) {
    auto* go = GameObject::Create("Popup");
    go->AddComponent<Receiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip("Show", 1.0f);
    anim->AddClip("Other", 1.0f);
    anim->AddEvent("Show", 0.5f, "Replay");
    anim->AddEvent("Show", 0.75f, "End");
    anim->Play();
    t.RunFrames(40);
    EXPECT_EQ(calls, (Calls{{"Replay", 16}}));
    // "Other" was started in frame 16 and has moved for 24 frames, 0.75 s of its 1 s, so it is
    // still running. "End" of the old clip would have been due in frame 24.
    EXPECT_TRUE(anim->IsPlaying("Other"));
}

}  // namespace animation_test
