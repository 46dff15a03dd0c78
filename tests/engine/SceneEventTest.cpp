/*
 * Checks that a SceneEvent keeps calls bound by operation name and runs them in the order they
 * were added. Target's operations append to its calls list, so a test binds, invokes and then
 * compares that list. The fixture registers the operations before it binds anything, because
 * AddCall has to know the name and argument type at once. Calls that show or hide an object sit in
 * the same event as the named ones.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/SceneEvent.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// A component whose operations a button passes a value to, as the levels'
// navigation buttons pass their position's number.
class Target : public Behaviour {
public:
    static void RegisterOperations() {
        // Go spells out its argument type while the others leave it out, so both forms of
        // registration are used, with and without a parameter.
        RegisterOperation<Target, int>("Go", &Target::Go);
        RegisterOperation<Target>("Named", &Target::Named);
        RegisterOperation<Target>("Ping", &Target::Ping);
        RegisterOperation<Target>("Shared", &Target::Shared);
    }
    std::vector<std::string> calls;
    void Go(int where) { calls.push_back("Go " + std::to_string(where)); }
    void Named(const std::string& name) { calls.push_back("Named " + name); }
    void Ping() { calls.push_back("Ping"); }
    void Shared(const std::shared_ptr<const std::string>& value) { calls.push_back("Shared " + *value); }
};

class SceneEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Target::RegisterOperations();
        target = GameObject::Create("Target")->AddComponent<Target>();
    }
    TestEngine t;
    Target* target = nullptr;
};

TEST_F(SceneEventTest, StoredCallsPassTheirValueInOrder) {
    SceneEvent event;
    event.AddCall(target, "Go", 3);
    event.AddCall(target, "Ping");
    event.AddCall(target, "Named", std::string("Left"));
    // The const is part of the bound type: a shared_ptr to a plain std::string would be a
    // different type from the one Shared takes.
    event.AddCall(target, "Shared", std::make_shared<const std::string>("sound"));
    // A second binding of Go is a separate entry, and its 0 must arrive as a value, not be taken
    // for a missing argument.
    event.AddCall(target, "Go", 0);
    event.Invoke();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Go 3", "Ping", "Named Left", "Shared sound", "Go 0"}));
    ASSERT_EQ(event.StoredCalls().size(), 5u);
    EXPECT_EQ(event.StoredCalls()[0].operation, "Go");
    // any_cast throws unless the held type is exactly int, so this checks the stored type as well
    // as the number.
    EXPECT_EQ(std::any_cast<int>(event.StoredCalls()[0].argument), 3);
    EXPECT_FALSE(event.StoredCalls()[1].argument.has_value());
}

// A binding whose value the operation does not take is a broken scene,
// refused when it is built rather than called with a default later.
TEST_F(SceneEventTest, AValueOfAnotherTypeOrAnUnknownOperationIsRefusedWhenBound) {
    struct Case {
        const char* name;
        std::function<void(SceneEvent&)> bind;
    };
    // Types must match exactly: 3.0f is refused for an int even though it would convert without
    // loss.
    const std::vector<Case> cases = {
        {"float for int", [&](SceneEvent& e) { e.AddCall(target, "Go", 3.0f); }},
        {"text for int", [&](SceneEvent& e) { e.AddCall(target, "Go", std::string("3")); }},
        {"value for none", [&](SceneEvent& e) { e.AddCall(target, "Ping", 1); }},
        {"unknown name", [&](SceneEvent& e) { e.AddCall(target, "Jump", 1); }},
        {"no target", [&](SceneEvent& e) { e.AddCall(nullptr, "Go", 1); }},
        {"no object", [&](SceneEvent& e) { e.AddSetActive(nullptr, true); }},
    };
    for (const auto& c : cases) {
        SceneEvent event;
        EXPECT_THROW(c.bind(event), std::logic_error) << c.name;
        // A refused binding must not leave a half-made entry behind for a later Invoke to run.
        EXPECT_TRUE(event.StoredCalls().empty()) << c.name;
    }
}

TEST_F(SceneEventTest, AnObjectCallShowsOrHidesItAndADestroyedOneIsSkipped) {
    auto* screen = GameObject::Create("Screen");
    SceneEvent back;
    back.AddSetActive(screen, false);
    back.AddCall(target, "Ping");
    back.Invoke();
    EXPECT_FALSE(screen->activeSelf());
    SceneEvent open;
    open.AddSetActive(screen, true);
    open.Invoke();
    EXPECT_TRUE(screen->activeSelf());

    // No frame runs between Destroy and Invoke, so the stored call has to cope with the destroyed
    // object immediately. The two Pings come from back's two invocations; open adds none.
    Object::Destroy(screen);
    back.Invoke();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "Ping"})) << "the other calls still run";
}

}  // namespace
