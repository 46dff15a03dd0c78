/*
 * Plays the visits of the enemy who comes from behind on level 2: a wait, a phase in which he is
 * only heard, a creep in full view, then either his attack or a flash that sends him back to
 * waiting. A test opens the level with chosen times, steps the engine until he is Walking, and
 * then turns, flashes or crawls. The flash goes where the player faces, so TurnAround() has to
 * come before one meant for him. Countdowns and positions are read straight from the running level
 * after each step.
 */
#include "Level2Fixture.h"

#include "engine/Animator.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"

using namespace level2test;

namespace {

class QuibbetFixture : public Level2Test {
protected:
    // Rule tests that take no parameter run at 31 frames a second.
    explicit QuibbetFixture(double fps = 31.0) : Level2Test(fps) {}

    // Local position, the space in which walkingPos and idlePos are compared; Distance() uses
    // world positions, because the player is not measured in his parent's space.
    glm::vec3 BodyAt() { return quibbet().quibbetBody->transform()->localPosition(); }
    float Distance() {
        return engine::Distance(quibbet().quibbetBody->transform()->position(), player().transform()->position());
    }
    // A failed ASSERT here leaves only this helper, and the calling test runs on, so tests check
    // the state they depend on themselves.
    void UntilHeComes() {
        ASSERT_TRUE(t.RunUntil([this] { return quibbet().currentState() == Quibbet::State::Walking; }, 60.0));
    }
};

class Level2QuibbetTest : public QuibbetFixture, public ::testing::WithParamInterface<double> {
protected:
    // GetParam() is static in GoogleTest, so it can be read here although the WithParamInterface
    // base is built after QuibbetFixture.
    Level2QuibbetTest() : QuibbetFixture(GetParam()) {}
};

// Left alone he is heard, his sound swelling, then seen creeping up at 0.2
// units a second, and he attacks once he is nearer than 2.7.
TEST_P(Level2QuibbetTest, UnansweredHeIsHeardThenSeenAndAttacks) {
    const float timeAttack = 4.0f;
    OpenWithQuibbetOnly(timeAttack);
    UntilHeComes();
    auto& vent = *quibbet().quibbetTipVent;
    EXPECT_TRUE(vent.isPlaying());
    // Below any real volume, so the first heard frame passes the strict rise as well.
    float lastVolume = -1.0f;
    while (quibbet().timeAttackLeft() > 0.0f) {
        EXPECT_FALSE(quibbet().quibbetBody->activeSelf()) << "only heard";
        // The volume is the share of the countdown already gone: with 3 of the 4 seconds left it
        // is 0.25, with 1 left 0.75.
        EXPECT_FLOAT_EQ(vent.volume(), (timeAttack - quibbet().timeAttackLeft()) / timeAttack);
        EXPECT_GT(vent.volume(), lastVolume);
        lastVolume = vent.volume();
        t.Step();
    }
    // The frame that runs the countdown out does not move him yet; creeping is measured from here.
    ASSERT_EQ(BodyAt(), Quibbet::walkingPos);

    // About 0.0065 units a frame at 31 fps and 0.0033 at 61, both far above the 1e-4 tolerance
    // below.
    const float step = 0.2f / static_cast<float>(GetParam());
    glm::vec3 before = BodyAt();
    float distanceBefore = Distance();
    while (!game().isGameOver()) {
        t.Step();
        // Ends the test if he never attacks; without it this loop would have no bound.
        ASSERT_LT(engine::Time::time(), 60.0f);
        // Leaves before the checks, since the vent is already silent in the striking frame, and
        // keeps distanceBefore at the last frame in which he had not struck.
        if (game().isGameOver()) break;
        EXPECT_TRUE(quibbet().quibbetBody->activeSelf());
        EXPECT_EQ(vent.volume(), 1.0f);
        EXPECT_TRUE(quibbet().animBody->GetBool("Close"));
        EXPECT_NEAR(engine::Distance(BodyAt(), before), step, 1e-4f);
        EXPECT_EQ(BodyAt().y, Quibbet::walkingPos.y);
        before = BodyAt();
        distanceBefore = Distance();
    }
    // He strikes in the first frame nearer than his reach, not at it.
    EXPECT_GE(distanceBefore, Quibbet::kReach);
    EXPECT_LT(Distance(), Quibbet::kReach);
    EXPECT_FALSE(vent.isPlaying());
    ExpectGameOverBy("Quibbet", "ht_quibbet_lvl2");
    EXPECT_EQ(ErrorLines(), 0);
}

// Flashed while only heard: he shows at the start of his approach, flinches,
// and after 1.95 s is gone; his next visit takes the whole wait and the whole
// heard phase again.
TEST_P(Level2QuibbetTest, AFlashWhileHeIsHeardSendsHimBackForAWholeNewApproach) {
    // Six seconds of being heard leave room for the turn; the assertion before the click confirms
    // that he is still unseen.
    OpenWithQuibbetOnly(6.0f);
    UntilHeComes();
    TurnAround();
    ASSERT_GT(quibbet().timeAttackLeft(), 0.0f);
    Click("Flash");
    ASSERT_TRUE(quibbet().isFlashed());
    EXPECT_TRUE(quibbet().quibbetBody->activeSelf());
    EXPECT_EQ(BodyAt(), Quibbet::walkingPos);
    EXPECT_EQ(quibbet().animBody->CurrentStateName(), "Hide");
    EXPECT_FALSE(quibbet().quibbetTipVent->isPlaying());
    EXPECT_EQ(CountSound("Quibbet Scared"), 1);

    const float flashedAt = engine::Time::time();
    ASSERT_TRUE(t.RunUntil([this] { return !quibbet().isFlashed(); }, 5.0));
    // The end is noticed on a whole frame, hence a tolerance of one and a half frames, about 0.048
    // s at 31 fps.
    EXPECT_NEAR(engine::Time::time() - flashedAt, Quibbet::kScaredTime, 1.5f / static_cast<float>(GetParam()));
    EXPECT_EQ(quibbet().currentState(), Quibbet::State::Idle);
    EXPECT_FALSE(quibbet().quibbetBody->activeSelf());
    EXPECT_EQ(BodyAt(), Quibbet::idlePos);
    // Exact equality: the frame that ends the flinch refills the wait without taking anything off
    // it.
    EXPECT_EQ(quibbet().timeSpawnLeft(), quibbet().timeSpawn);

    UntilHeComes();
    // The frame he sets off in is his first heard one.
    EXPECT_FLOAT_EQ(quibbet().timeAttackLeft(), quibbet().timeAttack - engine::Time::deltaTime());
    EXPECT_FALSE(game().isGameOver());
}

// Flashed once seen: he stays where he crept to.
TEST_P(Level2QuibbetTest, AFlashOnceHeIsSeenLeavesHimWhereHeCrept) {
    // With no heard phase he creeps as soon as he comes, so the second after the turn is spent
    // moving towards larger x.
    OpenWithQuibbetOnly(0.0f);
    UntilHeComes();
    TurnAround();
    t.RunSeconds(1.0);
    const glm::vec3 crept = BodyAt();
    ASSERT_GT(crept.x, Quibbet::walkingPos.x);
    Click("Flash");
    ASSERT_TRUE(quibbet().isFlashed());
    const glm::vec3 flashedAt = BodyAt();
    // Not equality, because he may creep on during the frames the click itself takes.
    EXPECT_GE(flashedAt.x, crept.x);
    t.RunSeconds(1.0);
    EXPECT_EQ(BodyAt(), flashedAt) << "no creeping while he flinches";
    ASSERT_TRUE(t.RunUntil([this] { return !quibbet().isFlashed(); }, 5.0));
    EXPECT_EQ(BodyAt(), Quibbet::idlePos);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level2QuibbetTest, ::testing::Values(31.0, 61.0));

class Level2QuibbetRulesTest : public QuibbetFixture {};

TEST_F(Level2QuibbetRulesTest, OnlyAFlashBackWhileHeComesReachesHimAndTheChargeIsSpentAnyway) {
    // The 30 s attack time must outlast the recharge of up to 20 s awaited below, or he would
    // attack before the second flash.
    OpenWithQuibbetOnly(30.0f);
    // Long enough for the turn to finish while he is still Idle, which is asserted before the
    // click.
    game().quibbet.timeSpawn = 3.0f;
    // Idle: the flash is spent on nothing.
    TurnAround();
    ASSERT_EQ(quibbet().currentState(), Quibbet::State::Idle);
    Click("Flash");
    ASSERT_TRUE(player().isFlashing());
    EXPECT_FALSE(quibbet().isFlashed());
    EXPECT_EQ(player().flashCharge(), 0.0f);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));
    TurnAround();
    ASSERT_EQ(player().state(), Player::State::Forward);
    ASSERT_TRUE(t.RunUntil([this] { return quibbet().currentState() == Quibbet::State::Walking; }, 10.0));
    ASSERT_TRUE(t.RunUntil([this] { return player().flashCharge() >= player().flashDelay; }, 20.0));
    // Facing forward the flash goes to the one ahead.
    Click("Flash");
    ASSERT_TRUE(player().isFlashing());
    EXPECT_FALSE(quibbet().isFlashed());
}

