#include "Level2Fixture.h"

#include "engine/Animator.h"
#include "engine/Space/Transform.h"

using namespace level2test;

namespace {

class Level2PhantomTest : public Level2Test, public ::testing::WithParamInterface<double> {
protected:
    Level2PhantomTest() : Level2Test(GetParam()) {}

    glm::vec3 BodyAt() { return phantom().pQuibbetBody->transform()->localPosition(); }
    void UntilInPlace() {
        ASSERT_TRUE(t.RunUntil([this] { return phantom().currentState() == PhantomQuibbet::State::Show; }, 60.0));
    }
    std::vector<float> Hints() { return VolumesOf("Phantom Knock"); }
    // Crawls until the next hint sounds; the crawl countdown it sounded at.
    float CrawlToTheNextHint() {
        const std::size_t heard = Hints().size();
        EXPECT_TRUE(t.RunUntil([&] { return Hints().size() > heard || game().isGameOver(); }, 30.0));
        return phantom().distanceAttackLeft();
    }
};

// In place ahead, it is heard three times, louder each time, as the crawl
// brings its attack closer, and strikes when the crawl countdown runs out.
TEST_P(Level2PhantomTest, ThreeRisingHintsThenItsAttack) {
    OpenWithPhantomOnly(9.0f);
    UntilInPlace();
    EXPECT_FALSE(phantom().pQuibbetBody->activeSelf()) << "in place but unseen";
    EXPECT_EQ(BodyAt(), PhantomQuibbet::showPos);
    EXPECT_TRUE(Hints().empty()) << "nothing while the player lies still";
    Press("Crawl");
    const float frame = 1.0f / static_cast<float>(GetParam());
    // The first crawling frame, then below two thirds, then below one third.
    EXPECT_EQ(Hints().size(), 1u);
    const float second = CrawlToTheNextHint();
    EXPECT_LT(second, 6.0f);
    EXPECT_GT(second, 6.0f - 1.01f * frame);
    const float third = CrawlToTheNextHint();
    EXPECT_LT(third, 3.0f);
    EXPECT_GT(third, 3.0f - 1.01f * frame);
    const auto volumes = Hints();
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_FLOAT_EQ(volumes[0], 0.1f);
    EXPECT_NEAR(volumes[1], 1.0f / 3.0f, 1.01f * frame / 9.0f);
    EXPECT_NEAR(volumes[2], 2.0f / 3.0f, 1.01f * frame / 9.0f);
    EXPECT_FALSE(game().isGameOver());

    ASSERT_TRUE(t.RunUntil([this] { return game().isGameOver(); }, 5.0));
    EXPECT_LE(phantom().distanceAttackLeft(), 0.0f);
    EXPECT_GT(phantom().distanceAttackLeft(), -frame);
    EXPECT_EQ(Hints().size(), 3u) << "no hint in the attacking frame";
    EXPECT_TRUE(phantom().pQuibbetBody->activeSelf());
    ExpectGameOverBy("Phantom Quibbet", "ht_phantom_quibbet_lvl2");
    EXPECT_EQ(ErrorLines(), 0);
}

// Only crawling brings it closer: a player who stops hears no more of it and
// is never attacked.
TEST_P(Level2PhantomTest, StoppingKeepsThePlayerSafe) {
    OpenWithPhantomOnly(9.0f);
    UntilInPlace();
    Press("Crawl");
    ASSERT_EQ(Hints().size(), 1u);
    Release("Crawl");
    const float left = phantom().distanceAttackLeft();
    t.RunSeconds(120.0);
    EXPECT_FALSE(game().isGameOver());
    EXPECT_EQ(Hints().size(), 1u);
    EXPECT_EQ(phantom().distanceAttackLeft(), left);
}

// A flash forward shows it for a moment and sends it back into hiding; its
// next approach needs the whole wait and the whole crawl again.
TEST_P(Level2PhantomTest, AFlashForwardDrivesItBackForAWholeNewApproach) {
    OpenWithPhantomOnly(9.0f);
    UntilInPlace();
    Press("Crawl");
    Release("Crawl");
    Click("Flash");
    ASSERT_TRUE(phantom().isFlashed());
    EXPECT_TRUE(phantom().pQuibbetBody->activeSelf());
    EXPECT_EQ(BodyAt(), PhantomQuibbet::showPos);
    EXPECT_EQ(phantom().animBody->CurrentStateName(), "Hide");
    EXPECT_EQ(VolumesOf("Phantom Scared"), std::vector<float>{1.0f});

    const float flashedAt = engine::Time::time();
    ASSERT_TRUE(t.RunUntil([this] { return !phantom().isFlashed(); }, 5.0));
    EXPECT_NEAR(engine::Time::time() - flashedAt, PhantomQuibbet::kScaredTime, 1.5f / static_cast<float>(GetParam()));
    EXPECT_EQ(phantom().currentState(), PhantomQuibbet::State::Hide);
    EXPECT_FALSE(phantom().pQuibbetBody->activeSelf());
    EXPECT_EQ(BodyAt(), PhantomQuibbet::hidePos);
    EXPECT_EQ(phantom().timeSpawnLeft(), phantom().timeSpawn);
    EXPECT_EQ(phantom().distanceAttackLeft(), phantom().distanceAttack);

    // Hidden, it takes no flash.
    ASSERT_TRUE(t.RunUntil([this] { return player().flashCharge() >= player().flashDelay; }, 20.0));
    game().phantomQuibbet.timeSpawn = 60.0f;
    UntilInPlace();
    Press("Crawl");
    EXPECT_EQ(Hints().size(), 2u) << "a new first hint";
    EXPECT_FLOAT_EQ(Hints().back(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level2PhantomTest, ::testing::Values(31.0, 61.0));

class Level2PhantomRulesTest : public Level2Test {};

TEST_F(Level2PhantomRulesTest, AFlashWhileItHidesDoesNothingAndAFlashBackNeverReachesIt) {
    OpenWithPhantomOnly(9.0f);
    game().phantomQuibbet.timeSpawn = 60.0f;
    Click("Flash");
    ASSERT_TRUE(player().isFlashing());
    EXPECT_FALSE(phantom().isFlashed());
    EXPECT_EQ(phantom().currentState(), PhantomQuibbet::State::Hide);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));

    ASSERT_TRUE(t.RunUntil([this] { return phantom().currentState() == PhantomQuibbet::State::Show; }, 5.0));
    TurnAround();
    ASSERT_TRUE(t.RunUntil([this] { return player().flashCharge() >= player().flashDelay; }, 20.0));
    Click("Flash");
    ASSERT_TRUE(player().isFlashing());
    EXPECT_FALSE(phantom().isFlashed());
    EXPECT_EQ(phantom().currentState(), PhantomQuibbet::State::Show);
}

}  // namespace
