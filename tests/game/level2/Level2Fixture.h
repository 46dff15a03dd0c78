#pragma once
// The vent crawl as the game enters it: the start-up services from
// "Pre Load", then the real "Level 2" scene, driven on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level2/EasterEggs/GoldenQuibbet.h"
#include "Levels/Level2/Enemies/PhantomQuibbet.h"
#include "Levels/Level2/Enemies/Quibbet.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "support/LevelQueries.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level2test {

using Gloamwick::Level2::GameController;
using Gloamwick::Level2::GoldenQuibbet;
using Gloamwick::Level2::PhantomQuibbet;
using Gloamwick::Level2::Player;
using Gloamwick::Level2::Quibbet;

// The control of that name a finger can reach now: "Turn" and "Flash" exist
// once for each facing, and only the shown one answers.
inline engine::GameObject* Control(const std::string& name) {
    for (engine::GameObject* g : engine::SceneObjects())
        if (g->IsAlive() && g->name() == name && g->activeInHierarchy()) return g;
    return engine::testing::FindAnyObject(name);
}

class Level2Test : public ::testing::Test, protected gametest::LevelQueries {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    explicit Level2Test(double fps = 31.0) : t(fps) {}

    // `tune` runs once the scene is built and before anything in it has
    // started, where the scene values are still being read.
    template <class Tune>
    void Open(int savedLevel, Tune tune) {
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        SaveDataManager::SaveData data;
        data.SavedLevelNormal = savedLevel;
        engine::PlayerPrefs::SetString("SaveData", data.ToJson());
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 2"); });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 2");
        tune();
        t.Step();
    }
    void Open(int savedLevel = 2) {
        Open(savedLevel, [] {});
    }
    // The vent with nobody in it, for what the player and the level do alone.
    template <class Tune>
    void OpenQuiet(int savedLevel, Tune tune) {
        Open(savedLevel, [this, &tune] {
            game().quibbet.active = false;
            game().phantomQuibbet.active = false;
            tune();
        });
    }
    void OpenQuiet(int savedLevel = 2) {
        OpenQuiet(savedLevel, [] {});
    }
    // Only one of the two in the vent, coming at once.
    void OpenWithQuibbetOnly(float timeAttack) {
        Open(2, [this, timeAttack] {
            game().phantomQuibbet.active = false;
            game().quibbet.timeSpawn = 1.0f;
            game().quibbet.timeAttack = timeAttack;
        });
    }
    void OpenWithPhantomOnly(float distanceAttack) {
        Open(2, [this, distanceAttack] {
            game().quibbet.active = false;
            game().phantomQuibbet.timeSpawn = 1.0f;
            game().phantomQuibbet.distanceAttack = distanceAttack;
        });
    }

    GameController& game() { return *engine::FindObjectOfType<GameController>(); }
    Player& player() { return *game().player(); }
    Quibbet& quibbet() { return game().quibbet; }
    PhantomQuibbet& phantom() { return game().phantomQuibbet; }
    GoldenQuibbet& golden() { return *engine::FindObjectOfType<GoldenQuibbet>(); }
    SaveDataManager::SaveData& progress() { return SaveDataManager::Instance()->saveData; }

    void Click(const std::string& control) { engine::testing::Click(t, Control(control)); }
    void Press(const std::string& control) { engine::testing::Press(t, Control(control)); }
    void Release(const std::string& control) { engine::testing::Release(t, Control(control)); }
    // Turns and waits until the turn has played and the controls are back.
    void TurnAround() {
        Click("Turn");
        ASSERT_TRUE(t.RunUntil([this] { return player().uiPlayer->activeSelf(); }, 5.0));
    }

    int Saves() { return t.log().Count("Datos guardados", engine::LogType::Log); }
    int ErrorLines() {
        return t.log().CountType(engine::LogType::Error) + t.log().CountType(engine::LogType::Exception);
    }
    StaticGameOver& screen() { return *StaticGameOver::Instance(); }
    // The game-over screen comes up with this cause and hint, the picture of
    // that hint behind them, and the exit control off.
    void ExpectGameOverBy(const std::string& attacker, const std::string& hint) {
        ASSERT_TRUE(t.RunUntil([&] { return screen().GameOverMenu->activeSelf(); }, 20.0));
        EXPECT_EQ(screen().levelToRestart, "Level 2");
        EXPECT_EQ(screen().DiedByTXT->text(), "You were caught by " + attacker);
        EXPECT_EQ(screen().HowToTXT->text(), engine::LocalizationSettings::GetLocalizedString(hint));
        ASSERT_TRUE(screen().Backgound->sprite());
        EXPECT_FALSE(engine::FindObjectOfType<KeyExit>()->isEnabled);
        EXPECT_FALSE(player().uiPlayer->activeSelf());
    }

    engine::testing::TestEngine t;
};

}  // namespace level2test
