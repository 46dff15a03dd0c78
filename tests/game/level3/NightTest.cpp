/*
 * Plays whole nights from start to end, with CarefulPlayer choosing each touch from the state of
 * the level. In process, the night is run at two frame rates and its length, secrets and ending
 * are checked. For the executable, the touches recorded during such a night are written to a file
 * and replayed by a separate process, whose log and stored preferences are then read. A last night
 * without input must end in Drossa's attack.
 */
#include "CarefulPlayer.h"
#include "Level3Fixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "support/GameProcess.h"

using namespace level3test;

namespace {

class Level3NightTest : public Level3Test, public ::testing::WithParamInterface<double> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so the frame rate can be read
    // here.
    Level3NightTest() : Level3Test(GetParam()) {}
};

TEST_P(Level3NightTest, ACarefulPlayerWinsTheNightInThreeToFiveMinutes) {
    // Drossa's secret is left out: the trailer at the end is reached only if the cupcakes earn it
    // during this night.
    Open({true, true, false});
    const float startedAt = engine::Time::time();
    CarefulPlayer careful(t, game(), player(), drossa());
    careful.collectCupcakes = true;
    // Act moves the clock itself. The 900 s cap stops a night that never ends, and the assertion
    // below then fails.
    while (careful.Act() && engine::Time::time() - startedAt < 900.0f) {}
    ASSERT_TRUE(game().gameOver);
    const float night = engine::Time::time() - startedAt;
    // `gameOver` is also set by a lost night; the full bar tells a win apart.
    EXPECT_FLOAT_EQ(player().progressBar->value(), 100.0f) << "lost after " << night << " s";
    EXPECT_GE(night, 180.0f);
    EXPECT_LE(night, 300.0f);
    EXPECT_TRUE(golden().finished);
    EXPECT_GE(CountSound("Flashlight Break"), 3) << "Drossa was held off several times";
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Final Trailer"; }, 20.0));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fps, Level3NightTest, ::testing::Values(31.0, 61.0));

using engine::testing::kEnglishSystem;
using engine::testing::RunGameProcess;

class Level3ExecutableTest : public Level3Test {};

// The same careful night, played as a script by the executable: it wins,
// thanks the player and goes back to the menu.
TEST_F(Level3ExecutableTest, TheCarefulNightPlayedByTheExecutableEndsOnTheThanksScreenThenTheMenu) {
    // The replay must match this run: the fixture's 31 fps and seed 1234 are passed to the
    // executable again below.
    Open();
    CarefulPlayer careful(t, game(), player(), drossa());
    while (careful.Act() && engine::Time::time() < 900.0f) {}
    ASSERT_FLOAT_EQ(player().progressBar->value(), 100.0f);
    const double night = engine::Time::timeAsDouble();

    engine::testing::TempDir dir;
    const auto input = dir.path() / "night.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // process starts.
    std::ofstream(input) << careful.script;
    const auto run =
        RunGameProcess(kEnglishSystem, "--headless --fps 31 --seed 1234 --scene \"Level 3\" --seconds " +
                                           std::to_string(static_cast<int>(night) + 60) + " --input " + input.string() +
                                           " --verbose --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto thanks = run.err.find("scene loaded: Thanks For Playing");
    ASSERT_NE(thanks, std::string::npos) << run.err;
    // Searched from the thanks screen onwards, so an earlier load of the menu would not count.
    EXPECT_NE(run.err.find("scene loaded: Main Menu", thanks), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error:"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("AUCH!"), std::string::npos) << run.err;

    std::ifstream in(dir.path() / "prefs.json");
    const auto prefs = nlohmann::json::parse(in);
    // The achievements are JSON text inside a JSON string, compared as text: key order and spacing
    // have to match.
    EXPECT_NE(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"I Don't Want Pizza!","status":3})"),
              std::string::npos);
}

TEST_F(Level3ExecutableTest, AnUntouchedNightEndsInDrossasAttackWithoutErrors) {
    engine::testing::TempDir dir;
    const auto run = RunGameProcess(
        kEnglishSystem, "--headless --verbose --scene \"Level 3\" --seconds 900 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Logro desbloqueado [AUCH!]"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error:"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("scene loaded: Thanks For Playing"), std::string::npos) << run.err;
}

}  // namespace
