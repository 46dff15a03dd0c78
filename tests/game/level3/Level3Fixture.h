#pragma once
// The last night as the game enters it: the start-up services from
// "Pre Load", then the real "Level 3" scene, driven on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level3/EasterEggs/Cupcake.h"
#include "Levels/Level3/EasterEggs/GoldenDrossa.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"
#include "support/LevelQueries.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level3test {

using Level3::Cupcake;
using Level3::Drossa;
using Level3::GameController;
using Level3::GoldenDrossa;
using Level3::Player;

struct Secrets {
    bool grumbo = false;
    bool quibbet = false;
    bool drossa = false;
};

class Level3Test : public ::testing::Test, protected gametest::LevelQueries {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    explicit Level3Test(double fps = 31.0) : t(fps) {}

    // `tune` runs once the scene is built and before anything in it has
    // started, where the scene values are still being read.
    template <class Tune>
    void Open(Secrets secrets, Tune tune) {
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        SaveDataManager::SaveData data;
        data.SavedLevelNormal = 3;
        data.easterEggs = {secrets.grumbo, secrets.quibbet, secrets.drossa};
        engine::PlayerPrefs::SetString("SaveData", data.ToJson());
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 3"); });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 3");
        tune();
        t.Step();
    }
    void Open(Secrets secrets = {}) {
        Open(secrets, [] {});
    }
    // Drossa stays hidden, for what the player and the cupcakes do alone.
    void OpenQuiet(Secrets secrets = {}) {
        Open(secrets, [this] { drossa().maxTimeSpawn = 1e9f; });
    }

    GameController& game() { return *engine::FindObjectOfType<GameController>(); }
    Player& player() { return *engine::FindObjectOfType<Player>(); }
    Drossa& drossa() { return *engine::FindObjectOfType<Drossa>(); }
    GoldenDrossa& golden() { return *engine::FindObjectOfType<GoldenDrossa>(); }
    std::vector<Cupcake*> cupcakes() { return engine::FindObjectsOfType<Cupcake>(); }
    SaveDataManager::SaveData& progress() { return SaveDataManager::Instance()->saveData; }

    // The view buttons share names between views: the shown one is meant.
    void Click(const std::string& control) {
        engine::GameObject* shown = engine::GameObject::Find(control);
        ASSERT_NE(shown, nullptr) << control << " is not shown";
        engine::testing::Click(t, shown);
    }
    // Clicks and waits for the camera's move to end.
    void MoveBy(const std::string& control) {
        Click(control);
        ASSERT_TRUE(t.RunUntil([this] { return !player().busy; }, 5.0)) << control;
    }
    void GoTo(Player::State view) {
        for (int moves = 0; player().state != view; ++moves) {
            ASSERT_LT(moves, 3) << "cannot reach " << ToString(view);
            const Player::State at = player().state;
            if (at == Player::State::Front)
                MoveBy("To Center");
            else if (at != Player::State::Center)
                MoveBy("To Center");
            else
                MoveBy(view == Player::State::Front  ? "To Front"
                       : view == Player::State::Left ? "To Left"
                                                     : "To Right");
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    // Where a point of the room shows on the canvas, through the main camera.
    static glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
    static glm::vec3 HeadOf(Drossa& d) { return d.drossa->FindChild("Drossa Head")->transform()->position(); }
    // The finger goes down on a point of the room and stays.
    void PointAt(glm::vec3 world) {
        const glm::vec2 at = OnScreen(world);
        engine::Input::FeedPointer(at.x, at.y, true);
        t.Step();
    }
    void LetGo() { engine::testing::Release(t); }

    int ErrorLines() {
        return t.log().CountType(engine::LogType::Error) + t.log().CountType(engine::LogType::Exception);
    }

    engine::testing::TestEngine t;
};

}  // namespace level3test
