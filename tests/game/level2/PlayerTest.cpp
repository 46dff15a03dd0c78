#include "Level2Fixture.h"

#include <limits>

#include "engine/Animator.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"

using namespace level2test;

namespace {

engine::Color32 ColourOf(const engine::Ref<engine::GameObject>& object) {
    return engine::ToColor32(object->GetComponent<engine::Image>()->color());
}

class Level2PlayerTest : public Level2Test, public ::testing::WithParamInterface<double> {
protected:
    Level2PlayerTest() : Level2Test(GetParam()) {}
};

// One flash and one whole recharge, frame by frame: the charges, the empty
// icon and the colour of the bar follow the charge as a percentage.
TEST_P(Level2PlayerTest, TheBatteryShowsItsChargeInSegmentsAndColours) {
    OpenQuiet();
    ASSERT_EQ(player().batteryCharges.size(), 3u);
    Click("Flash");
    ASSERT_TRUE(player().isFlashing()) << "the first flash is there at once";
    // Emptied and reddened at once, without a fade.
    EXPECT_EQ(ColourOf(player().batteryFrame), Player::_red);
    for (const auto& charge : player().batteryCharges) EXPECT_EQ(ColourOf(charge), Player::_red);
    EXPECT_TRUE(player().noBatteryIcon->activeSelf());
    for (const auto& charge : player().batteryCharges) EXPECT_FALSE(charge->activeSelf());

    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));
    engine::Color32 whiteReached{};
    int framesInGreen = 0;
    while (framesInGreen < 3 * static_cast<int>(GetParam())) {
        t.Step();
        const int percent = static_cast<int>(player().flashCharge() * 100.0f / player().flashDelay);
        EXPECT_EQ(player().noBatteryIcon->activeSelf(), percent < 33) << percent;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(player().batteryCharges[static_cast<std::size_t>(i)]->activeSelf(), percent >= 33 * (i + 1))
                << percent << " segment " << i;
        const engine::Color32 colour = ColourOf(player().batteryFrame);
        if (percent < 66) {
            EXPECT_EQ(colour, Player::_red) << percent;
        }
        if (percent >= 66 && percent <= 99) whiteReached = colour;
        framesInGreen += percent >= 100;
    }
    // Towards white the green and blue channels stop short of 255, once the
    // step left is less than one; towards green the darkening channels get
    // all the way there.
    EXPECT_EQ(whiteReached.r, 255);
    EXPECT_GE(whiteReached.g, 235);
    EXPECT_LT(whiteReached.g, 255);
    EXPECT_EQ(whiteReached.b, whiteReached.g);
    const engine::Color32 green = ColourOf(player().batteryFrame);
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.b, 0);
    EXPECT_EQ(green.g, whiteReached.g);
    EXPECT_EQ(green.a, 100);
    for (const auto& charge : player().batteryCharges) EXPECT_EQ(ColourOf(charge), green);
    // A full battery takes the next flash.
    Click("Flash");
    EXPECT_TRUE(player().isFlashing());
}

TEST_P(Level2PlayerTest, AHeldCrawlStepsEveryOnePointOneFiveSecondsAndOnlyCrawlingCounts) {
    OpenQuiet();
    const float began = engine::Time::time();
    Press("Crawl");
    ASSERT_TRUE(player().isMoving());
    t.RunSeconds(4.0);
    std::vector<double> steps;
    for (const auto& s : Sounds())
        if (s.clip.rfind("Crawl Step", 0) == 0) {
            steps.push_back(s.startTime - began);
            EXPECT_FLOAT_EQ(s.volume, 0.7f);
        }
    ASSERT_EQ(steps.size(), 3u);
    const double frame = 1.0 / GetParam();
    EXPECT_NEAR(steps[0], 1.15, 1.5 * frame);
    EXPECT_NEAR(steps[1] - steps[0], 1.15, 1.5 * frame);
    Release("Crawl");
    const float traveled = game().timeTraveled();
    EXPECT_NEAR(traveled, 4.0f, 2.0f * static_cast<float>(frame));
    const float slider = player().uiTraveled->value();
    EXPECT_FLOAT_EQ(slider, traveled / game().timeToTravel());
    // Lying still adds nothing, however long.
    t.RunSeconds(10.0);
    EXPECT_EQ(game().timeTraveled(), traveled);
    EXPECT_EQ(player().uiTraveled->value(), slider);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level2PlayerTest, ::testing::Values(31.0, 61.0));

