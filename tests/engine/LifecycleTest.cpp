/*
 * Checks when the engine calls a component's lifecycle methods and what destruction, deactivation
 * and exceptions do to those calls. Recorder appends "tag.Method" to the vector that g_calls
 * points at, and the fixture aims that pointer at its own list for the length of a test. Tests
 * create objects, run frames with Step or RunFrames and compare the list, often clearing it first
 * so that just the calls of interest remain. Thrower and a local component fail on purpose to show
 * what is logged, and the last test checks the clock.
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

// Global because components have no route to the fixture. Null outside a running test, in which
// case Note drops the call.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Behaviour {
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        if (g_calls) g_calls->push_back(tag + "." + what);
    }
    std::string tag;
};

// Counts before it throws, so the counters show how often the engine made the call even though
// none of them finished.
struct Thrower : Behaviour {
    int updates = 0;
    int lates = 0;
    int starts = 0;
    void Start() override {
        ++starts;
        throw std::runtime_error("start failed");
    }
    void Update() override {
        ++updates;
        throw std::runtime_error("update failed");
    }
    void LateUpdate() override {
        ++lates;
        throw std::runtime_error("late failed");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Runs before the fixture's members are destroyed, so a hook called while the engine shuts
    // down finds null and writes nothing.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    TestEngine t;
};

TEST_F(LifecycleTest, RuntimeComponentAwakensAtOnceAndStartsBeforeItsFirstUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    // AddComponent has run both calls by the time it returns. Start is held back until the next
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsUpdateInCreationOrder) {
    for (const char* tag : {"x", "y", "z"}) GameObject::Create(tag)->AddComponent<Recorder>(tag);
    // The first frame also brings Start, so it is run and cleared away to leave a plain frame to
    // compare.
    t.Step();
    calls.clear();
    t.Step();
    // Every Update comes before the first LateUpdate, so a LateUpdate can rely on what other
    // components did in Update during the same frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Update", "y.Update", "z.Update", "x.LateUpdate", "y.LateUpdate",
                                               "z.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnlyWhenActivated) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child's own flag is untouched; the inactive parent alone holds back Awake, even across a
    // whole frame.
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    t.Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable. Start
    // is postponed, not lost: it comes in the first frame after the component is enabled again.
    r->SetEnabled(false);
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    calls.clear();
    r->SetEnabled(true);
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsImmediateForCallersAndRefsButFreesAtFrameEnd) {
    auto* go = GameObject::Create("victim");
    auto* child = GameObject::Create("child", go);
    auto* r = child->AddComponent<Recorder>("c");
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    t.Step();
    calls.clear();
    // Destroying the parent reaches the child's component at once, with OnDisable ahead of
    // OnDestroy. References to either object turn false and searches stop finding them before any
    // further frame runs.
    Object::Destroy(go);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    // Going through a dead Ref throws instead of calling into the destroyed component.
    EXPECT_THROW(ref->Note("x"), NullReferenceException);
    t.Step();
    EXPECT_EQ(calls.size(), 2u) << "a destroyed component is never called again";
    EXPECT_EQ(SceneObjects().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* first = go->AddComponent<Recorder>("1");
    go->AddComponent<Recorder>("2");
    t.Step();
    Object::Destroy(first);
    t.Step();
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    // Both components have the same type, so the tag is what tells that the survivor is the second
    // one.
    EXPECT_EQ(go->GetComponent<Recorder>()->tag, "2");
}

TEST_F(LifecycleTest, FindSeesActiveObjectsInCreationOrder) {
    auto* a = GameObject::Create("same")->AddComponent<Recorder>("a");
    auto* hidden = GameObject::Create("same");
    hidden->AddComponent<Recorder>("hidden");
    // Sits between a and b in creation order, so the searches have to step over it and not just
    // stop early.
    hidden->SetActive(false);
    auto* b = GameObject::Create("same")->AddComponent<Recorder>("b");
    EXPECT_EQ(FindObjectOfType<Recorder>(), a);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, b}));
    EXPECT_EQ(GameObject::Find("same"), a->gameObject());
    Object::Destroy(a->gameObject());
    // Checked without a step in between: the destroyed first match is skipped at once, and so is
    // the inactive one, which leaves b.
    EXPECT_EQ(GameObject::Find("same"), b->gameObject());
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndCalledAgainNextFrame) {
    auto* th = GameObject::Create("t")->AddComponent<Thrower>();
    t.RunFrames(3);
    EXPECT_EQ(th->starts, 1) << "a throwing Start counts as done";
    EXPECT_EQ(th->updates, 3);
    EXPECT_EQ(th->lates, 3);
    const auto* line = t.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "start failed");
    EXPECT_NE(line->stack.find("Thrower.Start"), std::string::npos) << line->stack;
    // One from Start, three from Update and three from LateUpdate over three frames. An exception
    // in one method does not cancel the others in that frame.
    EXPECT_EQ(t.log().CountType(LogType::Exception), 7);
}

TEST_F(LifecycleTest, CallFramesNameTheOperationsAnExceptionPassedThrough) {
    struct Inner : Behaviour {
        void Fail() {
            // Adds its name to the stack recorded for an exception that passes through this scope.
            CallFrame frame("Inner.Fail");
            throw std::runtime_error("deep");
        }
        void Update() override { Fail(); }
    };
    GameObject::Create("i")->AddComponent<Inner>();
    t.Step();
    const auto* line = t.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    // Innermost call first. Inner is a local type whose printed name depends on the platform, so
    // the expected text is built with the engine's own formatter.
    EXPECT_EQ(line->stack, "Inner.Fail ()\n" + DisplayTypeName(typeid(Inner)) + ".Update ()");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p);
    c->AddComponent<Recorder>("c");
    t.Step();
    p->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    // Drops the OnDisable raised by the deactivation, so that the next check covers the idle frame
    // alone.
    calls.clear();
    t.Step();
    EXPECT_TRUE(calls.empty());
    p->SetActive(true);
    t.Step();
    // Coming back repeats OnEnable but neither Awake nor Start, which ran once before the parent
    // was hidden.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST(TimeTest, FrameTimeIsSinglePrecisionViewOfTheClock) {
    // At 31 frames a second, 31 frames make one second. 1/31 has no exact binary form, so the sum
    // is compared with a tolerance, tight for the double clock and at float precision for the
    // values narrowed from it.
    TestEngine t(31.0);
    t.RunFrames(31);
    EXPECT_EQ(Time::frameCount(), 31);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 31.0f);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-12);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
}

}  // namespace
