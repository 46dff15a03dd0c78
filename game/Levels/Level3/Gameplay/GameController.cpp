#include "Levels/Level3/Gameplay/GameController.h"

#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/LevelEnd.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace Level3 {

namespace {

// Begins every line the controller logs: the three levels' controllers share a name.
constexpr const char* kSource = "Level3.GameController";

}  // namespace

void GameController::GameOver() {
    if (gameOver) return;
    gameOver = true;
    LevelEnd::Hide(disableOnGameOver);
    LevelEnd::LockExit(kSource);
}

void GameController::Win() {
    GameOver();
    LevelEnd::Unlock(kSource, AchievementsIDs::IDontWantPizza);
    StartCoroutine(IEWin());
}

engine::Routine GameController::IEWin() {
    // The three secrets of the game decide the ending; they are stored where
    // they are found, so there is nothing to save here.
    return LevelEnd::Win(kSource, winSound, [] {
        auto save = SaveDataManager::Instance();
        if (!save) {
            engine::Debug::LogError(std::string(kSource) +
                                    ": no SaveDataManager to read the secrets from, back to the main menu");
            engine::SceneManager::LoadScene(kMainMenu);
            return;
        }
        const auto& eggs = save->saveData.easterEggs;
        engine::SceneManager::LoadScene(eggs.Grumbo && eggs.Quibbet && eggs.Drossa ? kFinalTrailer : kThanksForPlaying);
    });
}

}  // namespace Level3