TEST_F(Level2QuibbetRulesTest, TheGoldSkinTakesOnlyAfterHeIsSetUpAndStays) {
    Quibbet loose;
    // Both skins are present, so the refusal below cannot come from an empty list.
    loose.skinChanger.skins = {{"Default", {std::make_shared<engine::Material>("A", std::vector<std::string>{})}},
                               {"Gold", {std::make_shared<engine::Material>("B", std::vector<std::string>{})}}};
    loose.ChangeSkin(Quibbet::Skin::Gold);
    EXPECT_EQ(loose.skin(), Quibbet::Skin::Default) << "ignored before Initialize";

    OpenWithQuibbetOnly(0.0f);
    game().ChangeSkin(Quibbet::Skin::Gold);
    EXPECT_EQ(quibbet().skin(), Quibbet::Skin::Gold);
    auto* model = quibbet().quibbetBody->GetComponentInChildren<engine::Renderer>(true);
    // rfind with position 0 matches only at the start, so the material name may carry a suffix.
    // The same check after the flash shows that going back to Idle does not reset the skin.
    EXPECT_EQ(model->sharedMaterial()->name().rfind("Quibbet Gold", 0), 0u);
    UntilHeComes();
    TurnAround();
    Click("Flash");
    ASSERT_TRUE(t.RunUntil([this] { return !quibbet().isFlashed(); }, 5.0));
    EXPECT_EQ(model->sharedMaterial()->name().rfind("Quibbet Gold", 0), 0u);
}

