/*
 * Checks the queue that opens the menu's start-up windows one at a time, using small windows that
 * record when they were called. Each test hands over a layout that creates the windows and adds
 * their calls to the queue in order; the registered scene runs it when loaded. The queue calls a
 * target by operation name, then waits while that window's active flag is set. Tests close a
 * window by clearing the flag and read the shared call list to see how far the queue went.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Levels/MainMenu/EnableWindowOnStart.h"
#include "Levels/MainMenu/SecuencialWindow.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using Gloamwick::OtherLevels::EnableWindowOnStart;
using Gloamwick::OtherLevels::SecuencialWindow;

namespace {

// Global because windows are created inside scene layouts; it is emptied before each test, so a
// comparison sees one test's calls only.
std::vector<std::string> g_calls;

// Opens when called; stays open while `keepOpen`.
class TestWindow : public SecuencialWindow {
public:
    bool keepOpen = false;
    int openedAtFrame = -1;
    // Makes the method reachable by the name that AddCall is given.
    TestWindow() { RegisterOperation<TestWindow>("Open", &TestWindow::Open); }
    void Open() {
        openedAtFrame = Time::frameCount();
        g_calls.push_back(gameObject()->name());
        // With keepOpen false the window is called but leaves the flag clear, like one that
        // decides not to open, and the queue goes on.
        active = keepOpen;
    }
};

// Has an operation, but is no window.
class NotAWindow : public Behaviour {
public:
    NotAWindow() { RegisterOperation<NotAWindow>("Open", &NotAWindow::Open); }
    void Open() { g_calls.push_back(gameObject()->name()); }
};

// The scene is registered once for the suite and reads this when it is built, so each test must
// set it before loading.
std::function<void(EnableWindowOnStart&)> g_layout;

class WindowQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Window Queue", [] {
            auto* queue = GameObject::Create("Queue")->AddComponent<EnableWindowOnStart>();
            g_layout(*queue);
        });
    }
    void SetUp() override { g_calls.clear(); }

    TestWindow* Window(const std::string& name, bool keepOpen = false) {
        auto* w = GameObject::Create(name)->AddComponent<TestWindow>();
        w->keepOpen = keepOpen;
        return w;
    }
    // Builds the scene; its first frame is the next Step.
    void Load(std::function<void(EnableWindowOnStart&)> layout) {
        // Stored first, because loading runs the layout at once. Layouts may capture the test's
        // locals by reference, since the scene is loaded once, inside the test body.
        g_layout = std::move(layout);
        t.engine().LoadFirstScene("Window Queue");
    }

    engine::testing::TestEngine t{31.0};
};

TEST_F(WindowQueueTest, AnEmptyListEndsAtOnce) {
    Load([](EnableWindowOnStart&) {});
    t.Step();
    // The queue's routine has ended, not merely found nothing to call.
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(WindowQueueTest, WindowsOpenOneAfterAnotherWhileEachHoldsTheQueue) {
    TestWindow* first = nullptr;
    TestWindow* second = nullptr;
    Load([&](EnableWindowOnStart& q) {
        first = Window("First", true);
        second = Window("Second", false);
        auto* third = Window("Third", true);
        q.startFunction.AddCall(first, "Open");
        q.startFunction.AddCall(second, "Open");
        q.startFunction.AddCall(third, "Open");
    });
    t.Step();
    EXPECT_EQ(g_calls, std::vector<std::string>{"First"});
    t.RunSeconds(5.0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"First"}) << "no time limit: the open window holds the queue";

    first->active = false;
    // Taken before the step, so that the next frame's number is exactly one more.
    const int closedAt = Time::frameCount();
    t.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(second->openedAtFrame, closedAt + 1);
    // Second never opened: the queue looks again 0.01 s later, a frame here.
    t.Step();
    // At 31 frames per second a frame lasts about 0.032 s, longer than the 0.01 s pause, so the
    // pause is over by the next frame.
    t.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(WindowQueueTest, MissingTargetsAreSkippedInTheSameFrame) {
    TestWindow* second = nullptr;
    Load([&](EnableWindowOnStart& q) {
        auto* gone = Window("Gone", true);
        second = Window("Second", true);
        q.startFunction.AddCall(gone, "Open");
        q.startFunction.AddCall(second, "Open");
        // Destroyed after its call was added, so the list still holds an entry whose target is
        // gone.
        Object::Destroy(gone->gameObject());
    });
    t.Step();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Second"});
    // The second window opens in the very first frame, so skipping the lost target costs no wait.
    EXPECT_EQ(second->openedAtFrame, 1);
}

TEST_F(WindowQueueTest, TheQueueFollowsItsOwnTargetAndGoesOnPastOneThatIsNoWindow) {
    TestWindow* target = nullptr;
    Load([&](EnableWindowOnStart& q) {
        // An earlier object of the same name must not be the one followed.
        Window("Twin", false);
        target = Window("Twin", true);
        auto* stranger = GameObject::Create("Stranger")->AddComponent<NotAWindow>();
        auto* last = Window("Last", true);
        q.startFunction.AddCall(target, "Open");
        q.startFunction.AddCall(stranger, "Open");
        q.startFunction.AddCall(last, "Open");
    });
    t.RunSeconds(1.0);
    // Had the queue followed the first Twin, whose flag is clear, it would already have gone on to
    // Stranger.
    EXPECT_EQ(g_calls, std::vector<std::string>{"Twin"});
    target->active = false;
    t.RunFrames(2);
    // Stranger is still called but has no flag to wait on, so it is logged once and Last follows.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Twin", "Stranger", "Last"}));
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    EXPECT_TRUE(t.log().Contains("\"Stranger\" no es de una ventana de inicio"));
}

TEST_F(WindowQueueTest, AWindowDestroyedWhileOpenLetsTheQueueGoOn) {
    TestWindow* first = nullptr;
    Load([&](EnableWindowOnStart& q) {
        first = Window("First", true);
        q.startFunction.AddCall(first, "Open");
        q.startFunction.AddCall(Window("Second", true), "Open");
    });
    t.RunFrames(3);
    // The flag was never cleared, so the queue must take the loss of the window itself as its end.
    Object::Destroy(first->gameObject());
    t.RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First", "Second"}));
}

}  // namespace
