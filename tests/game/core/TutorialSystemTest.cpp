/*
 * Runs the tutorial window in a small scene and checks which page, frame and back button show
 * after Next, Back and StartTutorial, and how often onFinish fires. Load sets the page count and
 * the start mode in globals, loads the scene built from them, attaches the listener and runs one
 * frame; the tests then call the returned tutorial directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Core/Others/TutorialSystem.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/UI/Button.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

constexpr const char* kScene = "Tutorial Test";
// The scene builder takes no arguments, so these globals carry the settings to it; they must be
// set before the scene is loaded.
int g_pages = 0;
bool g_playOnAwake = true;

// A frame with its pages, dots and buttons, as a scene would hold them.
void BuildTutorialScene() {
    auto* frame = GameObject::Create("Frame");
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialSystem>();
    tutorial->frame = frame;
    tutorial->PlayOnAwake = g_playOnAwake;
    for (int i = 0; i < g_pages; ++i) tutorial->displays.emplace_back(GameObject::Create("Page", frame));
    tutorial->dots = GameObject::Create("Dots", frame);
    tutorial->prefab_emptyDot = Prefab("Empty", [](GameObject*) {});
    tutorial->prefab_filledDot = Prefab("Filled", [](GameObject*) {});
    tutorial->next = GameObject::Create("Next", frame)->AddComponent<Button>();
    tutorial->back = GameObject::Create("Back", frame)->AddComponent<Button>();
}

class TutorialSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SceneManager::RegisterScene(kScene, BuildTutorialScene); }

    TutorialSystem& Load(int pages, bool playOnAwake) {
        g_pages = pages;
        g_playOnAwake = playOnAwake;
        t.engine().LoadFirstScene(kScene);
        auto* tutorial = FindObjectOfType<TutorialSystem>();
        // Attached between the load and the first frame: with no pages the tutorial finishes in
        // that frame, and a later listener would miss it.
        tutorial->onFinish->AddListener([this] { ++finished; });
        t.Step();
        return *tutorial;
    }
    bool FrameShown(TutorialSystem& s) { return s.frame->activeSelf(); }

    TestEngine t;
    int finished = 0;
};

TEST_F(TutorialSystemTest, WithoutPagesItLogsClosesAndFinishesAsSoonAsItStarts) {
    TutorialSystem& s = Load(0, true);
    EXPECT_EQ(t.log().Count("No se ha añadido dinguna pantalla de tutorial", LogType::Error), 1);
    EXPECT_FALSE(FrameShown(s));
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialSystemTest, NotPlayingOnAwakeKeepsTheFrameHiddenUntilStarted) {
    TutorialSystem& s = Load(3, false);
    EXPECT_FALSE(FrameShown(s));
    EXPECT_EQ(finished, 0);
    s.StartTutorial();
    EXPECT_TRUE(FrameShown(s));
    EXPECT_FALSE(s.back->gameObject()->activeSelf());
}

TEST_F(TutorialSystemTest, BackFromTheFirstPageWrapsToTheLast) {
    TutorialSystem& s = Load(3, true);
    ASSERT_TRUE(FrameShown(s));
    s.Back();
    // Pages count from 0, so with three pages a step back from 0 lands on 2.
    EXPECT_EQ(s.display, 2);
    EXPECT_TRUE(s.displays[2]->activeSelf());
    EXPECT_FALSE(s.displays[0]->activeSelf());
    EXPECT_TRUE(s.back->gameObject()->activeSelf());
}

TEST_F(TutorialSystemTest, OnePageNeverShowsBackAndTheFirstNextCloses) {
    TutorialSystem& s = Load(1, true);
    EXPECT_FALSE(s.back->gameObject()->activeSelf());
    // With one page, display goes from 0 to 1, which is past the end, so the window closes instead
    // of turning the page.
    s.Next();
    EXPECT_FALSE(FrameShown(s));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(s.display, 1) << "one past the last page until started again";
}

TEST_F(TutorialSystemTest, TheFirstLiveTutorialKeepsTheSharedSlot) {
    TutorialSystem& first = Load(2, true);
    EXPECT_EQ(TutorialSystem::Instance().get(), &first);
    auto* second = GameObject::Create("Another")->AddComponent<TutorialSystem>();
    second->frame = GameObject::Create("Another Frame");
    // Set before the frame runs, so the second tutorial does not open by itself and the step tests
    // only who holds the slot.
    second->PlayOnAwake = false;
    t.Step();
    EXPECT_EQ(TutorialSystem::Instance().get(), &first);
}

}  // namespace
