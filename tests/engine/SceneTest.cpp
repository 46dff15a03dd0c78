/*
 * Checks when a scene switch takes effect, in what order objects die and are built, and what
 * survives it. The scenes are registered once for the suite, and each builds one Marker that
 * writes its life into the shared g_events list. A test loads a first scene, requests another and
 * steps the engine, since a request alone changes nothing. It then reads the list, the active
 * scene name or the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Written by every Marker and scene builder, so SetUp empties it; otherwise entries from one test
// would show up in the next.
std::vector<std::string> g_events;

struct Marker : Behaviour {
    std::string tag;
    // Holds the tag as Awake saw it. It would be empty if Awake ran inside AddComponent, before
    // BuildScene assigns the tag.
    std::string seenInAwake;
    void Awake() override {
        seenInAwake = tag;
        g_events.push_back("awake " + tag);
    }
    void OnDestroy() override { g_events.push_back("destroy " + tag); }
};

void BuildScene(const std::string& tag) {
    auto* m = GameObject::Create(tag)->AddComponent<Marker>();
    // Set after AddComponent: a scene's values are in place before anything wakes.
    m->tag = tag;
    g_events.push_back("built " + tag);
}

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Test A", [] { BuildScene("A"); });
        SceneManager::RegisterScene("Test B", [] { BuildScene("B"); });
        SceneManager::RegisterScene("Test C", [] { BuildScene("C"); });
    }
    void SetUp() override {
        g_events.clear();
        // The async test leans on this length: three frames fall short of 0.5 seconds, and two
        // seconds go well past it.
        SceneManager::SetBackgroundLoadSeconds(0.5);
    }
};

TEST_F(SceneTest, LoadHappensAtFrameEndOldSceneDestroyedBeforeNewIsBuilt) {
    TestEngine t;
    t.engine().LoadFirstScene("Test A");
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->seenInAwake, "A");
    // Drops what the first scene logged while being built and woken, so the list compared below
    // covers only the switch.
    g_events.clear();
    SceneManager::LoadScene("Test B");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test A") << "nothing happens before the frame ends";
    t.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy A", "built B", "awake B"}));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test B");
}

TEST_F(SceneTest, LastRequestOfAFrameWinsAndUnknownNamesChangeNothing) {
    TestEngine t;
    t.engine().LoadFirstScene("Test A");
    SceneManager::LoadScene("Test B");
    SceneManager::LoadScene("Test C");
    // The unknown name logs one error and must not cancel the pending request for Test C.
    SceneManager::LoadScene("No Such Scene");
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test C");
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    EXPECT_TRUE(t.log().Contains("No Such Scene"));
}

TEST_F(SceneTest, KeptObjectsSurviveLoads) {
    TestEngine t;
    t.engine().LoadFirstScene("Test A");
    auto* kept = GameObject::Create("kept");
    auto* child = GameObject::Create("kept child", kept);
    Object::DontDestroyOnLoad(kept);
    // Only the parent is marked to be kept, so the child has to survive through it. The Ref can be
    // asked whether the child is alive, which a raw pointer cannot.
    Ref<GameObject> childRef(child);
    SceneManager::LoadScene("Test B");
    t.Step();
    EXPECT_TRUE(childRef);
    EXPECT_EQ(GameObject::Find("kept"), kept);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtExactlyNineTenthsUntilActivationIsAllowed) {
    TestEngine t(31);
    t.engine().LoadFirstScene("Test A");
    auto op = SceneManager::LoadSceneAsync("Test B");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    t.RunFrames(3);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_LT(op->progress, 0.9f);
    t.RunSeconds(2.0);
    // Compared exactly on purpose: progress is held at 0.9f while activation is forbidden, however
    // long the engine runs.
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test A");
    // One further frame is enough to switch, because the background part is already finished.
    op->allowSceneActivation = true;
    t.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test B");
}

TEST_F(SceneTest, AsyncLoadOfUnknownSceneIsLoggedAndNull) {
    TestEngine t;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
}

TEST_F(SceneTest, RoutinesOfTheOldSceneEndWithIt) {
    struct Looper : Behaviour {
        int* count = nullptr;
        // Never returns by itself, so only the destruction of its scene can end it. It counts
        // through a pointer into the test body, which outlives the scene.
        Routine Loop() {
            for (;;) {
                ++*count;
                co_await NextFrame{};
            }
        }
    };
    TestEngine t;
    t.engine().LoadFirstScene("Test A");
    int count = 0;
    auto* l = GameObject::Create("looper")->AddComponent<Looper>();
    l->count = &count;
    l->StartCoroutine(l->Loop());
    SceneManager::LoadScene("Test B");
    t.RunFrames(4);
    // The switch comes at the end of the first of the four frames, so there is one pass when the
    // routine starts and one in that frame. A routine that outlived its scene would count further.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

}  // namespace
