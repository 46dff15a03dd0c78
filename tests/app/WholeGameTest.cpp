// The whole game in one input file: a scripted player starts a new game from
// the first scene, wins the three levels through the loading scene, reads the
// thanks and is back in the main menu. The script is recorded in-process by
// the levels' careful players, then played by the real executable.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Managers/SaveDataManager.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/level1/CarefulPlayer.h"
#include "game/level2/CarefulCrawler.h"
#include "game/level3/CarefulPlayer.h"
#include "support/GameProcess.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace {

// Seventeen significant digits bring a double back unchanged when it is parsed, so a time in the
// script is exactly the game time it was taken at. A shorter format could round it to a
// neighbouring value and let an input fall into another frame.
std::string At() {
    char at[64];
    std::snprintf(at, sizeof at, "%.17g", engine::Time::timeAsDouble());
    return at;
}

bool In(const char* scene) { return engine::SceneManager::GetActiveSceneName() == scene; }

// The replay meets the same game as the recording only while both sides agree on 31 frames a
// second, seed 1234 and English. The first half sets them on the engine, the second on the command
// line and in the environment, so a change to one has to be made to the other.
TEST(WholeGameTest, OneScriptPlaysANewGameThroughTheThreeLevelsBackToTheMenu) {
    Gloamwick::Scenes::RegisterAll();
    // Both outlive the block below: the engine in this process is gone before the real executable
    // starts, and only the script and its end time are carried over.
    std::string script;
    double end = 0.0;
    {
        engine::testing::TestEngine t(31.0);
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        t.engine().LoadFirstScene("Pre Load");
        ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 60.0));
        t.RunSeconds(3.0);
        // A first start: the test-build notice, then the changelog, before the menu.
        for (const char* close : {"Got It", "Close Changelog"}) {
            // The line is written before the click and before the frames that follow it, so it
            // carries the time at which the click was made.
            script += At() + " click " + close + "\n";
            engine::testing::Click(t, engine::GameObject::Find(close));
            t.RunSeconds(0.5);
        }
        script += At() + " click New Game\n";
        engine::testing::Click(t, engine::GameObject::Find("New Game"));
        ASSERT_TRUE(t.RunUntil([] { return In("Level 1"); }, 30.0));
        t.Step();

        auto* office = engine::FindObjectOfType<Gloamwick::Level1::GameController>();
        level1test::CarefulPlayer first(t, *office);
        // The limit is on the clock of the whole run, not of this level: 1500 s here, then 2500
        // and 3500 for the next two. The loop also ends when Act() returns false, so the assertion
        // after it tells a win from a loss or a run out of time.
        while (first.Act() && engine::Time::time() < 1500.0f) {}
        ASSERT_EQ(office->pc().pTotal(), 100) << "the office night was lost";
        script += first.script;
        ASSERT_TRUE(t.RunUntil([] { return In("Level 2"); }, 60.0));
        t.Step();

        auto* vent = engine::FindObjectOfType<Gloamwick::Level2::GameController>();
        level2test::CarefulCrawler second(t, *vent);
        while (second.Act() && engine::Time::time() < 2500.0f) {}
        ASSERT_GE(vent->timeTraveled(), vent->timeToTravel()) << "the crawl was lost";
        script += second.script;
        ASSERT_TRUE(t.RunUntil([] { return In("Level 3"); }, 60.0));
        t.Step();

        auto* last = engine::FindObjectOfType<Level3::GameController>();
        level3test::CarefulPlayer third(t, *last, *engine::FindObjectOfType<Level3::Player>(),
                                        *engine::FindObjectOfType<Level3::Drossa>());
        while (third.Act() && engine::Time::time() < 3500.0f) {}
        ASSERT_FLOAT_EQ(engine::FindObjectOfType<Level3::Player>()->progressBar->value(), 100.0f)
            << "the last night was lost";
        script += third.script;
        ASSERT_TRUE(t.RunUntil([] { return In("Thanks For Playing"); }, 30.0));
        ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 60.0));
        EXPECT_EQ(SaveDataManager::Instance()->saveData.SavedLevelNormal, 3);
        end = engine::Time::timeAsDouble();
    }

    engine::testing::TempDir dir;
    const auto input = dir.path() / "game.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the game opens it.
    std::ofstream(input) << script;
    // The cast drops the fraction before ten seconds are added: a recording that ended at 1800.9 s
    // gives a run of 1810 s, 9.1 s longer. The replay thus has more than nine seconds to spare
    // after the menu's return.
    const auto run = engine::testing::RunGameProcess(
        engine::testing::kEnglishSystem, "--headless --fps 31 --seed 1234 --seconds " +
                                             std::to_string(static_cast<int>(end) + 10) + " --input " + input.string() +
                                             " --verbose --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& err = run.err;

    // The road, in order.
    std::size_t at = 0;
    for (const char* scene : {"Main Menu", "Loading Screen", "Level 1", "Loading Screen", "Level 2", "Loading Screen",
                              "Level 3", "Thanks For Playing", "Main Menu"}) {
        // Each search starts just past the last hit, so the three loading screens and the two
        // menus must be separate lines in this order. The newline in the pattern makes the whole
        // rest of the line the scene's name.
        at = err.find(std::string("scene loaded: ") + scene + "\n", at);
        ASSERT_NE(at, std::string::npos) << "never reached " << scene << "\n" << err;
        ++at;
    }
    EXPECT_EQ(err.find("Exception"), std::string::npos) << err;
    EXPECT_EQ(err.find("Error:"), std::string::npos) << err;
    EXPECT_EQ(err.find("AUCH!"), std::string::npos) << "nobody caught the player";

    std::ifstream in(dir.path() / "prefs.json");
    const auto prefs = nlohmann::json::parse(in);
    // The value under "string" is itself JSON text, so it is parsed a second time here.
    const auto save = SaveDataManager::SaveData::FromJson(prefs["SaveData"]["string"].get<std::string>());
    EXPECT_EQ(save.SavedLevelNormal, 3);
    const std::string unlocked = prefs["Achievements"]["string"].get<std::string>();
    // The fragment is matched as text: the id directly before the status, without spaces, and a
    // status of 3.
    for (const char* id : {"This Begins", "Claustrophobia", "I Don't Want Pizza!"})
        EXPECT_NE(unlocked.find(std::string(R"({"id":")") + id + R"(","status":3})"), std::string::npos) << id;
}

}  // namespace
