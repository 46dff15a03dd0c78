#include "Levels/Level1/Gameplay/GameController.h"

#include <exception>

#include "Core/Managers/SettingsManager.h"
#include "Core/Others/LevelEnd.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/FanSystem.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"

namespace Gloamwick::Level1 {

namespace {

// Begins every line the controller logs: the three levels' controllers share a name.
constexpr const char* kSource = "Level1.GameController";
constexpr int kWinProgress = 100;
constexpr int kNextLevel = 2;
constexpr const char* kNextScene = "Level 2";
// Kept by a power-off ending: the computer stays lit while the door opens.
constexpr const char* kKeptOnPowerOff = "PC";

}  // namespace

GameController::GameController()
    : _grumbo(std::make_unique<Grumbo>()), _ruskel(std::make_unique<Ruskel>()), _vantrel(std::make_unique<Vantrel>()) {}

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
    LevelEnd::SaveReached(kSource, kNextLevel);
    LevelEnd::Unlock(kSource, AchievementsIDs::ThisBegins);
    StartCoroutine(IEWin());
}

engine::Routine GameController::IEWin() {
    // The player turns back to the desk first; he refuses while a move or a
    // flash plays, and the win goes on either way.
    try {
        if (_player && _player->state() != Player::State::Center) _player->Move(Player::State::Center);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(kSource) + ": the win sequence went on after: " + e.what());
    }
    return LevelEnd::Win(kSource, winSound, [] { LevelEnd::LoadNext(kSource, kNextScene); });
}

void GameController::GameOver(bool byPowerOff) {
    isGameOver_ = true;
    LevelEnd::LockExit(kSource);

    if (FanSystem* fan = engine::FindObjectOfType<FanSystem>())
        fan->ForcePowerOff();
    else
        engine::Debug::LogError(std::string(kSource) + ": no FanSystem in the scene");

    if (byPowerOff)
        LevelEnd::Hide(disableOnGameOver,
                       [](const engine::GameObject& object) { return object.name() == kKeptOnPowerOff; });
    else
        LevelEnd::Hide(disableOnGameOver);
}

void GameController::ShockDoor() { vantrel().ShockDoor(); }

void GameController::DevLog(const std::string& msg) const {
    auto settings = SettingsManager::Instance();
    if (settings && settings->isDevVersion()) engine::Debug::Log(msg);
}

}  // namespace Gloamwick::Level1
