#include "Levels/Level3/Gameplay/GameController.h"

#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace Level3 {

namespace {

// The last quarter second of the win sound overlaps the fade.
constexpr float kWinSoundOverlap = 0.25f;
constexpr float kWinFadeSpeed = 0.5f;

}  // namespace

void GameController::GameOver() {
    if (gameOver) return;
    gameOver = true;

    for (const auto& object : disableOnGameOver)
        if (object) object->SetActive(false);

    if (KeyExit* keyExit = engine::FindObjectOfType<KeyExit>())
        keyExit->SetIsEnabled(false);
    else
        engine::Debug::LogError("Level3.GameController: no KeyExit in the scene");
}

void GameController::Win() {
    GameOver();

    if (auto gpgs = GPGSManager::Instance())
        gpgs->UnlockAchievement(AchievementsIDs::IDontWantPizza);
    else
        engine::Debug::LogError("Level3.GameController: no GPGSManager, \"I Don't Want Pizza!\" is not unlocked");

    StartCoroutine(IEWin());
}

engine::Routine GameController::IEWin() {
    if (auto sound = SingleSound2D::Instance())
        sound->Play(winSound, 1.0f);
    else
        engine::Debug::LogError("Level3.GameController: no SingleSound2D for the win sound");
    const float soundLength = winSound ? winSound->length() : 0.0f;
    co_await engine::WaitForSeconds(soundLength - kWinSoundOverlap);

    float fadeLength = 0.0f;
    if (FadeSystem* fade = engine::FindObjectOfType<FadeSystem>()) {
        fade->FadeIn(true, kWinFadeSpeed);
        fadeLength = fade->GetFadeInLength();
    } else {
        engine::Debug::LogError("Level3.GameController: no FadeSystem in the scene, leaving without a fade");
    }
    co_await engine::WaitForSeconds(fadeLength * 2.0f);

    // The three secrets of the game decide the ending; they are stored where
    // they are found, so there is nothing to save here.
    auto save = SaveDataManager::Instance();
    if (!save) {
        engine::Debug::LogError("Level3.GameController: no SaveDataManager to read the secrets from, back to the main menu");
        engine::SceneManager::LoadScene(kMainMenu);
        co_return;
    }
    const auto& eggs = save->saveData.easterEggs;
    engine::SceneManager::LoadScene(eggs.Grumbo && eggs.Quibbet && eggs.Drossa ? kFinalTrailer : kThanksForPlaying);
}

}  // namespace Level3
