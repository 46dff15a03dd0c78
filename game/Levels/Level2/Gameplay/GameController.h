#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Levels/Level2/Enemies/PhantomQuibbet.h"
#include "Levels/Level2/Enemies/Quibbet.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Gloamwick::Level2 {

// Runs the vent crawl: scrolls the vent while the player crawls, adds up the
// crawl time, ticks both characters, routes the flash to the one the player
// faces, and ends the level once, by a win or by an attack.
class GameController : public engine::Behaviour {
public:
    GameController();

    bool isGameOver() const { return isGameOver_; }
    float timeToTravel() const { return _timeToTravel; }
    float timeTraveled() const { return timeTraveled_; }
    Player* player() const { return player_.get(); }

    // ---- Scene values.
    float _timeToTravel = 150.0f;
    Quibbet quibbet;
    PhantomQuibbet phantomQuibbet;
    engine::Ref<engine::GameObject> ventsGroup;
    std::shared_ptr<const engine::AudioClip> winSound;
    std::vector<engine::Ref<engine::GameObject>> disableOnGameOver;
    // Nothing in the level sets it; while true the whole level holds still.
    bool isBusy = false;

    // Where the vent model jumps back to once a whole stretch has scrolled by.
    static constexpr glm::vec3 ventPos{0.0f, 0.0f, 0.0f};
    static constexpr float ventSpeed = 0.85f;
    // The length of one stretch of vent, which must repeat without a seam.
    static constexpr float kVentStretch = -30.26f;

    void Start() override;
    void Update() override;

    void GameOver();
    void Flash(Player::State state);
    void ChangeSkin(Quibbet::Skin skin);

    // What a scene builder must refuse; empty when the controller is complete.
    std::vector<std::string> SceneErrors() const;

private:
    void VentMoveSystem();
    void UpdateEnemies();
    void Win();
    engine::Routine WinAnim();

    bool isGameOver_ = false;
    float timeTraveled_ = 0.0f;
    engine::Ref<Player> player_;
};

}  // namespace Gloamwick::Level2
