/*
 * Moves the player around the office and checks his clips, sounds and flashlight, and when his
 * controls are shown. Clicks use the buttons as a player would, while direct calls to Move and
 * Flash reach moments when those buttons are hidden. Each test starts an action and then steps the
 * clock until isMoving or isFlashing clears. The end of a move normally brings the controls back,
 * but a finished game, a busy level or Ruskel's search keeps them hidden.
 */
#include "Level1Fixture.h"

#include "engine/Animation.h"
#include "engine/Time.h"

using namespace level1test;

namespace {

class PlayerTest : public Level1Test {
protected:
    // Moves play on this Animation and the flash on the flashlight's own one below, so the two can
    // run at the same time.
    engine::Animation& camera() { return *player().playerAnims; }
    engine::Animation& beam() { return *player().flashlight->GetComponent<engine::Animation>(); }
    bool SetShown(const engine::Ref<engine::GameObject>& set) { return set->activeSelf(); }
    bool ControlsShown() { return player().uiPlayer->activeSelf(); }
};

// One step of the round: the button, the position it leads to, and the clip and sound it must
// start.
struct MoveCase {
    const char* control;
    Player::State to;
    const char* clip;
    const char* sound;
};

// A round of the office through its buttons: each move's clip and sound.
TEST_F(PlayerTest, EachMovePlaysItsClipAndSoundAndOffersThatPositionsButtons) {
    OpenQuiet();
    // The order matters: each row starts where the one before ended, and the clip back to the
    // centre depends on the side the player comes from, as with "Center (Left)" and "Center
    // (Hide)".
    const MoveCase round[] = {
        {"To Left", Player::State::Left, "Left", "Turn"},
        {"To Center", Player::State::Center, "Center (Left)", "Turn Back"},
        {"To Right", Player::State::Right, "Right", "Turn"},
        {"To Center", Player::State::Center, "Center (Right)", "Turn Back"},
        {"To Hide", Player::State::Hide, "Hide", "Turn"},
        {"To Center", Player::State::Center, "Center (Hide)", "Turn Back"},
        {"To PC", Player::State::PC, "PC", "Chair"},
        {"To Center", Player::State::Center, "Center (PC)", "Chair"},
    };
    for (const MoveCase& c : round) {
        SCOPED_TRACE(c.clip);
        // Compared after the click to show that a move starts exactly one sound.
        const std::size_t before = Sounds().size();
        Click(c.control);
        // The position is taken as the move starts; the controls wait for the clip.
        EXPECT_EQ(player().state(), c.to);
        EXPECT_TRUE(player().isMoving());
        EXPECT_FALSE(ControlsShown());
        EXPECT_EQ(camera().currentClip(), c.clip);
        ASSERT_EQ(Sounds().size(), before + 1);
        EXPECT_EQ(Sounds().back().clip, c.sound);
        EXPECT_EQ(Sounds().back().volume, 0.05f);
        const float startedAt = engine::Time::time();
        ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));
        // The move lasts as long as its clip, give or take two frames, about 0.065 s.
        EXPECT_NEAR(engine::Time::time() - startedAt, camera().ClipLength(c.clip), 2.0f / 31.0f);
        EXPECT_TRUE(ControlsShown());
        // Each set is compared with the target position, so these five checks also prove that the
        // other four sets are hidden.
        EXPECT_EQ(SetShown(player().uiCenter), c.to == Player::State::Center);
        EXPECT_EQ(SetShown(player().uiLeft), c.to == Player::State::Left);
        EXPECT_EQ(SetShown(player().uiRight), c.to == Player::State::Right);
        EXPECT_EQ(SetShown(player().uiHide), c.to == Player::State::Hide);
        EXPECT_EQ(SetShown(player().uiPc), c.to == Player::State::PC);
    }
}

TEST_F(PlayerTest, MovesDuringAMoveOrAFlashAreDroppedAndRepeatsDoNothing) {
    OpenQuiet();
    const std::size_t before = Sounds().size();
    // The player starts at the centre, so asking for it again must start neither a sound nor a
    // move; the call with a number is held to the same.
    player().Move(Player::State::Center);
    player().Move(0);
    EXPECT_EQ(Sounds().size(), before);
    EXPECT_FALSE(player().isMoving());

    Click("To Left");
    // Dropped and not queued: the position is still Left once the first move has ended and the
    // flash has begun.
    player().Move(Player::State::Right);
    EXPECT_EQ(player().state(), Player::State::Left);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));

    Click("Flashlight");
    ASSERT_TRUE(player().isFlashing());
    player().Move(Player::State::Center);
    EXPECT_EQ(player().state(), Player::State::Left);
    // Past the flash clip, in the recharge, moving works again.
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));
    // The recharge outlasts the flash clip, and only the clip blocks moving.
    EXPECT_FALSE(player().canFlash());
    MoveBy("To Center");
    EXPECT_EQ(player().state(), Player::State::Center);
    // A number that is no position is refused with a warning.
    player().Move(7);
    EXPECT_EQ(player().state(), Player::State::Center);
    EXPECT_TRUE(t.log().Contains("no position 7"));
}

