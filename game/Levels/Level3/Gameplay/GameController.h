#pragma once

#include <memory>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Level3 {

// Ends the last night: a game over when Drossa reaches the player, or the
// win when the door has been pushed shut, which then picks the game's ending.
// It has no per-frame work of its own: the player and Drossa read `gameOver`.
class GameController : public engine::Behaviour {
public:
    // Hidden when the level ends, in this order. Never this controller's
    // object nor Drossa's: their routines run on after the end.
    std::vector<engine::Ref<engine::GameObject>> disableOnGameOver;
    // Its length, less a quarter second, is the wait before the fade.
    std::shared_ptr<const engine::AudioClip> winSound;
    // Set once the level has ended and never cleared.
    bool gameOver = false;

    void GameOver();
    void Win();
    bool GetGameOver() const { return gameOver; }

    // The scenes the win can end in.
    static constexpr const char* kFinalTrailer = "Final Trailer";
    static constexpr const char* kThanksForPlaying = "Thanks For Playing";
    static constexpr const char* kMainMenu = "Main Menu";

private:
    engine::Routine IEWin();
};

}  // namespace Level3
