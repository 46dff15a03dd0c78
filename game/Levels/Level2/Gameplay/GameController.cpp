#include "Levels/Level2/Gameplay/GameController.h"

#include <exception>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace Gloamwick::Level2 {

namespace {

constexpr int kNextLevel = 3;
constexpr const char* kNextScene = "Level 3";
constexpr const char* kFallbackScene = "Main Menu";
// The last quarter second of the win sound overlaps the fade.
constexpr float kWinSoundOverlap = 0.25f;
constexpr float kWinFadeSpeed = 0.5f;

}  // namespace

GameController::GameController() = default;

void GameController::Start() {
    player_ = engine::FindObjectOfType<Player>();
    if (!player_) engine::Debug::LogError("GameController: no Player in the scene");
    quibbet.Initialize(*this);
    phantomQuibbet.Initialize(*this);
}

void GameController::Update() {
    if (isGameOver_ || isBusy) return;
    VentMoveSystem();
    UpdateEnemies();
    // An attack in this very frame has ended the crawl: that is a death, not
    // also a saved level 3 and a trip there.
    if (isGameOver_) return;
    if (timeTraveled_ >= _timeToTravel) Win();
}

void GameController::VentMoveSystem() {
    if (!ventsGroup) return;
    engine::Transform* vents = ventsGroup->transform();
    if (vents->localPosition().x <= kVentStretch) vents->SetLocalPosition(ventPos);
    if (player_ && player_->isMoving()) {
        const float dt = engine::Time::deltaTime();
        vents->SetLocalPosition(vents->localPosition() + glm::vec3(-1.0f, 0.0f, 0.0f) * dt * ventSpeed);
        timeTraveled_ += dt;
    }
}

void GameController::UpdateEnemies() {
    quibbet.Tick();
    phantomQuibbet.Tick();
}

void GameController::Flash(Player::State state) {
    if (isGameOver_ || isBusy) return;
    switch (state) {
        case Player::State::Back: quibbet.Flash(); break;
        case Player::State::Forward: phantomQuibbet.Flash(); break;
    }
}

void GameController::ChangeSkin(Quibbet::Skin skin) { quibbet.ChangeSkin(skin); }

void GameController::GameOver() {
    if (isGameOver_) return;
    isGameOver_ = true;
    // Nobody ticks him from now on, so nothing else would ever stop it.
    quibbet.StopVentLoop();
    for (const auto& object : disableOnGameOver)
        if (object) object->SetActive(false);
    if (KeyExit* keyExit = engine::FindObjectOfType<KeyExit>())
        keyExit->SetIsEnabled(false);
    else
        engine::Debug::LogError("GameController: no KeyExit in the scene");
}

void GameController::Win() {
    GameOver();

    try {
        if (auto save = SaveDataManager::Instance()) {
            if (save->saveData.SavedLevelNormal < kNextLevel) {
                save->saveData.SavedLevelNormal = kNextLevel;
                save->Save();
            }
        } else {
            engine::Debug::LogError("GameController: no SaveDataManager, the win is not saved");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: the win could not be saved: ") + e.what());
    }

    try {
        if (auto gpgs = GPGSManager::Instance())
            gpgs->UnlockAchievement(AchievementsIDs::Claustrophobia);
        else
            engine::Debug::LogError("GameController: no GPGSManager, \"Claustrophobia\" is not unlocked");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: \"Claustrophobia\" could not be unlocked: ") + e.what());
    }

    StartCoroutine(WinAnim());
}

engine::Routine GameController::WinAnim() {
    float soundLength = 0.0f;
    try {
        if (auto sound = SingleSound2D::Instance())
            sound->Play(winSound);
        else
            engine::Debug::LogError("GameController: no SingleSound2D for the win sound");
        if (winSound) soundLength = winSound->length();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: the win sequence went on after: ") + e.what());
    }
    co_await engine::WaitForSeconds(soundLength - kWinSoundOverlap);

    float fadeLength = 0.0f;
    try {
        if (FadeSystem* fade = engine::FindObjectOfType<FadeSystem>()) {
            fade->FadeIn(true, kWinFadeSpeed);
            fadeLength = fade->GetFadeInLength();
        } else {
            engine::Debug::LogError("GameController: no FadeSystem in the scene, leaving without a fade");
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: the win fade failed: ") + e.what());
    }
    co_await engine::WaitForSeconds(fadeLength * 2.0f);

    try {
        auto loading = LoadingScreen::Instance();
        if (!loading) throw std::runtime_error("no LoadingScreen");
        loading->Play(kNextScene, false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: the hand-off to \"Level 3\" failed: ") + e.what());
        engine::SceneManager::LoadScene(kFallbackScene);
    }
}

std::vector<std::string> GameController::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string("GameController: ") + what);
    };
    need(_timeToTravel > 0.0f, "_timeToTravel must be above 0, or the crawl never ends");
    need(static_cast<bool>(ventsGroup), "ventsGroup is not set");
    need(winSound != nullptr, "winSound is not set");
    for (const auto& object : disableOnGameOver) need(static_cast<bool>(object), "an empty entry in disableOnGameOver");
    for (auto& e : quibbet.SceneErrors()) errors.push_back(std::move(e));
    for (auto& e : phantomQuibbet.SceneErrors()) errors.push_back(std::move(e));
    return errors;
}

}  // namespace Gloamwick::Level2
