/*
 * Plays "Level 2" on the virtual clock to its endings and ways in: a win, a death, a pause,
 * Continue from the main menu and Retry. Scene values are mostly tuned in the callback of the
 * opening call, before anything starts, and the controls are then pressed frame by frame. What
 * came of it is read from the live progress, the stored preferences, the log, the sounds and the
 * active scene. The tests of winning run at two frame rates, the others at the fixture's default.
 */
#include "CarefulCrawler.h"
#include "Level2Fixture.h"

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Core/Others/FadeSystem.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "engine/Space/Transform.h"
#include "game/menus/StartUpWindowsSeen.h"

using namespace level2test;

namespace {

class Level2WinTest : public Level2Test, public ::testing::WithParamInterface<double> {
protected:
    Level2WinTest() : Level2Test(GetParam()) {}
};

// Crawls until the win; the frame before it the level still runs.
void CrawlToTheWin(engine::testing::TestEngine& t, GameController& game) {
    // Pressing already runs a frame of crawling, so the loop starts with the level under way.
    engine::testing::Press(t, Control("Crawl"));
    while (!game.isGameOver()) {
        // Read before the step, so that the two readings bracket the end: still short of it before
        // the frame, at or past it after.
        const float before = game.timeTraveled();
        ASSERT_LT(before, game.timeToTravel());
        // Keeps a crawl that never ends from looping forever. A failed ASSERT leaves only this
        // helper; the calling test goes on to its own checks.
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
    // Saves() counts log lines, so what was logged while opening must go before the win is
    // counted.
    t.log().Clear();
    CrawlToTheWin(t, game());
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    // Read back from the stored text, since the live object alone would not show that the win was
    // written.
    EXPECT_EQ(SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData")).SavedLevelNormal, 3);
    EXPECT_TRUE(Unlocked("Claustrophobia"));
    EXPECT_EQ(CountSound("Win"), 1);
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    const float wonAt = engine::Time::time();
    const float overlay = engine::FindObjectOfType<FadeSystem>()->GetFadeInLength();
    // The win sound less a quarter of a second, then two fade lengths: a clip of 2 s and a fade of
    // 1 s would give 3.75 s. The check below allows three frames either way, about 0.097 s at 31
    // frames a second.
    const float expected = game().winSound->length() - 0.25f + 2.0f * overlay;

    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 3"; }, 20.0));
    EXPECT_NEAR(engine::Time::time() - wonAt, expected, 3.0f / static_cast<float>(GetParam()));
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Loading Screen"; }, 5.0));
    // Counted only after the hand-off, so a second save on the way out would show as well.
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_P(Level2WinTest, AWinWithLevelThreeReachedSavesNothingButStillUnlocksAndGoesOn) {
    const int saved = 3;
    OpenQuiet(saved, [this] { game()._timeToTravel = 2.0f; });
    t.log().Clear();
    // The whole stored text is kept, so a change to any field would be noticed, not just to the
    // level number.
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
    // Each decision steps the clock itself. The cap of 900 s ends a crawl that gets nowhere, and
    // the assertion after it then fails.
    while (careful.Act() && engine::Time::time() - startedAt < 900.0f) {}
    ASSERT_TRUE(game().isGameOver());
    const float crawl = engine::Time::time() - startedAt;
    // A death ends the level too; only the travelled time tells a win from it.
    EXPECT_GE(game().timeTraveled(), game().timeToTravel()) << "lost after " << crawl << " s";
    // Measured on the clock, so stops for turning, flashing and recharging count, unlike in
    // timeTraveled().
    EXPECT_GE(crawl, 180.0f);
    EXPECT_LE(crawl, 300.0f);
    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 3"; }, 20.0));
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level2WinTest, ::testing::Values(31.0, 61.0));

}  // namespace

namespace {

class Level2ControllerTest : public Level2Test {};

// An attack in the very frame the crawl is done is a death, not also a win:
// nothing saved, nothing unlocked, no hand-off to "Level 3".
TEST_F(Level2ControllerTest, AnAttackInTheWinningFrameIsADeathNotAlsoAWin) {
    Open(2, [this] {
        // With the phantom out of the vent, only Quibbet can cause the death.
        game().phantomQuibbet.active = false;
        game().quibbet.timeSpawn = 0.0f;
        game().quibbet.timeAttack = 0.0f;
    });
    Press("Crawl");
    t.RunSeconds(1.0);
    ASSERT_EQ(quibbet().currentState(), Quibbet::State::Walking);
    const float dt = engine::Time::deltaTime();
    // One creep step short of his reach, and half a frame of crawl short of the end.
    auto* body = quibbet().quibbetBody->transform();
    const glm::vec3 at = body->localPosition();
    // He comes from behind, at a smaller x, so subtracting his reach and a sliver more leaves him
    // just out of range until the next frame.
    body->SetLocalPosition({player().transform()->localPosition().x - Quibbet::kReach - 0.1f * dt, at.y, at.z});
    // A crawling frame adds a whole dt, so half of one is surely passed in the next step: at 31
    // frames a second the end lies about 0.016 s ahead and the frame adds about 0.032 s.
    game()._timeToTravel = game().timeTraveled() + 0.5f * dt;
    t.Step();
    ASSERT_TRUE(game().isGameOver());
    // Shows that the crawl was done in the same frame, so the death really was chosen over a win.
    EXPECT_GE(game().timeTraveled(), game().timeToTravel());
    ExpectGameOverBy("Quibbet", "ht_quibbet_lvl2");
    // Leaves time for a late win sound, save or hand-off to appear before their absence is
    // checked.
    t.RunSeconds(15.0);
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    EXPECT_FALSE(Unlocked("Claustrophobia"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SceneToLoad"));
    EXPECT_EQ(CountSound("Win"), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 2");
}

// The vent jumps back once a whole stretch has gone by, at -30.26 exactly,
// crawling or not.
TEST_F(Level2ControllerTest, TheVentJumpsBackAfterAWholeStretch) {
    OpenQuiet();
    auto* vents = game().ventsGroup->transform();
    Press("Crawl");
    t.Step();
    const float dt = engine::Time::deltaTime();
    vents->SetLocalPosition({-30.26f, 0.0f, 0.0f});
    t.Step();
    // The jump comes before the frame's own movement; the other way round x would be 0. At 31
    // frames a second the step is about 0.027 units.
    EXPECT_FLOAT_EQ(vents->localPosition().x, -(dt * 0.85f)) << "0.85 units a second of crawling";
    EXPECT_EQ(vents->localPosition().y, 0.0f);
    Release("Crawl");
    vents->SetLocalPosition({-30.5f, 0.0f, 0.0f});
    t.Step();
    // The vent is set to the origin, not moved by one stretch: the 0.24 units beyond -30.26 are
    // dropped.
    EXPECT_EQ(vents->localPosition(), glm::vec3(0.0f, 0.0f, 0.0f));
    vents->SetLocalPosition({-30.25f, 0.0f, 0.0f});
    t.Step();
    EXPECT_EQ(vents->localPosition().x, -30.25f) << "short of a stretch, and not crawling";
}

TEST_F(Level2ControllerTest, APausedLevelHoldsStill) {
    Open(2, [this] { game().quibbet.timeSpawn = 1.0f; });
    Press("Crawl");
    // The finger stays on the control, so it is the pause that holds the crawl. The 5 s below also
    // outlast Quibbet's spawn wait of 1 s, which would run out if it were still counting.
    game().isBusy = true;
    const float traveled = game().timeTraveled();
    const float spawn = quibbet().timeSpawnLeft();
    const glm::vec3 vents = game().ventsGroup->transform()->localPosition();
    t.RunSeconds(5.0);
    EXPECT_EQ(game().timeTraveled(), traveled);
    EXPECT_EQ(quibbet().timeSpawnLeft(), spawn);
    EXPECT_EQ(game().ventsGroup->transform()->localPosition(), vents);
    EXPECT_FALSE(player().isMoving());
    game().Flash(Player::State::Back);
    EXPECT_FALSE(quibbet().isFlashed());
}

// Without its overlay and its hand-off the win still leaves, for "Main Menu".
TEST_F(Level2ControllerTest, AWinWithoutFadeOrHandOffStillLeavesForTheMainMenu) {
    OpenQuiet(2, [this] { game()._timeToTravel = 1.0f; });
    engine::Object::Destroy(engine::FindObjectOfType<FadeSystem>()->gameObject());
    engine::Object::Destroy(LoadingScreen::Instance().get());
    t.Step();
    Press("Crawl");
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Main Menu"; }, 20.0));
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_TRUE(t.log().Contains("FadeSystem"));
    EXPECT_TRUE(t.log().Contains("\"Level 3\""));
    // Exceptions alone are ruled out, as the missing objects are expected to be reported in the
    // log.
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

// Without the game-over screen an attack still ends the level, and says why.
TEST_F(Level2ControllerTest, AnAttackWithoutTheGameOverScreenEndsTheLevelAndLogs) {
    OpenWithPhantomOnly(0.0f);
    engine::Object::Destroy(StaticGameOver::Instance().get());
    // The phantom's spawn wait is 1 s, so by now it is in place. With an attack distance of 0 it
    // strikes in the first crawling frame, which Press runs.
    t.RunSeconds(1.5);
    Press("Crawl");
    ASSERT_TRUE(game().isGameOver());
    t.RunSeconds(3.0);
    EXPECT_TRUE(t.log().Contains("PhantomQuibbet: no game-over screen"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

}  // namespace

namespace {

class Level2EntryTest : public Level2Test {};

// The main menu's Continue with level 2 saved goes through the loading scene
// into a crawl that can be played.
TEST_F(Level2EntryTest, ContinueFromTheMainMenuReachesAPlayableCrawl) {
    // Done by hand because Open() goes straight to "Level 2", while this test has to pass through
    // the menu. The save is stored before the first scene loads.
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    SaveDataManager::SaveData data;
    data.SavedLevelNormal = 2;
    engine::PlayerPrefs::SetString("SaveData", data.ToJson());
    Gloamwick::testing::MarkStartUpWindowsSeen();
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Main Menu"); });
    t.Step();
    // Control() falls back to a hidden object of that name, so being found is not enough to be
    // clickable.
    ASSERT_TRUE(t.RunUntil([] { return Control("Continue") && Control("Continue")->activeInHierarchy(); }, 30.0));
    Click("Continue");
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Level 2"; }, 40.0));
    t.RunSeconds(1.0);
    Press("Crawl");
    t.RunSeconds(2.0);
    EXPECT_TRUE(player().isMoving());
    // Two seconds of crawling, less about three frames of slack.
    EXPECT_GT(game().timeTraveled(), 1.9f);
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

}  // namespace

namespace {

class Level2RetryTest : public Level2Test {};

// A retry from the game-over screen builds the crawl afresh: nothing crawled,
// Quibbet in his own skin again, the cake waiting, the exit control back.
TEST_F(Level2RetryTest, ARetryStartsTheCrawlAfresh) {
    OpenWithQuibbetOnly(0.0f);
    // Gives the old crawl a skin that differs from the default, so that finding the default after
    // the retry proves a rebuild.
    game().ChangeSkin(Quibbet::Skin::Gold);
    // A brief crawl makes the travelled time more than zero, so the zero checked after the retry
    // means something.
    Press("Crawl");
    Release("Crawl");
    ExpectGameOverBy("Quibbet", "ht_quibbet_lvl2");
    EXPECT_TRUE(Unlocked("AUCH!"));
    Click("Retry");
    ASSERT_TRUE(t.RunUntil(
        [this] {
            // Looked up anew on each poll: the old controller, whose game is over, may still be
            // found at first, and for a while there may be none.
            GameController* fresh = engine::FindObjectOfType<GameController>();
            return fresh && !fresh->isGameOver() && fresh->quibbet.isInitialized();
        },
        10.0));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 2");
    EXPECT_EQ(game().timeTraveled(), 0.0f);
    EXPECT_EQ(quibbet().skin(), Quibbet::Skin::Default);
    EXPECT_EQ(quibbet().currentState(), Quibbet::State::Idle);
    EXPECT_FALSE(golden().isTaked());
    // A fresh countdown of 120 s may have lost less than two frames by now, so it must be above
    // about 119.94.
    EXPECT_GT(golden().countDown, 120.0f - 2.0f / 31.0f);
    // The game-over screen had turned the exit control off, as ExpectGameOverBy checked.
    EXPECT_TRUE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

}  // namespace
