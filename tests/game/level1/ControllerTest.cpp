/*
 * Drives the office night to its endings, mostly through simulated touches, and checks what each
 * leaves behind: saved level, achievements, sounds, log lines and the scene that follows. Cells
 * are charged until the computer's total reaches 100, then the engine is stepped until the stored
 * scene name or the active scene changes. The win tests run at two frame rates, while the rest
 * cover deaths, absent services, log output and the built executable. Order matters: a cell takes
 * charge only once the one before it is full, and the log is cleared first where only later lines
 * should count.
 */
#include "CarefulPlayer.h"
#include "Level1Fixture.h"

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Singeltons/LoadingScreen.h"

using namespace level1test;
using engine::testing::Press;
using engine::testing::Release;

namespace {

// Every cell full from the computer, through the pointer.
void ChargeEverything(engine::testing::TestEngine& t, PC& pc) {
    // Ascending order is required, since a later cell stays locked until its predecessor is full.
    // A failed ASSERT here leaves only this helper, not the calling test, so callers check
    // isGameOver() themselves afterwards.
    for (std::size_t i = 0; i < pc.cells.size(); ++i) {
        const std::string name = "Cell " + std::to_string(i + 1);
        Press(t, name);
        ASSERT_TRUE(t.RunUntil([&] { return pc.cells[i]->completed(); }, 30.0)) << name;
        Release(t, name);
    }
}

class ControllerWinTest : public Level1Test, public ::testing::WithParamInterface<double> {
protected:
    ControllerWinTest() : Level1Test(GetParam()) {}
    // Counts from the last log Clear(), so a test clears after opening the level and before the
    // win.
    int SavesSince() { return t.log().Count("Datos guardados", engine::LogType::Log); }
};

TEST_P(ControllerWinTest, WinFromTheComputerSavesLevelTwoOnceAndHandsOffToLevelTwo) {
    OpenQuietFastCells(1);
    GoToPc();
    t.log().Clear();
    ChargeEverything(t, pc());
    ASSERT_TRUE(game().isGameOver());

    // The save and the unlock happen in the win's own frame.
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    // Parses the stored text as well, because the in-memory progress alone would not prove that
    // the save reached PlayerPrefs.
    EXPECT_EQ(SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData")).SavedLevelNormal, 2);
    EXPECT_TRUE(Unlocked("This Begins"));
    // Back to the desk with the sound; the controls stay hidden from now on.
    EXPECT_EQ(player().state(), Player::State::Center);
    EXPECT_EQ(CountSound("Win"), 1);
    EXPECT_EQ(LastSound("Win")->volume, 1.0f);
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    const float wonAt = engine::Time::time();
    // The sound minus a quarter second, then twice the overlay's fade.
    const float overlay = engine::FindObjectOfType<FadeSystem>()->GetFadeInLength();
    const float expected = game().winSound->length() - 0.25f + 2.0f * overlay;

    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 2"; }, 20.0));
    // The tolerance is three frames, about 0.097 s at 31 fps and 0.049 s at 61, because the sound
    // and both fades can only end on frame boundaries.
    EXPECT_NEAR(engine::Time::time() - wonAt, expected, 3.0f / static_cast<float>(GetParam()));
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Loading Screen"; }, 5.0));
    EXPECT_EQ(SavesSince(), 1);
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

TEST_P(ControllerWinTest, WinWithLevelThreeReachedSavesNothingButStillGoesOn) {
    OpenQuietFastCells(3);
    GoToPc();
    t.log().Clear();
    // Taken before the win so that the whole stored text can be compared: a win here must not
    // lower level 3 to 2, nor rewrite the save at all.
    const std::string stored = engine::PlayerPrefs::GetString("SaveData");
    ChargeEverything(t, pc());
    ASSERT_TRUE(game().isGameOver());
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SaveData"), stored);
    EXPECT_EQ(SavesSince(), 0);
    EXPECT_TRUE(Unlocked("This Begins"));
    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 2"; }, 20.0));
}

TEST_P(ControllerWinTest, ACarefulPlayerWinsTheNightInFourToSixMinutes) {
    Open(1);
    const float startedAt = engine::Time::time();
    CarefulPlayer careful(t, game());
    // Act() returns false once the night is over, won or lost; the 900 second limit stops a night
    // that never ends from hanging the test.
    while (careful.Act() && engine::Time::time() - startedAt < 900.0f) {}
    ASSERT_TRUE(game().isGameOver());
    const float night = engine::Time::time() - startedAt;
    // isGameOver() is true after a death too, so the total of 100 is what tells a win from a loss.
    EXPECT_EQ(pc().pTotal(), 100) << "lost after " << night << " s at " << pc().pTotal() << "%";
    EXPECT_GE(night, 240.0f);
    EXPECT_LE(night, 360.0f);
    ASSERT_TRUE(t.RunUntil([] { return engine::PlayerPrefs::GetString("SceneToLoad") == "Level 2"; }, 20.0));
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

// Each TEST_P above runs once per rate, which catches timing that depends on frame length.
INSTANTIATE_TEST_SUITE_P(Fps, ControllerWinTest, ::testing::Values(31.0, 61.0));

class ControllerTest : public Level1Test {};

TEST_F(ControllerTest, AnAttackInTheWinningFrameIsADeathNotAlsoAWin) {
    OpenQuietFastCells(1);
    GoToPc();
    for (int i = 0; i < 3; ++i) {
        Press(t, "Cell " + std::to_string(i + 1));
        ASSERT_TRUE(t.RunUntil([&] { return cell(i).completed(); }, 30.0));
        Release(t, "Cell " + std::to_string(i + 1));
    }
    Press(t, "Cell 4");
    // Charge rises by 2 a step, so stopping at 96 leaves exactly two: 98 on the press and 100 on
    // the following frame.
    ASSERT_TRUE(t.RunUntil([&] { return cell(3).GetValue() == 96; }, 30.0));
    Release(t, "Cell 4");
    // A door that gives way in the frame after the last charge step: that
    // frame's computer reads 100 and Vantrel's tick ends the night first.
    auto& vantrel = *game()._vantrel;
    // Shorter than one frame at 31 fps (about 0.032 s), so the door gives way almost as soon as
    // Vantrel is active.
    vantrel.timeToOpen = 0.01f;
    t.Step();
    Press(t, "Cell 4");
    ASSERT_EQ(cell(3).GetValue(), 98);
    vantrel.active = true;
    t.Step();  // the last charge step, and the door's first tick
    ASSERT_EQ(cell(3).GetValue(), 100);
    // A full last cell does not end the night in its own frame; the total is acted on one frame
    // later, which is where the attack has to land.
    ASSERT_FALSE(game().isGameOver());
    t.Step();
    EXPECT_EQ(pc().pTotal(), 100);
    EXPECT_TRUE(game().isGameOver());
    // Long enough for a delayed win to show its save, sound or scene change, were one still
    // pending.
    t.RunSeconds(10.0);
    EXPECT_EQ(progress().SavedLevelNormal, 1);
    EXPECT_FALSE(Unlocked("This Begins"));
    EXPECT_EQ(CountSound("Win"), 0);
    EXPECT_NE(engine::PlayerPrefs::GetString("SceneToLoad", ""), "Level 2");
}

TEST_F(ControllerTest, PowerOffEndingKeepsTheComputerUntilTheSecondEnding) {
    OpenQuiet();
    auto* ui = engine::testing::FindAnyObject("Player UI");
    auto* screen = engine::testing::FindAnyObject("PC");
    ASSERT_TRUE(ui && screen);
    // The fan is switched on first, otherwise finding it off after the ending would prove nothing.
    fan().Power();
    ASSERT_TRUE(fan().isOn());

    game().GameOver(true);
    EXPECT_TRUE(game().isGameOver());
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
    EXPECT_FALSE(fan().isOn());
    EXPECT_FALSE(fan().isInteractable());

    // The night is already over here, yet this second call must still take effect and hide the
    // computer.
    game().GameOver(false);
    EXPECT_FALSE(screen->activeSelf());
    // After the end the shock button changes nothing.
    const float door = game()._vantrel->timeToOpenLeft();
    game().ShockDoor();
    t.RunFrames(3);
    // Exact equality covers both directions: the shock must not restore the door's time, and the
    // door must not go on losing it.
    EXPECT_EQ(game()._vantrel->timeToOpenLeft(), door);
}

TEST_F(ControllerTest, WinWithoutTheSceneServicesLogsAndStillLeavesForTheMainMenu) {
    OpenQuietFastCells(1);
    GoToPc();
    engine::Object::Destroy(engine::FindObjectOfType<KeyExit>());
    engine::Object::Destroy(engine::FindObjectOfType<FanSystem>());
    engine::Object::Destroy(engine::FindObjectOfType<FadeSystem>());
    engine::Object::Destroy(LoadingScreen::Instance().get());
    // A frame passes before the log is cleared, so the lines checked below come from the win and
    // not from the removals.
    t.Step();
    t.log().Clear();
    for (int i = 0; i < 4; ++i) {
        Press(t, "Cell " + std::to_string(i + 1));
        ASSERT_TRUE(t.RunUntil([&] { return cell(i).completed(); }, 30.0));
        Release(t, "Cell " + std::to_string(i + 1));
    }
    ASSERT_TRUE(game().isGameOver());
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    EXPECT_TRUE(t.log().Contains("no KeyExit"));
    EXPECT_TRUE(t.log().Contains("no FanSystem"));
    // With no loading screen the win falls back to the main menu instead of "Level 2", though the
    // save above has still happened.
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Main Menu"; }, 20.0));
    EXPECT_TRUE(t.log().Contains("no FadeSystem"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

TEST_F(ControllerTest, ShippedBuildWritesNoDeveloperLines) {
    Open(1);
    t.RunFrames(5);
    EXPECT_EQ(t.log().Count("Grumbo Inicializado!"), 0);
    EXPECT_EQ(t.log().Count("Ruskel Inicializado!"), 0);
    EXPECT_EQ(t.log().Count("Vantrel Inicializado!"), 0);
    // The flags show that initialisation did run, so the zero counts mean silent enemies rather
    // than enemies that never started.
    EXPECT_TRUE(game()._grumbo->isInitialized);
    EXPECT_TRUE(game()._ruskel->isInitialized);
    EXPECT_TRUE(game()._vantrel->isInitialized);
    EXPECT_EQ(ErrorLines(), 0);
}

// Nobody at the controls: the door gives way and the night ends on the
// game-over screen with the first death's achievement.
TEST_F(ControllerTest, AnUntouchedNightEndsInVantrelsAttack) {
    Open(1);
    ASSERT_TRUE(t.RunUntil([this] { return game().isGameOver(); }, 300.0));
    ASSERT_TRUE(t.RunUntil([this] { return Unlocked("AUCH!"); }, 60.0));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
    EXPECT_EQ(progress().SavedLevelNormal, 1);
}

// The same careful night, played as a script by the executable: it wins and
// leaves for "Level 2" through the loading scene.
TEST_F(ControllerTest, TheCarefulNightPlayedByTheExecutableReachesTheNextLevel) {
    Open(1);
    CarefulPlayer careful(t, game());
    while (careful.Act() && engine::Time::time() < 900.0f) {}
    ASSERT_EQ(pc().pTotal(), 100);
    // Sets the executable's running time: a night of 300.7 s gives 330, leaving half a minute for
    // the win sound, the fades and the scene change.
    const double night = engine::Time::timeAsDouble();

    engine::testing::TempDir dir;
    const auto input = dir.path() / "night.txt";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the executable reads it.
    std::ofstream(input) << careful.script;
    // The redirection order matters: stderr is pointed at the pipe first and stdout then
    // discarded, whereas the reverse would discard both. The script holds absolute engine times,
    // so the rate and seed are fixed to keep the replay repeatable.
    const std::string cmd = std::string("env LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 ") + GLOAMWICK_BINARY +
                            " --headless --fps 31 --seed 1234 --scene \"Level 1\" --seconds " +
                            std::to_string(static_cast<int>(night) + 30) + " --input " + input.string() +
                            " --verbose --data-dir " + dir.path().string() + " 2>&1 >/dev/null";
    std::string err;
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Output is read to its end before pclose, so the child cannot stall on a full pipe.
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) err += buf.data();
    ASSERT_EQ(pclose(pipe), 0) << err;

    std::ifstream in(dir.path() / "prefs.json");
    const auto prefs = nlohmann::json::parse(in);
    // The preference holds the save as JSON inside a string, hence a second parse after that of
    // the file.
    const auto save = SaveDataManager::SaveData::FromJson(prefs["SaveData"]["string"].get<std::string>());
    EXPECT_EQ(save.SavedLevelNormal, 2) << err;
    // A plain text match, so it depends on the key order and the lack of spaces in the stored
    // achievements.
    EXPECT_NE(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"This Begins","status":3})"),
              std::string::npos);
    EXPECT_NE(err.find("scene loaded: Loading Screen"), std::string::npos) << err;
    EXPECT_EQ(err.find("Exception"), std::string::npos) << err;
    EXPECT_EQ(err.find("AUCH!"), std::string::npos) << err;
}

}  // namespace
