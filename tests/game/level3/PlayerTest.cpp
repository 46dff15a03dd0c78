/*
 * Checks what the player can do in each view: turn, push the door and use the flashlight. Some
 * steps go through the on-screen controls and others call the player directly, which reaches moves
 * that the shown buttons would not offer. The views form a star around the centre, a turn keeps
 * the player busy until the camera arrives, and both pushing and light depend on where the player
 * stands. Drossa is kept hidden, so the long waits for the push and the battery are not cut short.
 */
#include "Level3Fixture.h"

#include "engine/Time.h"
#include "engine/UI/Color.h"

using namespace level3test;

namespace {

class Level3PlayerTest : public Level3Test {};

TEST_F(Level3PlayerTest, OnlyTheMovesThroughTheCentreAreTakenEachWithItsSound) {
    OpenQuiet();
    // From the door only the centre; refused pairs change nothing.
    player().Move(static_cast<int>(Player::State::Left));
    player().Move(static_cast<int>(Player::State::Front));
    EXPECT_EQ(player().state, Player::State::Front);
    EXPECT_FALSE(player().busy);
    EXPECT_EQ(CountSound("Wish") + CountSound("Wosh"), 0);

    MoveBy("To Center");
    EXPECT_EQ(CountSound("Wish"), 1);
    EXPECT_EQ(LastSound("Wish")->volume, 0.1f);
    EXPECT_TRUE(engine::testing::FindAnyObject("Battery")->activeSelf());
    player().Move(static_cast<int>(Player::State::Left));
    t.Step();
    // One frame into the turn the old view's controls are already hidden, while the new ones are
    // looked for only once the camera has arrived.
    EXPECT_TRUE(player().busy);
    EXPECT_FALSE(engine::testing::FindAnyObject("Center Controls")->activeSelf());
    ASSERT_TRUE(t.RunUntil([this] { return !player().busy; }, 2.0));
    EXPECT_TRUE(engine::testing::FindAnyObject("Left Controls")->activeSelf());
    player().Move(static_cast<int>(Player::State::Right));
    EXPECT_EQ(player().state, Player::State::Left);
    MoveBy("To Center");
    EXPECT_EQ(CountSound("Wosh"), 1);
    // Three accepted turns make three sounds in total, so the refused ones added none.
    EXPECT_EQ(CountSound("Wish"), 2);
}

TEST_F(Level3PlayerTest, PushingOnlyAtTheDoorAndAMoveEndsThePush) {
    OpenQuiet();
    const glm::vec3 start = player().transform()->position();
    engine::testing::Press(t, "Push");
    t.RunSeconds(10.0);
    EXPECT_EQ(player().holding, 1);
    EXPECT_TRUE(player().openDoorLoop->isPlaying());
    EXPECT_EQ(player().doorAnim->GetInteger("Holding"), 1);
    const glm::vec3 moved = player().transform()->position() - start;
    EXPECT_LT(moved.x, 0.0f) << "along its own left";
    // The push covers a hundredth of the speed each second, and the bar is full at 0.3 units: 0.15
    // units would read 50.
    EXPECT_NEAR(-moved.x, 10.0f * player().speed / 100.0f, 0.001f);
    EXPECT_NEAR(player().progressBar->value(), -moved.x / 0.3f * 100.0f, 0.1f);
    engine::testing::Release(t, "Push");
    EXPECT_EQ(player().holding, 0);
    t.Step();
    EXPECT_FALSE(player().openDoorLoop->isPlaying());

    // Started by a direct call with no finger down, so the turn itself has to drop the push; no
    // release would do it.
    player().Holding();
    player().Move(static_cast<int>(Player::State::Center));
    EXPECT_EQ(player().holding, 0);
    ASSERT_TRUE(t.RunUntil([this] { return !player().busy; }, 2.0));
    player().Holding();
    EXPECT_EQ(player().holding, 0) << "no push away from the door";
}

TEST_F(Level3PlayerTest, TheBatteryEmptiesAndComesBackOnlyWhenFull) {
    OpenQuiet();
    GoTo(Player::State::Center);
    engine::testing::PressAt(t, {960.0f, 700.0f});
    EXPECT_EQ(CountSound("Light On"), 1);
    EXPECT_TRUE(player().flashlight->activeSelf());
    ASSERT_TRUE(t.RunUntil([this] { return player().emptyBattery; }, 11.0));
    EXPECT_LE(player().flashBattery, 0.0f);
    // The battery is marked empty on one frame, and the light is checked on the next.
    t.Step();
    EXPECT_FALSE(player().flashlight->activeSelf()) << "still held, but empty";
    LetGo();

    // Held again half-way through the recharge: nothing lights.
    t.RunSeconds(5.0);
    engine::testing::PressAt(t, {960.0f, 700.0f});
    EXPECT_FALSE(player().flashlight->activeSelf());
    EXPECT_TRUE(player().emptyBattery);
    // Earlier releases may have sounded too, so only the difference across this one is compared.
    const int offs = CountSound("Light Off");
    LetGo();
    EXPECT_EQ(CountSound("Light Off"), offs + 1) << "released with charge, though it had not lit";
    // The bar heads for red whatever its fill while empty.
    t.RunSeconds(3.5);
    // A nearly full bar that is still red shows the colour follows the empty flag and not the
    // fill.
    EXPECT_GT(player().batteryImage->fillAmount(), 0.8f);
    EXPECT_GT(player().batteryImageFill->color().r, 0.9f);
    EXPECT_LT(player().batteryImageFill->color().g, 0.1f);
    ASSERT_TRUE(t.RunUntil([this] { return !player().emptyBattery; }, 3.0));
    EXPECT_GE(player().flashBattery, player().maxFlashBattery);
    // The colour moves towards green gradually once the battery is usable again, so it gets a
    // second before it is read.
    t.RunSeconds(1.0);
    EXPECT_GT(player().batteryImageFill->color().g, 0.9f);
    EXPECT_LT(player().batteryImageFill->color().r, 0.1f);
    engine::testing::PressAt(t, {960.0f, 700.0f});
    EXPECT_TRUE(player().flashlight->activeSelf());
}

TEST_F(Level3PlayerTest, NoLightAtTheDoorNorDuringAMove) {
    OpenQuiet();
    engine::testing::PressAt(t, {960.0f, 800.0f});
    t.RunSeconds(1.0);
    EXPECT_FALSE(player().flashlight->activeSelf());
    LetGo();
    // Silence in both directions: the press lit nothing, and letting go made no sound either.
    EXPECT_EQ(CountSound("Light On") + CountSound("Light Off"), 0);
    player().Move(static_cast<int>(Player::State::Center));
    engine::testing::PressAt(t, {960.0f, 800.0f});
    // Confirms the turn was still under way when the press was handled, so the dark flashlight is
    // due to the move; the full battery shows no charge was spent.
    EXPECT_TRUE(player().busy);
    EXPECT_FALSE(player().flashlight->activeSelf());
    EXPECT_EQ(player().flashBattery, player().maxFlashBattery);
    LetGo();
}

}  // namespace
