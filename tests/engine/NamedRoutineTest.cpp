#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/NamedRoutines.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

struct Blinker : Behaviour {
    std::vector<std::string> trace;
    Blinker() { RegisterRoutine<Blinker>("Blink", &Blinker::Blink); }
    Routine Blink() {
        trace.push_back("blink");
        co_await NextFrame{};
        trace.push_back("blinked");
    }
};

// Registers a routine of the same name of its own, and inherits "Blink".
struct FastBlinker : Blinker {
    FastBlinker() { RegisterRoutine<FastBlinker>("Wink", &FastBlinker::Wink); }
    Routine Wink() {
        trace.push_back("wink");
        co_return;
    }
};

struct Waiter : Behaviour {
    Ref<Blinker> other;
    bool resumed = false;
    Routine AwaitOther() {
        co_await engine::StartCoroutine(other.get(), "Blink");
        resumed = true;
    }
};

class NamedRoutineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Named Routine Test", [] {});
    }
    void SetUp() override {
        t.engine().LoadFirstScene("Named Routine Test");
        t.Step();
    }
    TestEngine t;
};

TEST_F(NamedRoutineTest, ARoutineStartsByItsNameAndCanBeAwaited) {
    auto* blinker = GameObject::Create("Blinker")->AddComponent<Blinker>();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->other = blinker;
    waiter->StartCoroutine(waiter->AwaitOther());
    EXPECT_EQ(blinker->trace, std::vector<std::string>{"blink"}) << "its first steps run at once";
    EXPECT_FALSE(waiter->resumed);
    t.RunFrames(3);
    EXPECT_EQ(blinker->trace, (std::vector<std::string>{"blink", "blinked"}));
    EXPECT_TRUE(waiter->resumed);
}

TEST_F(NamedRoutineTest, ASubclassFindsItsOwnAndItsBasesRoutines) {
    auto* fast = GameObject::Create("Fast")->AddComponent<FastBlinker>();
    EXPECT_TRUE(StartCoroutine(fast, "Wink"));
    StartCoroutine(fast, "Blink");
    EXPECT_EQ(fast->trace, (std::vector<std::string>{"wink", "blink"}));
}

TEST_F(NamedRoutineTest, AnUnknownNameIsAnErrorAndStartsNothing) {
    auto* blinker = GameObject::Create("Blinker")->AddComponent<Blinker>();
    const std::size_t before = t.engine().RoutineCount();
    const Coroutine none = StartCoroutine(blinker, "Wink");
    EXPECT_FALSE(none);
    EXPECT_EQ(t.engine().RoutineCount(), before);
    EXPECT_TRUE(blinker->trace.empty());
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    EXPECT_TRUE(t.log().Contains("'Wink'"));
    EXPECT_FALSE(StartCoroutine(nullptr, "Blink"));
}

}  // namespace
