#include "Level1Fixture.h"

#include "engine/Animator.h"
#include "engine/Time.h"
#include "engine/UI/Image.h"

using namespace level1test;
using engine::testing::Press;
using engine::testing::Release;

namespace {

// The colours a cell must show, written as the 8-bit values they come from.
const engine::Color kGrey{75.0f / 255.0f, 75.0f / 255.0f, 75.0f / 255.0f, 1.0f};
const engine::Color kChargedGreen{3.0f / 255.0f, 153.0f / 255.0f, 3.0f / 255.0f, 1.0f};
const engine::Color kHintHidden{1.0f, 1.0f, 1.0f, 0.0f};

class ComputerTest : public Level1Test {
protected:
    // Holds a cell's button through the pointer until the cell has `value`,
    // then lets go; false when it never gets there.
    bool ChargeTo(int index, int value) {
        Press(t, "Cell " + std::to_string(index + 1));
        const bool reached = t.RunUntil([&] { return cell(index).GetValue() >= value; }, 30.0);
        Release(t, "Cell " + std::to_string(index + 1));
        return reached;
    }
    engine::Color ButtonColour(int index) { return cell(index).chargeButton->color(); }
};

TEST_F(ComputerTest, CellsFillStrictlyInOrderAndProgressIsTheirIntegerAverage) {
    OpenQuietFastCells();
    GoToPc();
    ASSERT_EQ(pc().cells.size(), 4u);

    // A later cell refuses while the one before it is not full.
    Press(t, "Cell 2");
    t.RunFrames(20);
    Release(t, "Cell 2");
    EXPECT_EQ(cell(1).GetValue(), 0);
    EXPECT_TRUE(cell(1).isLocked());
    EXPECT_EQ(ButtonColour(1), kGrey);

    ASSERT_TRUE(ChargeTo(0, 36));
    t.Step();
    EXPECT_EQ(pc().pTotal(), 9);
    EXPECT_FLOAT_EQ(pc().doorMapLeft->fillAmount(), 0.09f);
    EXPECT_FLOAT_EQ(pc().doorMapRight->fillAmount(), 0.09f);
    EXPECT_TRUE(cell(1).isLocked());

    ASSERT_TRUE(ChargeTo(0, 100));
    t.RunFrames(2);
    EXPECT_TRUE(cell(0).completed());
    EXPECT_EQ(cell(0).GetValue(), 100);
    EXPECT_FALSE(cell(1).isLocked());
    EXPECT_EQ(pc().pTotal(), 25);
    // Full, it shows green and its sound played once.
    EXPECT_EQ(ButtonColour(0), kChargedGreen);
    EXPECT_EQ(CountSound("Cell Complete"), 1);
    EXPECT_EQ(LastSound("Cell Complete")->volume, 0.05f);

    // Holding a full cell charges nothing and the next one opens only now.
    Press(t, "Cell 1");
    t.RunFrames(5);
    EXPECT_FALSE(cell(0).isActive());
    Release(t, "Cell 1");
    EXPECT_TRUE(cell(2).isLocked());
    ASSERT_TRUE(ChargeTo(1, 100));
    t.RunFrames(2);
    EXPECT_FALSE(cell(2).isLocked());
    EXPECT_TRUE(cell(3).isLocked());
    EXPECT_EQ(pc().pTotal(), 50);
}

TEST_F(ComputerTest, NinetyNineWinsNothingAndTheFirstFrameAtAHundredWinsOnce) {
    OpenQuietFastCells();
    GoToPc();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ChargeTo(i, 100));
    ASSERT_TRUE(ChargeTo(3, 98));
    t.RunFrames(10);
    EXPECT_EQ(cell(3).GetValue(), 98);
    EXPECT_EQ(pc().pTotal(), 99);
    EXPECT_FALSE(game().isGameOver());

    ASSERT_TRUE(ChargeTo(3, 100));
    t.Step();
    EXPECT_TRUE(game().isGameOver());
    EXPECT_EQ(pc().pTotal(), 100);
    EXPECT_EQ(CountSound("Win"), 1);
    // Once over, the computer locks every cell, full ones shown grey.
    t.Step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(cell(i).isLocked());
        EXPECT_EQ(ButtonColour(i), kGrey);
    }
}

