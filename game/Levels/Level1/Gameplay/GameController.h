#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Levels/Level1/Gameplay/IGrumbo.h"
#include "Levels/Level1/Gameplay/IRuskel.h"
#include "Levels/Level1/Gameplay/IVantrel.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Gloamwick::Level1 {

class Player;
class PC;

// Runs the office night: the three characters' ticks in a fixed order, the
// win at 100 per cent, and the end of the level.
class GameController : public engine::Behaviour {
public:
    // The characters are plain records owned by the controller; each is
    // defined in its own file under Level1/Enemys.
    class Grumbo;
    class Ruskel;
    class Vantrel;

    GameController();
    static void RegisterOperations();
    ~GameController() override;

    bool isGameOver() const { return isGameOver_; }
    // Set and cleared only by the golden cut-scene.
    bool isBusy = false;

    engine::Ref<Player> _player;
    engine::Ref<PC> _pc;
    std::unique_ptr<Grumbo> _grumbo;
    std::unique_ptr<Ruskel> _ruskel;
    std::unique_ptr<Vantrel> _vantrel;
    std::vector<engine::Ref<engine::GameObject>> disableOnGameOver;
    engine::Ref<engine::AudioSource> _leftHall;
    engine::Ref<engine::AudioSource> _rightHall;
    std::shared_ptr<const engine::AudioClip> winSound;

    Player& player() const;
    PC& pc() const;
    IGrumbo& grumbo() const;
    IRuskel& ruskel() const;
    IVantrel& vantrel() const;
    engine::AudioSource& leftHall() const;
    engine::AudioSource& rightHall() const;

    void Start() override;
    void Update() override;

    void GameOver(bool byPowerOff);
    void ShockDoor();
    void DevLog(const std::string& msg) const;

private:
    void Win();
    engine::Routine IEWin();

    bool isGameOver_ = false;
};

}  // namespace Gloamwick::Level1
