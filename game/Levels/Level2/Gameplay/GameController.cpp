/*
 * Drives the level frame by frame: it scrolls the vent, ticks both enemies, then tests for a win.
 * Start must run first, since it hands each enemy the controller it acts through. Wins and attacks
 * both go through GameOver, whose flag stops Update and Flash, so the level ends one time only.
 */
#include "Levels/Level2/Gameplay/GameController.h"

#include <string>

#include "Core/Others/LevelEnd.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"

namespace Gloamwick::Level2 {

namespace {

// Begins every line the controller logs: the three levels' controllers share a name.
constexpr const char* kSource = "Level2.GameController";
constexpr int kNextLevel = 3;
constexpr const char* kNextScene = "Level 3";

}  // namespace

GameController::GameController() = default;

void GameController::Start() {
    player_ = engine::FindObjectOfType<Player>();
    if (!player_) engine::Debug::LogError(std::string(kSource) + ": no Player in the scene");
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
    // Without a vent object the crawl time below does not grow either.
    if (!ventsGroup) return;
    engine::Transform* vents = ventsGroup->transform();
    // The snap back comes before the move, on the frame after x reaches -30.26. At 0.85 units a
    // second one stretch lasts about 35.6 seconds of crawling.
    if (vents->localPosition().x <= kVentStretch) vents->SetLocalPosition(ventPos);
    if (player_ && player_->isMoving()) {
        const float dt = engine::Time::deltaTime();
        vents->SetLocalPosition(vents->localPosition() + glm::vec3(-1.0f, 0.0f, 0.0f) * dt * ventSpeed);
        // Only crawling time counts, so standing still to flash or look back puts off the win.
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
    LevelEnd::Hide(disableOnGameOver);
    LevelEnd::LockExit(kSource);
}

void GameController::Win() {
    // Raises the flag first, so Update can't come back to Win on the next frame and save or unlock
    // twice.
    GameOver();
    LevelEnd::SaveReached(kSource, kNextLevel);
    LevelEnd::Unlock(kSource, AchievementsIDs::Claustrophobia);
    StartCoroutine(WinAnim());
}

engine::Routine GameController::WinAnim() {
    // Not a coroutine itself: it passes on the routine that LevelEnd returns. The callback
    // captures nothing, so it does not need this controller to be alive.
    return LevelEnd::Win(kSource, winSound, [] { LevelEnd::LoadNext(kSource, kNextScene); });
}

std::vector<std::string> GameController::SceneErrors() const {
    std::vector<std::string> errors;
    auto need = [&errors](bool ok, const char* what) {
        if (!ok) errors.push_back(std::string(kSource) + ": " + what);
    };
    need(_timeToTravel > 0.0f, "_timeToTravel must be above 0, or the crawl never ends");
    need(static_cast<bool>(ventsGroup), "ventsGroup is not set");
    need(winSound != nullptr, "winSound is not set");
    for (const auto& object : disableOnGameOver) need(static_cast<bool>(object), "an empty entry in disableOnGameOver");
    // The enemies' messages join the controller's own, so one call reports on all three.
    for (auto& e : quibbet.SceneErrors()) errors.push_back(std::move(e));
    for (auto& e : phantomQuibbet.SceneErrors()) errors.push_back(std::move(e));
    return errors;
}

}  // namespace Gloamwick::Level2
