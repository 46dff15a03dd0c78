/*
 * Plays the game-over screen in a small level and checks what it shows at once and what follows
 * over time: a wait, a video static that fades in, and finally the menu. SetUp starts with "Pre
 * Load" so that the game's services exist, then enters the level. Tests call Play and run frames
 * until the menu is active, with timings that rest on the engine's 31 frames a second. Further
 * tests press the menu's buttons, follow the AUCH! achievement over two game-overs, and make the
 * video fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneGameOver.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

constexpr const char* kLevel = "Game Over Test Level";

void BuildTestLevel() {
    Gloamwick::Scenes::BuildEventSystem();
    auto* canvas = GameObject::Create("Canvas");
    GameObject::Create("Level Controls", canvas);
    // Only these two hints get a picture; a hint outside the list leads to the black background.
    auto* screen = Gloamwick::Scenes::BuildStaticGameOver(canvas, {"ht_grumbo_lvl1", "ht_vantrel_lvl1"});
    // A second picture for the same key: the first one listed is the one shown.
    screen->backgrounImages.push_back({"ht_grumbo_lvl1", std::make_shared<const Sprite>("duplicate", 1.0f, 1.0f)});
}

class StaticGameOverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gloamwick::Scenes::RegisterAll();
        SceneManager::RegisterScene(kLevel, BuildTestLevel);
        // Registers an empty menu scene only if the name is still free, so that "Exit" has
        // somewhere to go.
        if (!SceneManager::HasScene("Main Menu")) SceneManager::RegisterScene("Main Menu", [] {});
    }
    void SetUp() override {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
        EnterLevel();
    }
    // The first step carries out the load, and the second lets the new scene run another frame
    // before a test calls Play.
    void EnterLevel() {
        SceneManager::LoadScene(kLevel);
        t.Step();
        t.Step();
    }
    StaticGameOver& screen() { return *StaticGameOver::Instance(); }
    bool MenuShown() { return screen().GameOverMenu->activeSelf(); }

    // 31 frames a second, so 31 frames make one second in the counts below.
    TestEngine t{31.0};
};

TEST_F(StaticGameOverTest, PlayShowsCauseHintAndPictureAtOnce) {
    // Switched off beforehand, so finding it on afterwards proves that Play enables it.
    FindObjectOfType<EventSystem>()->SetEnabled(false);
    screen().Play(kLevel, "db_grumbo", "ht_grumbo_lvl1");
    EXPECT_TRUE(screen().NoClick->activeSelf());
    EXPECT_TRUE(FindObjectOfType<EventSystem>()->enabled()) << "the menu's buttons must work";
    EXPECT_EQ(screen().levelToRestart, kLevel);
    EXPECT_EQ(screen().DiedByTXT->text(), "You were caught by Grumbo");
    EXPECT_EQ(screen().HowToTXT->text(), LocalizationSettings::GetLocalizedString("ht_grumbo_lvl1"));
    ASSERT_TRUE(screen().Backgound->sprite());
    EXPECT_EQ(screen().Backgound->sprite()->name(), "ht_grumbo_lvl1");
    // White leaves the picture's colours unchanged; without a picture the colour is black instead.
    EXPECT_EQ(screen().Backgound->color(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(MenuShown());
}

TEST_F(StaticGameOverTest, HintWithoutPictureGivesABlackBackground) {
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
    screen().Play(kLevel, "db_ruskel", "ht_ruskel_lvl1");
    EXPECT_FALSE(screen().Backgound->sprite());
    EXPECT_EQ(screen().Backgound->color(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(screen().DiedByTXT->text(), "Te ha atrapado Ruskel");
}

TEST_F(StaticGameOverTest, StaticFadesInOverOneHundredAndOneFramesThenTheMenuComes) {
    Ref<GameObject> controls(GameObject::Find("Level Controls"));
    const int playedAt = Time::frameCount();
    // The level's controls are handed over so that the screen hides them.
    screen().Play(kLevel, "db_vantrel", "ht_vantrel_lvl1", {controls});
    Ref<RawImage> render = screen().render;
    Ref<VideoPlayer> video = screen().video;
    std::vector<float> alphas;
    int videoStarted = -1;
    // The condition doubles as a recorder: as it is polled, it notes the frame in which the video
    // starts and adds an alpha whenever the value has changed while the image is shown.
    ASSERT_TRUE(t.RunUntil(
        [&] {
            if (videoStarted < 0 && video->isPlaying()) videoStarted = Time::frameCount();
            if (render->gameObject()->activeSelf() && (alphas.empty() || alphas.back() != render->color().a))
                alphas.push_back(render->color().a);
            return MenuShown();
        },
        10.0));
    // One second of waiting at 31 frames a second is 31 frames.
    EXPECT_EQ(videoStarted - playedAt, 31) << "right after the 1 s wait";
    ASSERT_EQ(alphas.size(), 102u) << "101 steps and the final opaque white";
    EXPECT_EQ(alphas.front(), 0.0f);
    // Index 100 is the last of the 101 steps and still below full; the opaque value follows as
    // entry 102.
    EXPECT_LT(alphas[100], 1.0f);
    EXPECT_EQ(alphas.back(), 1.0f);
    EXPECT_FALSE(render->gameObject()->activeSelf());
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(screen().NoClick->activeSelf()) << "nothing hides the blocker again";
    const double menuAfter = (Time::frameCount() - playedAt) / 31.0;
    // 1 s of waiting, 101 frames or about 3.26 s of fading, and 1.5 s more make about 5.76 s. The
    // tolerance of 0.1 s is roughly three frames.
    EXPECT_NEAR(menuAfter, 1.0 + 101 / 31.0 + 1.5, 0.1);
}

TEST_F(StaticGameOverTest, AUCHIsStoredOnceOverTwoGameOversAndRetryReloadsTheLevel) {
    screen().Play(kLevel, "db_grumbo", "ht_grumbo_lvl1");
    ASSERT_TRUE(t.RunUntil([&] { return MenuShown(); }, 10.0));
    t.Step();
    EXPECT_EQ(t.log().Count("Logro desbloqueado [AUCH!]"), 1);
    // This reference turns false when its object is destroyed, which shows that "Retry" built a
    // new screen.
    Ref<StaticGameOver> first = StaticGameOver::Instance();

    engine::testing::Click(t, "Retry");
    EXPECT_FALSE(first) << "the level was loaded again";
    ASSERT_TRUE(StaticGameOver::Instance());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), kLevel);

    t.Step();
    // Clears what the first game-over logged, so the count below covers only the second.
    t.log().Clear();
    screen().Play(kLevel, "db_grumbo", "ht_grumbo_lvl1");
    ASSERT_TRUE(t.RunUntil([&] { return MenuShown(); }, 10.0));
    EXPECT_EQ(t.log().Count("Logros guardados"), 0) << "an achieved AUCH! changes nothing";

    engine::testing::Click(t, "Exit");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Main Menu");
}

TEST_F(StaticGameOverTest, ButtonsBeneathTheBlockerRefuseTouchesWhileTheStaticRuns) {
    screen().Play(kLevel, "db_grumbo", "ht_grumbo_lvl1");
    // Two seconds in, the fade is still running, as the menu needs almost six.
    t.RunSeconds(2.0);
    engine::testing::Click(t, "Retry");  // hidden with the menu
    EXPECT_EQ(screen().levelToRestart, kLevel);
    EXPECT_TRUE(StaticGameOver::Instance()) << "nothing was reloaded";
}

struct BrokenVideoCase {
    const char* name;
    VideoPlayer::PrepareOutcome outcome;
    // Latest time in seconds at which the menu may appear.
    double menuBy;
};

class BrokenStaticTest : public StaticGameOverTest, public ::testing::WithParamInterface<BrokenVideoCase> {};

TEST_P(BrokenStaticTest, TheMenuStillComesWithoutTheStatic) {
    // Set before Play, so the screen meets the simulated outcome when it prepares the video.
    screen().video->SimulatePrepare(GetParam().outcome, "decoder missing");
    screen().Play(kLevel, "db_grumbo", "ht_grumbo_lvl1");
    ASSERT_TRUE(t.RunUntil([&] { return MenuShown(); }, GetParam().menuBy));
    EXPECT_FALSE(screen().video->isPlaying());
    t.Step();
    EXPECT_EQ(t.log().Count("Logro desbloqueado [AUCH!]"), 1);
}

// An error should bring the menu right after the 1 s wait, hence 1.2. A video that never becomes
// ready has until 5.2, which is still sooner than the normal run of about 5.76 s.
INSTANTIATE_TEST_SUITE_P(Video, BrokenStaticTest,
                         ::testing::Values(BrokenVideoCase{"NeverPrepared", VideoPlayer::PrepareOutcome::Never, 5.2},
                                           BrokenVideoCase{"Error", VideoPlayer::PrepareOutcome::Fail, 1.2}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