class Level2PlayerRulesTest : public Level2Test {};

TEST_F(Level2PlayerRulesTest, TheCrawlIsRefusedFacingBackDuringAFlashAfterTheEndAndWhilePaused) {
    OpenQuiet();
    // While crawling the flash is refused; once stopped it is taken.
    Press("Crawl");
    player().Flash();
    EXPECT_FALSE(player().isFlashing());
    Release("Crawl");
    EXPECT_FALSE(player().isMoving());
    Click("Flash");
    ASSERT_TRUE(player().isFlashing());
    player().Move();
    EXPECT_FALSE(player().isMoving()) << "during a flash";
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));

    TurnAround();
    ASSERT_EQ(player().state(), Player::State::Back);
    player().Move();
    EXPECT_FALSE(player().isMoving()) << "facing back";
    TurnAround();

    game().isBusy = true;
    player().Move();
    EXPECT_FALSE(player().isMoving()) << "while paused";
    game().isBusy = false;

    // A turn begun just before the end plays out without handing the
    // controls back.
    Click("Turn");
    game().GameOver();
    player().Move();
    EXPECT_FALSE(player().isMoving()) << "after the end";
    player().Flash();
    EXPECT_FALSE(player().isFlashing());
    t.RunSeconds(2.0);
    EXPECT_FALSE(player().uiPlayer->activeSelf());
}

TEST_F(Level2PlayerRulesTest, TurningEndsTheCrawlAndAHiddenCrawlControlLetsGo) {
    OpenQuiet();
    Press("Crawl");
    ASSERT_TRUE(player().isMoving());
    // A turn while the finger still holds the crawl: the crawl ends there,
    // and the control, hidden with the rest, hears its release.
    player().Turn();
    EXPECT_FALSE(player().isMoving());
    EXPECT_EQ(player().state(), Player::State::Back);
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    t.Step();
    EXPECT_EQ(engine::EventSystem::current()->pressedObject(), nullptr);
    ASSERT_TRUE(t.RunUntil([this] { return player().uiPlayer->activeSelf(); }, 5.0));
    EXPECT_TRUE(player().uiBack->activeSelf());
    EXPECT_FALSE(player().uiForward->activeSelf());
    auto* anim = player().GetComponent<engine::Animator>();
    EXPECT_EQ(anim->GetInteger("State"), 1);
    EXPECT_EQ(anim->CurrentStateName(), "Back");
    t.RunSeconds(2.0);
    EXPECT_FALSE(player().isMoving());
    engine::testing::Release(t);

    // Hidden by anything while held: the same.
    TurnAround();
    Press("Crawl");
    ASSERT_TRUE(player().isMoving());
    player().DisablePlayerUI();
    t.Step();
    player().EnablePlayerUI();
    t.RunSeconds(1.0);
    EXPECT_FALSE(player().isMoving());
    EXPECT_FALSE(anim->GetBool("Moving"));
}

TEST_F(Level2PlayerRulesTest, TheSceneRefusesValuesThatWouldDivideByZeroOrNeverEnd) {
    OpenQuiet();
    EXPECT_TRUE(game().SceneErrors().empty());
    EXPECT_TRUE(player().SceneErrors().empty());
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        player().flashDelay = bad;
        EXPECT_EQ(player().SceneErrors().size(), 1u) << bad;
        game()._timeToTravel = bad;
        EXPECT_EQ(game().SceneErrors().size(), 1u) << bad;
    }
}

}  // namespace
