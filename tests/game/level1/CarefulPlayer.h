#pragma once
// A scripted player for the office night, shared by the tests and the
// benchmark of a whole night.

#include <cstdio>
#include <string>

#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level1test {

using Gloamwick::Level1::GameController;
using Gloamwick::Level1::Player;

// A careful player, who answers what can be heard and seen: Ruskel's steps
// (hide still), Grumbo's laugh (face him and flash), the door's health on the
// computer (shock it), and charges the next cell the rest of the time.
class CarefulPlayer {
public:
    CarefulPlayer(engine::testing::TestEngine& t, GameController& game) : t_(t), game_(game) {}

    // Every touch as a line of the executable's input script.
    std::string script;

    // One decision, which takes a frame or two; false once the night is over.
    bool Act() {
        if (game_.isGameOver()) return false;
        Player& player = game_.player();
        if (player.isMoving() || player.isFlashing()) return Wait();
        const auto ruskel = game_.ruskel().state();
        const auto grumbo = game_.grumbo().state();
        const auto& vantrel = *game_._vantrel;
        const bool doorLow = vantrel.timeToOpenLeft() < 0.7f * vantrel.timeToOpen;
        const bool canShock = vantrel.shockButton->IsInteractable();
        const bool threat = ruskel != Gloamwick::Level1::IRuskel::State::None || game_.ruskel().isSearching() ||
                            grumbo != Gloamwick::Level1::IGrumbo::State::None || (doorLow && canShock);
        if (holding_ >= 0 && threat) return Let();
        const Player::State at = player.state();

        if (ruskel != Gloamwick::Level1::IRuskel::State::None || game_.ruskel().isSearching()) {
            if (at == Player::State::Hide) return Wait();
            return Click(at == Player::State::Center ? "To Hide" : "To Center");
        }
        if (grumbo != Gloamwick::Level1::IGrumbo::State::None) {
            const bool left = grumbo == Gloamwick::Level1::IGrumbo::State::Left;
            const Player::State side = left ? Player::State::Left : Player::State::Right;
            if (at == side) return player.canFlash() && !game_._grumbo->isFlashed() ? Click("Flashlight") : Wait();
            if (at != Player::State::Center) return Click("To Center");
            return Click(left ? "To Left" : "To Right");
        }
        if (at != Player::State::PC) return Click(at == Player::State::Center ? "To PC" : "To Center");
        if (doorLow && canShock) return Click("Shock");
        int next = 0;
        while (next < 4 && game_.pc().cells[static_cast<std::size_t>(next)]->completed()) ++next;
        if (next < 4 && holding_ != next) {
            if (holding_ >= 0) return Let();
            holding_ = next;
            Record("down", "Cell " + std::to_string(next + 1));
            engine::testing::Press(t_, "Cell " + std::to_string(next + 1));
            return true;
        }
        return Wait();
    }

private:
    bool Wait() {
        t_.Step();
        return true;
    }
    bool Click(const std::string& control) {
        Record("click", control);
        engine::testing::Click(t_, control);
        return true;
    }
    bool Let() {
        Record("up", "Cell " + std::to_string(holding_ + 1));
        engine::testing::Release(t_, "Cell " + std::to_string(holding_ + 1));
        holding_ = -1;
        return true;
    }

    // At the time the touch is fed, before the frame that samples it, as the
    // executable feeds a due line.
    void Record(const char* verb, const std::string& control) {
        char at[64];
        std::snprintf(at, sizeof at, "%.17g", engine::Time::timeAsDouble());
        script += std::string(at) + " " + verb + " " + control + "\n";
    }

    engine::testing::TestEngine& t_;
    GameController& game_;
    int holding_ = -1;
};

}  // namespace level1test
