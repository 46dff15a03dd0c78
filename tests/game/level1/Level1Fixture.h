#pragma once
// The office night as the game enters it: the start-up services from
// "Pre Load", then the real "Level 1" scene, driven on the virtual clock.

#include <gtest/gtest.h>

#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/EasterEggs/GoldenGrumbo.h"
#include "Levels/Level1/EasterEggs/RuskelPosters.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/FanSystem.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "support/LevelQueries.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level1test {

using Gloamwick::Level1::Cell;
using Gloamwick::Level1::FanSystem;
using Gloamwick::Level1::GameController;
using Gloamwick::Level1::GoldenGrumbo;
using Gloamwick::Level1::PC;
using Gloamwick::Level1::Player;
using Gloamwick::Level1::RuskelPosters;

class Level1Test : public ::testing::Test, protected gametest::LevelQueries {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    explicit Level1Test(double fps = 31.0) : t(fps) {}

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
        t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 1"); });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 1");
        tune();
        t.Step();
    }
    void Open(int savedLevel = 1) {
        Open(savedLevel, [] {});
    }
    // The night with nobody in it, for what the player and the desk do alone.
    void OpenQuiet(int savedLevel = 1) {
        Open(savedLevel, [this] {
            game()._grumbo->active = false;
            game()._ruskel->active = false;
            game()._vantrel->active = false;
        });
    }
    // Quiet, and the cells charge one step a frame.
    void OpenQuietFastCells(int savedLevel = 1) {
        Open(savedLevel, [this] {
            game()._grumbo->active = false;
            game()._ruskel->active = false;
            game()._vantrel->active = false;
            pc().chargeDelay = 0.001f;
        });
    }

    GameController& game() { return *engine::FindObjectOfType<GameController>(); }
    Player& player() { return game().player(); }
    PC& pc() { return game().pc(); }
    Cell& cell(int index) { return *pc().cells.at(static_cast<std::size_t>(index)); }
    FanSystem& fan() { return *engine::FindObjectOfType<FanSystem>(); }
    RuskelPosters& posters() { return *engine::FindObjectOfType<RuskelPosters>(); }
    GoldenGrumbo& golden() { return *engine::FindObjectOfType<GoldenGrumbo>(); }
    SaveDataManager::SaveData& progress() { return SaveDataManager::Instance()->saveData; }

    void Click(const std::string& control) { engine::testing::Click(t, control); }
    // Clicks and waits for the move's clip to end.
    void MoveBy(const std::string& control) {
        Click(control);
        ASSERT_TRUE(t.RunUntil([this] { return !player().isMoving(); }, 5.0)) << control;
    }
    void GoToPc() { MoveBy("To PC"); }

    int ErrorLines() {
        return t.log().CountType(engine::LogType::Error) + t.log().CountType(engine::LogType::Exception);
    }

    engine::testing::TestEngine t;
};

}  // namespace level1test
