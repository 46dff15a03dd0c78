#pragma once
// A scripted player for the vent crawl, shared by the tests, the benchmark of
// a whole crawl and the executable's input script.

#include <cstdio>
#include <string>

#include "Level2Fixture.h"
#include "Levels/Level2/EasterEggs/GoldenQuibbet.h"
#include "Levels/Level2/Enemies/PhantomQuibbet.h"
#include "Levels/Level2/Enemies/Quibbet.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level2test {

// A careful player, who answers what can be heard: Quibbet's sound in the
// vent behind (stop, turn, flash him, turn back) and the phantom's first hint
// ahead (stop, flash it once the battery is full), and crawls the rest of the
// time. With `takeCake` he also taps the cake when it shows.
class CarefulCrawler {
public:
    CarefulCrawler(engine::testing::TestEngine& t, Gloamwick::Level2::GameController& game, bool takeCake = false)
        : t_(t), game_(game), takeCake_(takeCake) {}

    // Every touch as a line of the executable's input script.
    std::string script;

    // One decision, which takes a frame or two; false once the level is over.
    bool Act() {
        using Gloamwick::Level2::PhantomQuibbet;
        using Gloamwick::Level2::Player;
        using Gloamwick::Level2::Quibbet;
        if (game_.isGameOver()) return false;
        Player& player = *game_.player();
        // Turning (the controls are away) or flashing: nothing to do but wait.
        if (player.isFlashing() || !player.uiPlayer->activeSelf()) return Wait();

        const Quibbet& quibbet = game_.quibbet;
        const PhantomQuibbet& phantom = game_.phantomQuibbet;
        const bool quibbetComing = quibbet.currentState() == Quibbet::State::Walking && !quibbet.isFlashed();
        const bool phantomAhead = phantom.currentState() == PhantomQuibbet::State::Show && !phantom.isFlashed() &&
                                  phantom.distanceAttackLeft() < phantom.distanceAttack;
        const bool charged = player.flashCharge() >= player.flashDelay;
        engine::GameObject* cake = engine::testing::FindAnyObject("Cake");
        const bool cakeOffered = takeCake_ && cake && cake->activeInHierarchy();

        if (crawling_ && (quibbetComing || phantomAhead || cakeOffered)) return Let();
        if (player.state() == Player::State::Back) {
            if (quibbetComing) return charged ? Click("Flash") : Wait();
            return Click("Turn");
        }
        if (quibbetComing) return Click("Turn");
        if (phantomAhead) return charged ? Click("Flash") : Wait();
        if (cakeOffered) return Click("Cake");
        if (!crawling_) {
            crawling_ = true;
            Record("down", "Crawl");
            engine::testing::Press(t_, Control("Crawl"));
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
        engine::testing::Click(t_, Control(control));
        return true;
    }
    bool Let() {
        crawling_ = false;
        Record("up", "Crawl");
        engine::testing::Release(t_, Control("Crawl"));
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
    Gloamwick::Level2::GameController& game_;
    bool takeCake_;
    bool crawling_ = false;
};

}  // namespace level2test
