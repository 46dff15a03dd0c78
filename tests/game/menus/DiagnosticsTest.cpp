/*
 * Checks the diagnostic components: the frame counter, the flush for certain graphics processors
 * and the component that throws test exceptions. The first two run inside the main menu, the last
 * in a scene of its own. Flushes and logged exceptions are running totals, so they are compared
 * before and after the frames in question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Debug/CrashTester.h"
#include "Core/Debug/GetFPS.h"
#include "Core/Debug/TryFixA12.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SystemInfo.h"
#include "engine/UI/Text.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;

namespace {

class DiagnosticsTest : public MenuScreenTest {};

TEST_F(DiagnosticsTest, OutsideADeveloperBuildTheCounterRemovesItself) {
    OpenMainMenu(t);
    EXPECT_EQ(FindObjectOfType<GetFPS>(), nullptr);
    EXPECT_EQ(Named("FPS Counter"), nullptr);
}

TEST_F(DiagnosticsTest, InADeveloperBuildTheFirstCounterStaysAndShowsTheRateTwiceASecond) {
    DevBuild build;
    OpenMainMenu(t);
    GetFPS* counter = FindObjectOfType<GetFPS>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->gb_ui->activeSelf());
    ASSERT_TRUE(t.RunUntil([&] { return !counter->ui->text().empty(); }, 1.0));
    EXPECT_EQ(counter->ui->text(), "FPS: 31");  // 31 frames a second, cut to an integer

    // The menu comes again: its own counter goes, the first one lives on.
    SceneManager::LoadScene("Main Menu");
    // Gives the reloaded menu's own counter time to start, find the earlier one and remove itself.
    t.RunFrames(2);
    const auto counters = FindObjectsOfType<GetFPS>();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0], counter);
}

TEST_F(DiagnosticsTest, OnlyTheAffectedGraphicsProcessorsGetAFlushAtEveryFrameEnd) {
    struct Case {
        const char* device;
        bool flushes;
    };
    // The name is matched by a part of it and by case: "GE8322" alone is enough, while the
    // lower-case "ge8320" is not.
    for (const Case c : {Case{"PowerVR Rogue GE8320", true}, Case{"GE8322", true}, Case{"powervr ge8320", false},
                         Case{"Adreno (TM) 640", false}}) {
        SCOPED_TRACE(c.device);
        // Set before the component is added, since the component decides by this name whether it
        // stays.
        SystemInfo::SetGraphicsDeviceName(c.device);
        auto* holder = GameObject::Create(std::string("Workaround ") + c.device);
        holder->AddComponent<TryFixA12>();
        const int before = GL::FlushCount();
        t.RunFrames(3);
        EXPECT_EQ(holder->GetComponent<TryFixA12>() != nullptr, c.flushes);
        EXPECT_TRUE(holder->IsAlive()) << "the object stays either way";
        EXPECT_EQ(GL::FlushCount() - before, c.flushes ? 3 : 0);
        // A workaround left alive would go on flushing: the second case would then count 6 flushes
        // in its three frames instead of 3.
        Object::Destroy(holder);
        t.Step();
    }
}

TEST(CrashTesterTest, ThrowsOnTheFirstFrameAndThenEvery61st) {
    engine::testing::TestEngine t;
    SceneManager::RegisterScene("Crash Test", [] { GameObject::Create("Crash")->AddComponent<CrashTester>(); });
    t.engine().LoadFirstScene("Crash Test");
    std::vector<int> frames;
    for (int frame = 1; frame <= 130; ++frame) {
        // Counted on both sides of a single step, which ties each exception to its frame.
        const int before = t.log().Count("test exception please ignore", LogType::Exception);
        t.Step();
        if (t.log().Count("test exception please ignore", LogType::Exception) > before) frames.push_back(frame);
    }
    // The gaps are 61 frames: 1, 1 + 61 = 62 and 62 + 61 = 123. The next would be 184, past the
    // 130 frames run here.
    EXPECT_EQ(frames, (std::vector<int>{1, 62, 123}));
}

}  // namespace
