#pragma once
// The real "Level 1", entered through "Pre Load", with one character at the
// doors: each character's tests keep the other two out and tune their own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Core/Others/StaticGameOver.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level1test {

class LoneCharacterTest : public ::testing::Test {
protected:
    using GameController = Gloamwick::Level1::GameController;

    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    // `alone` keeps the others out; `tune` is the test's own change. Both run
    // once the scene is built, before anything in it has started.
    void Boot(double fps, const std::function<void(GameController&)>& alone,
              const std::function<void(GameController&)>& tune) {
        t.reset();
        t = std::make_unique<engine::testing::TestEngine>(fps);
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::Reset();
        t->engine().LoadFirstScene("Pre Load");
        t->engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 1"); });
        t->Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 1");
        game = engine::FindObjectOfType<GameController>();
        ASSERT_NE(game, nullptr);
        alone(*game);
        if (tune) tune(*game);
        t->Step();
    }

    Gloamwick::Level1::Player& player() { return *game->_player; }
    Gloamwick::Level1::PC& pc() { return *game->_pc; }
    StaticGameOver& screen() { return *StaticGameOver::Instance(); }
    void MoveTo(const char* button) {
        engine::testing::Click(*t, button);
        WaitStill();
    }
    // Charges the cells in order through their buttons until the progress reads `target`.
    void ChargeTo(int target) {
        MoveTo("To PC");
        for (int cell = 1; pc().pTotal() < target && cell <= 4; ++cell) {
            const std::string name = "Cell " + std::to_string(cell);
            engine::testing::Press(*t, name);
            t->RunUntil([&] { return pc().pTotal() >= target || pc().cells[cell - 1]->completed(); }, 30.0);
            engine::testing::Release(*t, name);
        }
        ASSERT_GE(pc().pTotal(), target);
    }
    // The game-over menu names the attacker and the hint, with its picture,
    // and the attacker's body is gone from the view.
    void ExpectDeathBy(const std::string& attacker, const std::string& hint, engine::GameObject* body) {
        ASSERT_TRUE(t->RunUntil([&] { return screen().GameOverMenu->activeSelf(); }, 20.0));
        EXPECT_EQ(screen().levelToRestart, "Level 1");
        EXPECT_EQ(screen().DiedByTXT->text(), "You were caught by " + attacker);
        EXPECT_EQ(screen().HowToTXT->text(), engine::LocalizationSettings::GetLocalizedString(hint));
        EXPECT_NE(screen().Backgound->sprite(), nullptr) << "the hint has its picture";
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->activeSelf()) << "the screen hides his body";
        EXPECT_EQ(t->log().CountType(engine::LogType::Exception), 0);
        EXPECT_EQ(t->log().CountType(engine::LogType::Error), 0);
    }
    virtual void WaitStill() {
        ASSERT_TRUE(t->RunUntil([&] { return !player().isMoving() && !player().isFlashing(); }, 5.0));
    }

    std::unique_ptr<engine::testing::TestEngine> t;
    GameController* game = nullptr;
};

}  // namespace level1test
