#include "Level2Fixture.h"
#include "CarefulCrawler.h"

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Core/Others/FadeSystem.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "engine/Space/Transform.h"

using namespace level2test;

namespace {

class Level2WinTest : public Level2Test, public ::testing::WithParamInterface<double> {
protected:
    Level2WinTest() : Level2Test(GetParam()) {}
};

// Crawls until the win; the frame before it the level still runs.
void CrawlToTheWin(engine::testing::TestEngine& t, GameController& game) {
    engine::testing::Press(t, Control("Crawl"));
    while (!game.isGameOver()) {
        const float before = game.timeTraveled();
        ASSERT_LT(before, game.timeToTravel());
        ASSERT_LT(engine::Time::time(), 120.0f);
        t.Step();
        if (game.isGameOver()) {
            // The frame that reached the travel time, exactly that one.
            EXPECT_GE(game.timeTraveled(), game.timeToTravel());
            EXPECT_LT(before, game.timeToTravel());
        }
    }
}

TEST_P(Level2WinTest, TheWinComesOnTheFrameTheCrawlIsDoneSavesLevelThreeOnceAndHandsOffToLevelThree) {
    OpenQuiet(2, [this] { game()._timeToTravel = 4.0f; });
    t.log().Clear();
    CrawlToTheWin(t, game());
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_EQ(SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData")).SavedLevelNormal, 3);
    EXPECT_TRUE(Unlocked("Claustrophobia"));
    EXPECT_EQ(CountSound("Win"), 1);
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    const float wonAt = engine::Time::time();
    const float overlay = engine::FindObjectOfType<FadeSystem>()->GetFadeInLength();
    const float expected = game().winSound->length() - 0.25f + 2.0f * overlay;

    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 3"; }, 20.0));
    EXPECT_NEAR(engine::Time::time() - wonAt, expected, 3.0f / static_cast<float>(GetParam()));
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Loading Screen"; }, 5.0));
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_P(Level2WinTest, AWinWithLevelThreeReachedSavesNothingButStillUnlocksAndGoesOn) {
    // Level 3 itself at one frame rate, past it at the other.
    const int saved = GetParam() < 40.0 ? 3 : 4;
    OpenQuiet(saved, [this] { game()._timeToTravel = 2.0f; });
    t.log().Clear();
    const std::string stored = engine::PlayerPrefs::GetString("SaveData");
    CrawlToTheWin(t, game());
    EXPECT_EQ(progress().SavedLevelNormal, saved);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SaveData"), stored);
    EXPECT_EQ(Saves(), 0);
    EXPECT_TRUE(Unlocked("Claustrophobia"));
    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 3"; }, 20.0));
}

TEST_P(Level2WinTest, ACarefulPlayerWinsTheCrawlInThreeToFiveMinutes) {
    Open(2);
    const float startedAt = engine::Time::time();
    CarefulCrawler careful(t, game());
    while (careful.Act() && engine::Time::time() - startedAt < 900.0f) {
    }
    ASSERT_TRUE(game().isGameOver());
    const float crawl = engine::Time::time() - startedAt;
    EXPECT_GE(game().timeTraveled(), game().timeToTravel()) << "lost after " << crawl << " s";
    EXPECT_GE(crawl, 180.0f);
    EXPECT_LE(crawl, 300.0f);
    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 3"; }, 20.0));
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level2WinTest, ::testing::Values(31.0, 61.0));

}  // namespace
