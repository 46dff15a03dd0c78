// The frame loop only visits components that have an Update or a LateUpdate
// of their own; which ones they are, and the order of every call, must not
// depend on that.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Points at the running fixture's list; while it is null, Note drops the call.
std::vector<std::string>* g_calls = nullptr;

// Entries read "a.Update": the component's name, a dot, then the method.
void Note(const Component* c, const char* what) {
    if (g_calls) g_calls->push_back(c->name() + "." + what);
}

// Starts only: never in the per-frame lists.
struct Quiet : Behaviour {
    void Start() override { Note(this, "Start"); }
};
struct Updating : Behaviour {
    void Start() override { Note(this, "Start"); }
    void Update() override { Note(this, "Update"); }
};
struct LateOnly : Behaviour {
    void Start() override { Note(this, "Start"); }
    void LateUpdate() override { Note(this, "LateUpdate"); }
};
// Updates through its base class, declaring nothing itself.
struct InheritsUpdate : Updating {};
// Its own Update, out of the engine's sight.
class HiddenUpdate : public Behaviour {
public:
    void Start() override { Note(this, "Start"); }

private:
    // Being private, this override cannot be named from outside the class, so a check that merely
    // tries to form &HiddenUpdate::Update would be refused access. The trait must still answer
    // true, or the component would miss its updates.
    void Update() override { Note(this, "Update"); }
};
// A plain component (always enabled) with both.
struct PlainBoth : Component {
    void Start() override { Note(this, "Start"); }
    void Update() override { Note(this, "Update"); }
    void LateUpdate() override { Note(this, "LateUpdate"); }
};

// Settled at compile time, so a trait that misjudges one of these shapes stops the build before
// any order is tested.
static_assert(!detail::kHasOwnUpdate<Quiet> && !detail::kHasOwnLateUpdate<Quiet>);
static_assert(detail::kHasOwnUpdate<Updating> && !detail::kHasOwnLateUpdate<Updating>);
static_assert(!detail::kHasOwnUpdate<LateOnly> && detail::kHasOwnLateUpdate<LateOnly>);
static_assert(detail::kHasOwnUpdate<InheritsUpdate>);
static_assert(detail::kHasOwnUpdate<HiddenUpdate>);
static_assert(detail::kHasOwnUpdate<PlainBoth> && detail::kHasOwnLateUpdate<PlainBoth>);

// Starts others when it starts: the order of the pass they join.
struct Starter : Behaviour {
    // Borrowed pointers, switched on in list order; the components must still be alive when Start
    // runs.
    std::vector<Behaviour*> enable;
    void Start() override {
        Note(this, "Start");
        for (Behaviour* b : enable) b->SetEnabled(true);
        if (makeOne) GameObject::Create("made")->AddComponent<Updating>();
    }
    bool makeOne = false;
};

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // The engine member is destroyed after TearDown, so calls made while it shuts down are not
    // recorded.
    void TearDown() override { g_calls = nullptr; }

    template <class T>
    T* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
    std::vector<std::string> Frame() {
        // Clearing first means the result holds this frame's calls alone, without anything noted
        // while the test was setting up.
        calls.clear();
        t.Step();
        return calls;
    }

    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> calls;
    TestEngine t;
};

TEST_F(FrameOrderTest, ComponentsWithAndWithoutUpdateKeepTheCreationOrder) {
    Make<Updating>("a");
    Make<Quiet>("b");
    Make<LateOnly>("c");
    Make<InheritsUpdate>("d");
    Make<Quiet>("e");
    Make<HiddenUpdate>("f");
    Make<PlainBoth>("g");
    Make<Updating>("h");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "d.Start", "e.Start", "f.Start",
                                                 "g.Start", "h.Start", "a.Update", "d.Update", "f.Update", "g.Update",
                                                 "h.Update", "c.LateUpdate", "g.LateUpdate"}));
    const std::vector<std::string> steady{"a.Update", "d.Update",     "f.Update",    "g.Update",
                                          "h.Update", "c.LateUpdate", "g.LateUpdate"};
    EXPECT_EQ(Frame(), steady);
    EXPECT_EQ(Frame(), steady);
}

TEST_F(FrameOrderTest, LaterComponentsJoinTheOrderAtTheirPlace) {
    auto* a = Make<Updating>("a");
    Make<Quiet>("b");
    auto* c = Make<Updating>("c");
    Frame();
    // Switched off and on again, destroyed, added: the others keep their places.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Object::Destroy(c->gameObject());
    Make<Updating>("d");
    Make<Quiet>("e");
    Make<LateOnly>("f");
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"d.Start", "e.Start", "f.Start", "a.Update", "d.Update", "f.LateUpdate"}));
}

TEST_F(FrameOrderTest, StartsRunInCreationOrderWhateverOrderTheyWereEnabledIn) {
    std::vector<Behaviour*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
        made.push_back(Make<Updating>(name));
        made.back()->SetEnabled(false);
    }
    Frame();
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "d.Start", "a.Update", "b.Update",
                                                 "c.Update", "d.Update"}));
    // Switched off before its first frame, a component waits for its start.
    auto* late = Make<Updating>("late");
    late->SetEnabled(false);
    Frame();
    late->SetEnabled(true);
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"late.Start", "a.Update", "b.Update", "c.Update", "d.Update", "late.Update"}));
}

TEST_F(FrameOrderTest, AStartEnablesLaterComponentsForThisPassAndEarlierOnesForTheNext) {
    auto* earlier = Make<Updating>("earlier");
    earlier->SetEnabled(false);
    auto* starter = Make<Starter>("starter");
    auto* later = Make<Updating>("later");
    later->SetEnabled(false);
    // The two sit on either side of the starter in creation order, so one Start reaches both a
    // place the pass has gone by and one still ahead.
    starter->enable = {earlier, later};
    starter->makeOne = true;
    // "earlier" gets no Update here either, since it has not started. "made" waits as well,
    // although its place is after the starter: a component created during the pass does not join
    // it.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"starter.Start", "later.Start", "later.Update"}));
    // Both latecomers start now, in creation order. The starter has no Update, so it is silent
    // from its second frame on.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"earlier.Start", "made.Start", "earlier.Update", "later.Update",
                                                 "made.Update"}));
}

}  // namespace