// His sound stops with the level, whoever ended it: a win, or the phantom.
class Level2QuibbetSoundTest : public QuibbetFixture, public ::testing::WithParamInterface<bool> {};

// The two limits decide who ends the level: with the phantom active its 1 s of crawling runs out
// before the 2 s journey, otherwise the journey is completed. His own 60 s countdown keeps him
// from ending it first.
TEST_P(Level2QuibbetSoundTest, HisVentSoundStopsWhenTheLevelEndsWhileHeComes) {
    const bool byThePhantom = GetParam();
    Open(2, [this, byThePhantom] {
        game()._timeToTravel = 2.0f;
        game().phantomQuibbet.active = byThePhantom;
        game().phantomQuibbet.timeSpawn = 0.0f;
        game().phantomQuibbet.distanceAttack = 1.0f;
        game().quibbet.timeSpawn = 0.0f;
        game().quibbet.timeAttack = 60.0f;
    });
    ASSERT_TRUE(quibbet().quibbetTipVent->isPlaying());
    Press("Crawl");
    ASSERT_TRUE(t.RunUntil([this] { return game().isGameOver(); }, 10.0));
    EXPECT_FALSE(quibbet().quibbetTipVent->isPlaying());
    // A win moves the saved level on to 3; losing to the phantom leaves it at 2.
    EXPECT_EQ(progress().SavedLevelNormal, byThePhantom ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level2QuibbetSoundTest, ::testing::Values(false, true));

}  // namespace