TEST_F(ComputerTest, ChargePeriodIsTheComputersAndAHoldEndsWithoutRestart) {
    OpenQuiet();
    ASSERT_FLOAT_EQ(cell(0).maxDelay(), pc().chargeDelay);
    GoToPc();

    Press(t, "Cell 1");
    const float pressedAt = engine::Time::time();
    EXPECT_TRUE(cell(0).isActive());
    // Held: the hint shows and the button turns green.
    EXPECT_EQ(cell(0).hold_txt->color(), engine::Color::white);
    EXPECT_EQ(ButtonColour(0), kChargedGreen);
    ASSERT_TRUE(t.RunUntil([&] { return cell(0).GetValue() == 2; }, 5.0));
    const float firstStep = engine::Time::time() - pressedAt;
    // The press frame's own time counts, so the step comes at the first frame
    // whose held time reaches the period.
    EXPECT_GE(firstStep + 1.0f / 31.0f, pc().chargeDelay - 1e-4f);
    EXPECT_LE(firstStep, pc().chargeDelay + 1.0f / 31.0f);
    EXPECT_EQ(CountSound("Charge"), 1);

    // Letting go drops the held time; pressing again starts afresh.
    t.RunFrames(5);
    Release(t, "Cell 1");
    EXPECT_FALSE(cell(0).isActive());
    EXPECT_EQ(cell(0).hold_txt->color(), kHintHidden);
    Press(t, "Cell 1");
    const float again = engine::Time::time();
    ASSERT_TRUE(t.RunUntil([&] { return cell(0).GetValue() == 4; }, 5.0));
    EXPECT_GE(engine::Time::time() - again + 1.0f / 31.0f, pc().chargeDelay - 1e-4f);
    Release(t, "Cell 1");
}

TEST_F(ComputerTest, AHoldAwayFromTheComputerCountsOneFrameThenEnds) {
    OpenQuietFastCells();
    ASSERT_EQ(player().state(), Player::State::Center);
    // The press binding itself; the button is not on show at the desk view.
    cell(0).OnHold();
    t.RunFrames(5);
    EXPECT_EQ(cell(0).GetValue(), 2);
    EXPECT_FALSE(cell(0).isActive());
}

TEST_F(ComputerTest, TheGoldenPauseLocksEveryCellAndEndsAHold) {
    OpenQuietFastCells();
    GoToPc();
    ASSERT_TRUE(ChargeTo(0, 100));
    Press(t, "Cell 2");
    t.RunFrames(3);
    ASSERT_TRUE(cell(1).isActive());
    const int held = cell(1).GetValue();

    game().isBusy = true;
    t.RunFrames(3);
    EXPECT_FALSE(cell(1).isActive());
    EXPECT_LE(cell(1).GetValue(), held + 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ButtonColour(i), kGrey) << i;
    Release(t, "Cell 2");

    game().isBusy = false;
    t.RunFrames(2);
    EXPECT_EQ(ButtonColour(0), kChargedGreen);
    EXPECT_FALSE(cell(1).isLocked());
    EXPECT_TRUE(cell(2).isLocked());
}

TEST_F(ComputerTest, TheScreenLightsAtTheComputerAndGoesDarkOnlyBackAtTheDesk) {
    OpenQuiet();
    auto* screen = pc().uiPC.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->enabled());

    Click("To PC");
    EXPECT_TRUE(screen->enabled());
    EXPECT_EQ(pc().animPC->CurrentStateName(), "FadeOut");
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));

    // Straight from the computer to a door leaves the screen on.
    player().Move(Player::State::Left);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0));
    EXPECT_TRUE(screen->enabled());
    MoveBy("To Center");
    EXPECT_TRUE(screen->enabled());

    GoToPc();
    Click("To Center");
    EXPECT_EQ(pc().animPC->CurrentStateName(), "FadeIn");
    t.Step();
    EXPECT_FALSE(screen->enabled());
}

}  // namespace
