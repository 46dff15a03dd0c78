#include "Level2Fixture.h"

#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"

using namespace level2test;

namespace {

class Level2CakeTest : public Level2Test {
protected:
    engine::GameObject& cake() { return *golden().quibbetCake; }
    // Quiet, with a crawl of 20 s, so half of it is 10 s of crawling.
    void OpenShortCrawl(float countDown, int savedLevel = 2) {
        OpenQuiet(savedLevel, [this, countDown] {
            game()._timeToTravel = 20.0f;
            golden().countDown = countDown;
        });
    }
    void CrawlToHalfway() {
        Press("Crawl");
        ASSERT_TRUE(t.RunUntil([this] { return game().timeTraveled() >= 10.0f; }, 30.0));
        Release("Crawl");
    }
    float DistanceToPlayer() {
        return engine::Distance(cake().transform()->position(), player().transform()->position());
    }
};

// Half of the crawl in time: the cake shows, is kept beside the player, and
// a tap takes it once: the secret saved, "Special Cake", the laugh, and a
// golden Quibbet.
TEST_F(Level2CakeTest, ReachedInTimeTheCakeShowsStaysNearAndIsTakenOnce) {
    OpenShortCrawl(120.0f);
    EXPECT_FALSE(cake().activeSelf());
    // Before halfway the countdown runs, crawling or not.
    t.RunSeconds(2.0);
    EXPECT_LT(golden().countDown, 118.1f);
    EXPECT_FALSE(cake().activeSelf());
    CrawlToHalfway();
    const float left = golden().countDown;
    EXPECT_GT(left, 0.0f);
    EXPECT_TRUE(cake().activeSelf());
    EXPECT_LE(DistanceToPlayer(), GoldenQuibbet::kReach);
    EXPECT_NEAR(cake().transform()->position().x, player().transform()->position().x + 4.0f, 0.05f);

    // The vent carries it off as the player crawls on; beyond 5 units it is
    // brought back beside him.
    Press("Crawl");
    for (int i = 0; i < 60; ++i) {
        t.Step();
        EXPECT_LE(DistanceToPlayer(), GoldenQuibbet::kReach + 0.05f);
    }
    Release("Crawl");
    EXPECT_EQ(golden().countDown, left) << "the countdown stops at halfway";

    t.log().Clear();
    Click("Cake");
    ASSERT_TRUE(golden().isTaked());
    EXPECT_TRUE(progress().easterEggs.Quibbet);
    EXPECT_TRUE(SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData")).easterEggs.Quibbet);
    EXPECT_TRUE(Unlocked("Special Cake"));
    EXPECT_EQ(VolumesOf("Child Laugh"), std::vector<float>{0.5f});
    EXPECT_EQ(quibbet().skin(), Quibbet::Skin::Gold);
    t.Step();
    EXPECT_FALSE(cake().activeSelf());

    golden().Take();
    t.RunSeconds(1.0);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(VolumesOf("Child Laugh").size(), 1u);
    EXPECT_FALSE(cake().activeSelf());
    EXPECT_EQ(ErrorLines(), 0);
}

// Half of the crawl after the countdown ran out: never shown in this play.
TEST_F(Level2CakeTest, ReachedTooLateTheCakeNeverShows) {
    OpenShortCrawl(5.0f);
    t.RunSeconds(6.0);
    CrawlToHalfway();
    Press("Crawl");
    ASSERT_TRUE(t.RunUntil(
        [this] {
            EXPECT_FALSE(cake().activeSelf());
            return game().isGameOver();
        },
        30.0));
    EXPECT_FALSE(progress().easterEggs.Quibbet);
}

// After the end a tap changes nothing.
TEST_F(Level2CakeTest, ATapAfterTheEndTakesNothing) {
    OpenShortCrawl(120.0f);
    CrawlToHalfway();
    ASSERT_TRUE(cake().activeSelf());
    game().GameOver();
    golden().Take();
    EXPECT_FALSE(golden().isTaked());
    EXPECT_FALSE(progress().easterEggs.Quibbet);
    EXPECT_FALSE(Unlocked("Special Cake"));
}

TEST_F(Level2CakeTest, EnteringWithTheSecretFoundKeepsQuibbetInHisOwnSkin) {
    Open(2, [] {
        SaveDataManager::Instance()->saveData.easterEggs.Quibbet = true;
        SaveDataManager::Instance()->Save();
    });
    EXPECT_EQ(quibbet().skin(), Quibbet::Skin::Default);
    auto* model = quibbet().quibbetBody->GetComponentInChildren<engine::Renderer>(true);
    EXPECT_EQ(model->sharedMaterial()->name().rfind("Quibbet", 0), 0u);
    EXPECT_EQ(model->sharedMaterial()->name().find("Gold"), std::string::npos);
    EXPECT_FALSE(golden().isTaked());
}

}  // namespace