TEST_F(PlayerTest, AFlashPlaysHidesTheFlashlightAndRechargesForTheDelay) {
    OpenQuiet();
    Click("Flashlight");
    EXPECT_TRUE(player().isFlashing());
    EXPECT_FALSE(player().canFlash());
    EXPECT_FALSE(ControlsShown());
    for (const auto& object : player().flashlightUI) EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(beam().currentClip(), "Flash");
    ASSERT_NE(LastSound("Flashlight"), nullptr);
    EXPECT_EQ(LastSound("Flashlight")->volume, 0.7f);

    // Both durations below are measured from this one moment, just after the click.
    const float flashedAt = engine::Time::time();
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));
    EXPECT_NEAR(engine::Time::time() - flashedAt, beam().ClipLength("Flash"), 2.0f / 31.0f);
    EXPECT_TRUE(ControlsShown());
    // The general controls are back, but the flashlight's own items stay hidden until the recharge
    // ends.
    for (const auto& object : player().flashlightUI) EXPECT_FALSE(object->activeSelf());

    // A second flash during the recharge is refused.
    player().Flash();
    // Still the single sound of the first flash, so a refused one is silent.
    EXPECT_EQ(CountSound("Flashlight"), 1);
    ASSERT_TRUE(t.RunUntil([this] { return player().canFlash(); }, 10.0));
    // The recharge follows the clip, so the total is the clip length plus flashDelay. Two waits in
    // a row get one more frame of tolerance than the clip alone.
    EXPECT_NEAR(engine::Time::time() - flashedAt, beam().ClipLength("Flash") + player().flashDelay, 3.0f / 31.0f);
    for (const auto& object : player().flashlightUI) EXPECT_TRUE(object->activeSelf());
}

TEST_F(PlayerTest, AfterTheEndNoFlashButAMoveStillPlaysAndLeavesTheControlsHidden) {
    OpenQuiet();
    MoveBy("To Left");
    game().GameOver(false);
    player().Flash();
    EXPECT_FALSE(player().isFlashing());
    EXPECT_EQ(CountSound("Flashlight"), 0);

    player().Move(Player::State::Center);
    // The clip is still chosen by the side he leaves, even after the game has ended.
    EXPECT_EQ(camera().currentClip(), "Center (Left)");
    EXPECT_EQ(Sounds().back().clip, "Turn Back");
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));
    EXPECT_FALSE(ControlsShown());
}

TEST_F(PlayerTest, WhileTheLevelIsBusyNoFlashAndAFinishedMoveKeepsTheControlsHidden) {
    OpenQuiet();
    game().isBusy = true;
    player().Flash();
    EXPECT_FALSE(player().isFlashing());
    // A flash refused because the level is busy costs no recharge.
    EXPECT_TRUE(player().canFlash());

    // Being busy blocks the flash but not the move.
    player().Move(Player::State::Left);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));
    EXPECT_FALSE(ControlsShown());

    // The pause's owner hands the controls back once it is over.
    game().isBusy = false;
    player().EnableUI();
    EXPECT_TRUE(ControlsShown());
}

TEST_F(PlayerTest, AMoveEndingDuringRuskelsSearchLeavesTheControlsToTheSearch) {
    // OpenQuiet would switch Ruskel off too, and this test needs him, so only the other two are
    // kept out.
    Open(1, [this] {
        game()._grumbo->active = false;
        game()._vantrel->active = false;
        pc().chargeDelay = 0.001f;
    });
    // 40 per cent brings Ruskel in.
    GoToPc();
    engine::testing::Press(t, "Cell 1");
    ASSERT_TRUE(t.RunUntil([this] { return cell(0).completed(); }, 10.0));
    engine::testing::Release(t, "Cell 1");
    engine::testing::Press(t, "Cell 2");
    // A full first cell and 60 on the second read as 40 in total, which is asserted below.
    ASSERT_TRUE(t.RunUntil([this] { return cell(1).GetValue() >= 60; }, 10.0));
    engine::testing::Release(t, "Cell 2");
    t.Step();
    ASSERT_EQ(pc().pTotal(), 40);
    MoveBy("To Center");
    // His spawn time is left as the level has it, hence the generous limit.
    ASSERT_TRUE(
        t.RunUntil([this] { return game().ruskel().state() != Gloamwick::Level1::IRuskel::State::None; }, 120.0));
    // The player must be hiding when Ruskel's time comes for the search to start.
    MoveBy("To Hide");
    ASSERT_TRUE(t.RunUntil([this] { return game().ruskel().isSearching(); }, 30.0));
    ASSERT_FALSE(ControlsShown());

    // The controls are hidden during the search; the call is the binding's.
    player().Move(Player::State::Center);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));
    EXPECT_TRUE(game().ruskel().isSearching());
    EXPECT_FALSE(ControlsShown());

    ASSERT_TRUE(t.RunUntil([this] { return !game().ruskel().isSearching(); }, 30.0));
    // The end of the search gives the controls back by itself; the test makes no call for it.
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(game().isGameOver());
}

TEST_F(PlayerTest, AFlashDuringTheTurnToADoorReachesThatDoor) {
    OpenQuiet();
    Click("To Left");
    ASSERT_TRUE(player().isMoving());
    // The flashlight button is hidden during the move; the call is the binding's.
    player().Flash();
    // The position is already Left when the turn starts, so a flash in mid-turn counts for that
    // door.
    EXPECT_TRUE(player().isFlashing());
    EXPECT_EQ(player().state(), Player::State::Left);
    // Waits for both, as the controls are expected only when neither the move nor the flash is
    // running.
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving() && !player().isFlashing(); }, 5.0));
    EXPECT_TRUE(ControlsShown());
}

}  // namespace
