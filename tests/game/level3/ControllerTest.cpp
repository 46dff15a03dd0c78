/*
 * Plays the end of the last night: the door pushed shut, the scene that follows, and the checks
 * made when the level is built. The win cases open the scene with a set of found secrets, keep
 * Drossa away and speed up the push, so the end comes within seconds on the virtual clock. The
 * other cases remove services the win uses, end the level twice, and hand the builder scene values
 * it must refuse. Timing values go in through the callback of Open, before the scene's objects
 * start.
 */
#include "Level3Fixture.h"

#include <stdexcept>

#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "engine/Time.h"

using namespace level3test;

namespace {

// `name` becomes the suffix of the test's name, so it must be unique and hold letters, digits or
// underscores, as GoogleTest demands.
struct EndingCase {
    const char* name;
    Secrets secrets;
    const char* scene;
};

class Level3WinTest : public Level3Test, public ::testing::WithParamInterface<EndingCase> {
protected:
    // The door shuts in a second of pushing.
    void OpenFastDoor(Secrets secrets) {
        Open(secrets, [this] {
            drossa().maxTimeSpawn = 1e9f;
            player().speed = 40.0f;
        });
    }
};

TEST_P(Level3WinTest, PushingTheDoorShutWinsAndChoosesTheEnding) {
    OpenFastDoor(GetParam().secrets);
    // Read once the scene is open, so anything written during start-up is already in it and does
    // not upset the comparison at the end.
    const std::string stored = engine::PlayerPrefs::GetString("SaveData");
    engine::testing::Press(t, "Push");
    ASSERT_TRUE(t.RunUntil([this] { return game().gameOver; }, 10.0));
    const float wonAt = engine::Time::time();

    EXPECT_TRUE(Unlocked("I Don't Want Pizza!"));
    EXPECT_EQ(CountSound("Win"), 1);
    EXPECT_EQ(LastSound("Win")->volume, 1.0f);
    EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    EXPECT_FALSE(engine::testing::FindAnyObject("Player UI")->activeSelf());
    // The push stops with the end: the loop is silent and the hold let go.
    t.Step();
    // The test never releases "Push", so the hold can drop to 0 here through the level's own doing
    // alone.
    EXPECT_EQ(player().holding, 0);
    EXPECT_FALSE(player().openDoorLoop->isPlaying());
    EXPECT_FLOAT_EQ(player().progressBar->value(), 100.0f);

    const float fade = engine::FindObjectOfType<FadeSystem>()->GetFadeInLength();
    // The ending loads 0.25 s before the win sound would run out, plus two fade lengths: a 4 s
    // sound and 1 s fades would give 5.75 s.
    const float expected = game().winSound->length() - 0.25f + 2.0f * fade;
    const std::string ending = GetParam().scene;
    ASSERT_TRUE(t.RunUntil([&] { return engine::SceneManager::GetActiveSceneName() == ending; }, 30.0));
    // Three frames of slack at the fixture's 31 fps, about 0.097 s.
    EXPECT_NEAR(engine::Time::time() - wonAt, expected, 3.0f / 31.0f);
    // Winning the last level stores no level and changes no secret.
    EXPECT_EQ(engine::PlayerPrefs::GetString("SaveData"), stored);
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

// One missing secret is enough to lose the trailer, whichever it is, so each is left out in turn.
INSTANTIATE_TEST_SUITE_P(Endings, Level3WinTest,
                         ::testing::Values(EndingCase{"AllThree", {true, true, true}, "Final Trailer"},
                                           EndingCase{"NoGrumbo", {false, true, true}, "Thanks For Playing"},
                                           EndingCase{"NoQuibbet", {true, false, true}, "Thanks For Playing"},
                                           EndingCase{"NoDrossa", {true, true, false}, "Thanks For Playing"},
                                           EndingCase{"None", {}, "Thanks For Playing"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

class Level3ControllerTest : public Level3Test {};

TEST_F(Level3ControllerTest, WithoutTheSceneServicesTheWinLogsAndLeavesForTheMainMenu) {
    Open({true, true, true}, [this] {
        drossa().maxTimeSpawn = 1e9f;
        player().speed = 40.0f;
    });
    engine::Object::Destroy(engine::FindObjectOfType<KeyExit>());
    engine::Object::Destroy(engine::FindObjectOfType<FadeSystem>());
    engine::Object::Destroy(SaveDataManager::Instance().get());
    t.Step();
    // Cleared after the frame that follows the removals, so the messages looked for below come
    // from the win. All three secrets are set, yet without the saved data the level falls back to
    // the menu.
    t.log().Clear();
    engine::testing::Press(t, "Push");
    ASSERT_TRUE(t.RunUntil([this] { return game().gameOver; }, 10.0));
    EXPECT_TRUE(t.log().Contains("no KeyExit"));
    EXPECT_TRUE(Unlocked("I Don't Want Pizza!"));
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Main Menu"; }, 20.0));
    EXPECT_TRUE(t.log().Contains("no FadeSystem"));
    EXPECT_TRUE(t.log().Contains("no SaveDataManager"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

TEST_F(Level3ControllerTest, ASecondGameOverChangesNothing) {
    OpenQuiet();
    auto* ui = engine::testing::FindAnyObject("Player UI");
    game().GameOver();
    EXPECT_TRUE(game().GetGameOver());
    EXPECT_FALSE(ui->activeSelf());
    auto* keyExit = engine::FindObjectOfType<KeyExit>();
    EXPECT_FALSE(keyExit->isEnabled);
    // Shown again by hand, so that a second hide would be noticed.
    ui->SetActive(true);
    game().GameOver();
    EXPECT_TRUE(ui->activeSelf()) << "the list is hidden once";
    EXPECT_FALSE(keyExit->isEnabled);
    // With the level over, nothing of the night goes on.
    t.RunSeconds(2.0);
    EXPECT_FALSE(engine::testing::FindAnyObject("Flashlight")->activeSelf());
    EXPECT_FALSE(player().cameraAnim->enabled());
}

TEST_F(Level3ControllerTest, TheBuilderRefusesSceneValuesThatCannotWork) {
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(Gloamwick::Scenes::Level3Tuning&);
    } cases[] = {
        {"end point at the start", [](auto& v) { v.pushLength = 0.0f; }},
        {"no battery", [](auto& v) { v.flashBattery = 0.0f; }},
        {"negative battery", [](auto& v) { v.flashBattery = -1.0f; }},
        {"no reach", [](auto& v) { v.drossaReach = 0.0f; }},
        {"controller hidden", [](auto& v) { v.alsoHiddenAtEnd = {"GameController"}; }},
        {"Drossa hidden", [](auto& v) { v.alsoHiddenAtEnd = {"Drossa System"}; }},
    };
    t.engine().LoadFirstScene("Pre Load");
    for (const auto& c : cases) {
        // Fresh values for each case: a spoilt field must not carry over and cause the next throw.
        auto values = Gloamwick::Scenes::Level3Tuning::Game();
        c.spoil(values);
        EXPECT_THROW(Gloamwick::Scenes::BuildLevel3(values), std::logic_error) << c.what;
    }
    // The unspoilt values build, which ties each throw above to the one field changed.
    EXPECT_NO_THROW(Gloamwick::Scenes::BuildLevel3(Gloamwick::Scenes::Level3Tuning::Game()));
}

}  // namespace
