#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Gloamwick::Level1 {

class GameController;

// The office posters: touched quickly enough, often enough, they wake Ruskel.
class RuskelPosters : public engine::Behaviour {
public:
    static void RegisterOperations();

    // The window a run of touches stays open after each touch.
    static constexpr float kTimeReset = 5.0f;
    // The touch that ends the run is the one after this many.
    static constexpr int kTouchesToAnger = 10;

    // Bound to each poster, each with its own sound.
    void TouchPoster(const std::shared_ptr<const engine::AudioClip>& sound);

    int touches() const { return touches_; }
    bool finished() const { return finished_; }

    void Start() override;
    void Update() override;

private:
    int touches_ = 0;
    bool finished_ = false;
    float timeReset_ = kTimeReset;
    engine::Ref<GameController> game;
};

}  // namespace Gloamwick::Level1
