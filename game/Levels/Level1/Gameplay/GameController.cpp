#include "Levels/Level1/Gameplay/GameController.h"

#include <exception>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/FanSystem.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"

namespace Gloamwick::Level1 {

namespace {

constexpr int kWinProgress = 100;
constexpr int kNextLevel = 2;
constexpr const char* kNextScene = "Level 2";
constexpr const char* kFallbackScene = "Main Menu";
// The last quarter second of the win sound overlaps the fade.
constexpr float kWinSoundOverlap = 0.25f;
constexpr float kWinFadeSpeed = 0.5f;
// Kept by a power-off ending: the computer stays lit while the door opens.
constexpr const char* kKeptOnPowerOff = "PC";

}  // namespace

GameController::GameController()
    : _grumbo(std::make_unique<Grumbo>()),
      _ruskel(std::make_unique<Ruskel>()),
      _vantrel(std::make_unique<Vantrel>()) {}

void GameController::RegisterOperations() {
    engine::RegisterOperation<GameController>("ShockDoor", &GameController::ShockDoor);
}

// Out of line, where the records are complete types.
GameController::~GameController() = default;

Player& GameController::player() const { return *_player; }
PC& GameController::pc() const { return *_pc; }
IGrumbo& GameController::grumbo() const { return *_grumbo; }
IRuskel& GameController::ruskel() const { return *_ruskel; }
IVantrel& GameController::vantrel() const { return *_vantrel; }
engine::AudioSource& GameController::leftHall() const { return *_leftHall; }
engine::AudioSource& GameController::rightHall() const { return *_rightHall; }

void GameController::Start() {
    _grumbo->Initialize(*this);
    _ruskel->Initialize(*this);
    _vantrel->Initialize(*this);
}

void GameController::Update() {
    if (isGameOver_) return;
    _grumbo->Tick();
    _ruskel->Tick();
    _vantrel->Tick();
    // An attack in this very frame has ended the night: that is a death, not
    // also a saved win and a trip to the next level.
    if (isGameOver_) return;
    if (_pc && _pc->pTotal() >= kWinProgress) Win();
}

void GameController::Win() {
    GameOver(false);

    if (auto save = SaveDataManager::Instance()) {
        if (save->saveData.SavedLevelNormal < kNextLevel) {
            save->saveData.SavedLevelNormal = kNextLevel;
            save->Save();
        }
    } else {
        engine::Debug::LogError("GameController: no SaveDataManager, the win is not saved");
    }

    if (auto gpgs = GPGSManager::Instance())
        gpgs->UnlockAchievement(AchievementsIDs::ThisBegins);
    else
        engine::Debug::LogError("GameController: no GPGSManager, \"This Begins\" is not unlocked");

    StartCoroutine(IEWin());
}

engine::Routine GameController::IEWin() {
    float soundLength = 0.0f;
    try {
        if (_player && _player->state() != Player::State::Center) _player->Move(Player::State::Center);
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
    if (FadeSystem* fade = engine::FindObjectOfType<FadeSystem>()) {
        fade->FadeIn(true, kWinFadeSpeed);
        fadeLength = fade->GetFadeInLength();
    } else {
        engine::Debug::LogError("GameController: no FadeSystem in the scene, leaving without a fade");
    }
    co_await engine::WaitForSeconds(fadeLength * 2.0f);

    try {
        LoadingScreen::Instance()->Play(kNextScene, false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameController: the hand-off to \"Level 2\" failed: ") + e.what());
        engine::SceneManager::LoadScene(kFallbackScene);
    }
}

void GameController::GameOver(bool byPowerOff) {
    isGameOver_ = true;

    if (KeyExit* keyExit = engine::FindObjectOfType<KeyExit>())
        keyExit->SetIsEnabled(false);
    else
        engine::Debug::LogError("GameController: no KeyExit in the scene");

    if (FanSystem* fan = engine::FindObjectOfType<FanSystem>())
        fan->ForcePowerOff();
    else
        engine::Debug::LogError("GameController: no FanSystem in the scene");

    for (const auto& object : disableOnGameOver) {
        if (!object) continue;
        if (byPowerOff && object->name() == kKeptOnPowerOff) continue;
        object->SetActive(false);
    }
}

void GameController::ShockDoor() { vantrel().ShockDoor(); }

void GameController::DevLog(const std::string& msg) const {
    auto settings = SettingsManager::Instance();
    if (settings && settings->isDevVersion()) engine::Debug::Log(msg);
}

}  // namespace Gloamwick::Level1
