#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Gloamwick::Level2 {

class GameController;
class Player;

// The vent's secret: a golden cake, offered only to a player who reaches half
// of the crawl quickly enough, and kept within reach from then on. Taking it
// records the secret and turns Quibbet gold for the rest of the level.
class GoldenQuibbet : public engine::Behaviour {
public:
    static void RegisterOperations();

    // ---- Scene values.
    // Seconds of running level time left to reach half of the crawl.
    float countDown = 120.0f;
    engine::Ref<engine::GameObject> quibbetCake;
    std::shared_ptr<const engine::AudioClip> childLaught;

    // Farther than this from the player, the cake is brought back beside him.
    static constexpr float kReach = 5.0f;
    static constexpr float kBeside = 4.0f;
    static constexpr float kLaughVolume = 0.5f;

    bool isTaked() const { return isTaked_; }

    // Bound to a tap on the cake.
    void Take();

    void Start() override;
    void Update() override;

private:
    void EasterEggCake();

    engine::Ref<GameController> game;
    engine::Ref<Player> player;
    bool isTaked_ = false;
};

}  // namespace Gloamwick::Level2
