/*
 * Plays the level with Vantrel as the only threat and follows the door from its slow drain,
 * through shocks that repair it, to the moment it gives way and the blackout, attack and game-over
 * screen that follow. Health is kept in seconds: frames take it away, a shock adds some back, and
 * at zero the game is over. Each level test boots through Open, brings the player to the computer
 * if needed, then steps or waits and compares timers, bars and recorded sounds. The closing test
 * uses a bare record and no level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "Core/Managers/SettingsManager.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "LoneCharacterTest.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::TestEngine;
using Gloamwick::Level1::GameController;
using Gloamwick::Level1::IGrumbo;
using Gloamwick::Level1::IRuskel;
using Gloamwick::Level1::PC;
using Gloamwick::Level1::Player;

namespace {

// Vantrel alone at the door of the real "Level 1": Grumbo and Ruskel are kept
// out, and the door gives way after 6 s unless a test says otherwise (the
// scene's cool-down of 10 s and 20 s a shock stay).
class VantrelTest : public level1test::LoneCharacterTest {
protected:
    // With the default door of 6 s the game is over before the 10 s cool-down is, so a test that
    // needs a working shock has to lengthen timeToOpen through tune.
    void Open(double fps = 31.0, const std::function<void(GameController&)>& tune = {}) {
        Boot(
            fps,
            [](GameController& g) {
                g._vantrel->timeToOpen = 6.0f;
                g._grumbo->active = false;
                g._ruskel->active = false;
            },
            tune);
    }

    GameController::Vantrel& vantrel() { return *game->_vantrel; }
    // The result can be null, so a caller checks it before use.
    GameObject* Named(const std::string& name) { return engine::testing::FindAnyObject(name); }

    // Gives up after 5 s. A failed ASSERT leaves only this function; the calling test records the
    // failure and carries on.
    void WaitStill() override {
        ASSERT_TRUE(t->RunUntil([&] { return !player().isMoving(); }, 5.0));
    }
    // The 2D sounds of one clip since the level began.
    std::vector<AudioSource::PlayedSound> Heard(const std::string& clip) {
        // Builds a fresh list on each call, so a result kept by a caller does not grow; waiting
        // for a sound means calling this again every frame.
        std::vector<AudioSource::PlayedSound> out;
        for (const auto& played : SingleSound2D::Instance()->output->played())
            if (played.clip == clip) out.push_back(played);
        return out;
    }
    double Frame() const { return 1.0 / t->fps(); }
};

TEST_F(VantrelTest, TheShockButtonCoolsDownThenGivesTheDoorBackItsHealthCappedAtFull) {
    // Long enough to live through two cool-downs and the extra drain between the shocks.
    Open(31.0, [](GameController& g) { g._vantrel->timeToOpen = 50.0f; });
    MoveTo("To PC");
    auto& shock = *vantrel().shockButton;
    EXPECT_FALSE(shock.interactable);
    EXPECT_TRUE(vantrel().shockBar->gameObject()->activeSelf());
    EXPECT_TRUE(vantrel().shockBarFrame->activeInHierarchy());
    t->RunSeconds(4.0);
    // A share of 0.5 give or take 0.05 stands for 4.5 to 5.5 s of the 10 s, so the time spent
    // walking to the computer counts as well as the 4 s run here.
    EXPECT_NEAR(vantrel().shockBar->fillAmount(), 0.5f, 0.05f);
    Click(*t, "Shock");
    EXPECT_TRUE(Heard("Shock").empty()) << "a press while cooling down does nothing";

    ASSERT_TRUE(t->RunUntil([&] { return shock.interactable; }, 10.0));
    // Compared with the engine clock itself, because the cool-down runs from the start of the
    // level and not from sitting down at the computer.
    EXPECT_NEAR(Time::timeAsDouble(), 10.0, 4 * Frame());
    EXPECT_FALSE(vantrel().shockBar->gameObject()->activeSelf());
    // Its trough and label go with it: ready, no empty bar is left to read.
    EXPECT_FALSE(vantrel().shockBarFrame->activeSelf());
    EXPECT_TRUE(vantrel().doorLoopAudio->isPlaying());

    // Drained to about 36 s of 50: a 20 s shock lands on the cap.
    t->RunSeconds(4.0);
    Click(*t, "Shock");
    ASSERT_EQ(Heard("Shock").size(), 1u);
    EXPECT_FLOAT_EQ(Heard("Shock")[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(vantrel().timeToOpenLeft(), 50.0f);
    EXPECT_TRUE(vantrel().restartCamera->activeSelf());
    EXPECT_FALSE(shock.interactable);
    EXPECT_TRUE(vantrel().isHealing());

    // The bar refills a step at most each frame and lands on the new share;
    // the door holds meanwhile.
    float last = vantrel().doorHealthBar->fillAmount();
    // Going from about 36/50 = 0.72 to 1.0 in steps of at most 0.015 takes at least 19 frames. The
    // 1e-6 in the check below only absorbs float rounding.
    while (vantrel().isHealing()) {
        t->Step();
        const float fill = vantrel().doorHealthBar->fillAmount();
        EXPECT_LE(fill - last, 0.015f + 1e-6f);
        EXPECT_FLOAT_EQ(vantrel().timeToOpenLeft(), 50.0f);
        last = fill;
    }
    EXPECT_FLOAT_EQ(vantrel().doorHealthBar->fillAmount(), 1.0f);
    // The overlay goes once the shock sound (1 s) and half a second have passed.
    ASSERT_TRUE(t->RunUntil([&] { return !vantrel().restartCamera->activeSelf(); }, 3.0));
    EXPECT_TRUE(vantrel().doorLoopAudio->isPlaying());

    // A shock below the cap gives back exactly its 20 s.
    ASSERT_TRUE(t->RunUntil([&] { return shock.interactable; }, 11.0));
    // Brings the health below 30 s, so that adding 20 stays under the cap of 50 and the exact gain
    // can be seen.
    t->RunSeconds(15.0);
    const float before = vantrel().timeToOpenLeft();
    Click(*t, "Shock");
    // The frame that handles the click still drains the door by 1/31 s before the shock adds its
    // 20.
    EXPECT_NEAR(vantrel().timeToOpenLeft(), before + 20.0f - 1.0f / 31.0f, 1e-3f);
    ASSERT_TRUE(t->RunUntil([&] { return !vantrel().isHealing(); }, 5.0));
    // When healing ends the bar must stand at the door's real share, with no remainder left from
    // its stepwise refill.
    EXPECT_FLOAT_EQ(vantrel().doorHealthBar->fillAmount(), vantrel().timeToOpenLeft() / 50.0f);
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(VantrelTest, TheFeedAndTheBarFollowTheDoorsHealth) {
    Open(31.0, [](GameController& g) { g._vantrel->timeToOpen = 8.0f; });
    std::vector<std::string> clips;
    // Kept from frame to frame because the colour is decided before the frame's drain; comparing
    // it with the new fill would fail on the frames that cross a threshold.
    float previousFill = vantrel().doorHealthBar->fillAmount();
    while (!game->isGameOver()) {
        t->Step();
        const auto& feed = *vantrel().doorStatesVideo;
        // Records a clip only when it differs from the last one. The empty check must come first,
        // since back() on an empty vector is undefined.
        if (feed.clip && (clips.empty() || clips.back() != feed.clip->name())) {
            clips.push_back(feed.clip->name());
            EXPECT_TRUE(vantrel().staticCamera->activeSelf()) << "a change of clip comes behind static";
        }
        // Coloured by the fill it had before this frame's drain.
        const Color red{1.0f, 0.0f, 0.0f, 1.0f};
        const Color orange{1.0f, 165.0f / 255.0f, 0.0f, 1.0f};
        const Color green{0.0f, 160.0f / 255.0f, 0.0f, 1.0f};
        // A fill exactly on a threshold takes the worse colour. With 8 s of health the bar turns
        // orange at 4 s left and red at 2 s.
        const Color expected = previousFill <= 0.25f ? red : previousFill <= 0.5f ? orange : green;
        if (!game->isGameOver()) {
            EXPECT_EQ(vantrel().doorHealthBar->color(), expected) << "fill " << previousFill;
        }
        previousFill = vantrel().doorHealthBar->fillAmount();
        // Ends the loop if the door never gives way.
        ASSERT_LT(Time::timeAsDouble(), 20.0);
    }
    // Three entries mean that each clip came once and in this order; falling back to an earlier
    // clip would add a fourth.
    EXPECT_EQ(clips, (std::vector<std::string>{"Door Calm", "Door Strained", "Door Breaking"}));
    EXPECT_FLOAT_EQ(previousFill, 0.0f) << "the last drain empties the bar";
}

// Where the player is when the door gives way, which decides whether the opening is shown on the
// feed before the power fails.
struct DeathCase {
    const char* name;
    bool atComputer;
};

class VantrelDeathTest : public VantrelTest, public ::testing::WithParamInterface<std::tuple<double, DeathCase>> {};

TEST_P(VantrelDeathTest, TheDoorGivesWayThePowerFailsAndHeComesInTheDark) {
    const auto& [fps, c] = GetParam();
    Open(fps);
    // Fixes the wait between the blackout and his appearance. Counted from the power failure, he
    // shows up at 10 + 7 = 17 s and his 2 s timeline ends at 19 s.
    Random::QueueInt(7);
    if (c.atComputer) MoveTo("To PC");
    // Looked up now and kept, so that the later checks read these same objects after they have
    // been switched off.
    GameObject* screenPc = Named("PC");
    GameObject* controls = Named("Player UI");
    ASSERT_TRUE(screenPc && controls);

    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 10.0));
    const double opened = Time::timeAsDouble();
    EXPECT_NEAR(opened, 6.0, 4 * Frame()) << "the door opens the tick after its health runs out";
    EXPECT_FALSE(vantrel().doorLoopAudio->isPlaying());
    EXPECT_FALSE(vantrel().shockButton->interactable);
    EXPECT_TRUE(vantrel().shockBar->gameObject()->activeSelf());
    EXPECT_FALSE(controls->activeSelf());

    // Zero point for the rest of the test. At the centre the power fails as the door opens; at the
    // computer it is moved to the end of the opening clip, 4 s later.
    double powerFailed = opened;
    if (c.atComputer) {
        // The computer stays lit to show the door opening on the feed.
        EXPECT_TRUE(screenPc->activeSelf());
        const auto& feed = *vantrel().doorStatesVideo;
        EXPECT_EQ(feed.clip->name(), "Door Opening");
        EXPECT_FALSE(feed.isLooping);
        EXPECT_TRUE(Heard("Door Open").empty());
        ASSERT_TRUE(t->RunUntil([&] { return !Heard("Door Open").empty(); }, 3.0));
        EXPECT_NEAR(Time::timeAsDouble() - opened, 1.2, 2 * Frame());
        EXPECT_TRUE(screenPc->activeSelf());
        ASSERT_TRUE(t->RunUntil([&] { return !screenPc->activeSelf(); }, 5.0));
        powerFailed = Time::timeAsDouble();
        EXPECT_NEAR(powerFailed - opened, 4.0, 2 * Frame()) << "after the whole opening clip";
        // The power failure also takes the player away from the computer and back to the centre.
        EXPECT_EQ(player().state(), Player::State::Center);
    } else {
        EXPECT_FALSE(screenPc->activeSelf());
        ASSERT_EQ(Heard("Door Open").size(), 1u);
        EXPECT_FLOAT_EQ(Heard("Door Open")[0].volume, 1.0f);
    }
    EXPECT_TRUE(vantrel().errorCamera->activeSelf());
    ASSERT_EQ(Heard("Power Off").size(), 1u);
    EXPECT_FLOAT_EQ(Heard("Power Off")[0].volume, 0.5f);

    // Ten seconds of the room closing in on black at alpha 50 of 255.
    const auto& black = *player().blackScreen();
    std::uint8_t alpha = 0;
    // The small margin keeps a rounding error in the clock from adding a frame: at 31 fps the loop
    // is meant to run 310 times.
    while (Time::timeAsDouble() - powerFailed < 10.0 - 1e-6) {
        t->Step();
        const Color32 now = ToColor32(black.color());
        // Compared as 8-bit values. The alpha may pause between frames but must never fall, and
        // the colour has to stay black while it rises.
        EXPECT_GE(now.a, alpha);
        EXPECT_EQ(now.r, 0);
        alpha = now.a;
    }
    // The last step may stop a little short of the 50, so a narrow band below it is accepted, but
    // nothing above it.
    EXPECT_GE(alpha, 45);
    EXPECT_LE(alpha, 50);
    EXPECT_FALSE(vantrel().vantrelBody->activeSelf());

    // Then the drawn 7 s, and his 2 s timeline, before the screen.
    ASSERT_TRUE(t->RunUntil([&] { return vantrel().vantrelBody->activeSelf(); }, 15.0));
    EXPECT_NEAR(Time::timeAsDouble() - powerFailed, 17.0, 3 * Frame());
    EXPECT_EQ(vantrel().animationDirector->state(), PlayState::Playing);
    // A filled-in levelToRestart is the sign that the attack is over and the game-over screen has
    // taken charge.
    ASSERT_TRUE(t->RunUntil([&] { return screen().levelToRestart == "Level 1"; }, 5.0));
    EXPECT_NEAR(Time::timeAsDouble() - powerFailed, 19.0, 3 * Frame());
    ASSERT_TRUE(t->RunUntil([&] { return screen().GameOverMenu->activeSelf(); }, 20.0));
    EXPECT_EQ(screen().DiedByTXT->text(), "You were caught by Vantrel");
    EXPECT_EQ(screen().HowToTXT->text(), LocalizationSettings::GetLocalizedString("ht_vantrel_lvl1"));
    EXPECT_NE(screen().Backgound->sprite(), nullptr);
    EXPECT_FALSE(vantrel().vantrelBody->activeSelf());
    // Covers the whole run, from boot to menu.
    EXPECT_EQ(t->log().CountType(LogType::Exception), 0);
    EXPECT_EQ(t->log().CountType(LogType::Error), 0);
}

// Two frame rates times two places give four tests, named like "at_the_centre_31fps".
INSTANTIATE_TEST_SUITE_P(Level1, VantrelDeathTest,
                         ::testing::Combine(::testing::Values(31.0, 61.0),
                                            ::testing::Values(DeathCase{"at_the_centre", false},
                                                              DeathCase{"at_the_computer", true})),
                         [](const auto& tested) {
                             return std::string(std::get<1>(tested.param).name) + "_" +
                                    std::to_string(static_cast<int>(std::get<0>(tested.param))) + "fps";
                         });

TEST_F(VantrelTest, AShockJustBeforeTheDoorGivesWayDoesNotBringTheForcingBack) {
    Open(31.0, [](GameController& g) {
        // The shock comes at about 10.5 s, so this door has roughly half a second left. With
        // healthFix at 0 the shock repairs nothing and cannot postpone the end.
        g._vantrel->timeToOpen = 11.0f;
        g._vantrel->healthFix = 0.0f;
    });
    MoveTo("To PC");
    ASSERT_TRUE(t->RunUntil([&] { return vantrel().shockButton->interactable; }, 12.0));
    t->RunSeconds(0.5);
    Click(*t, "Shock");
    ASSERT_EQ(Heard("Shock").size(), 1u);
    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 5.0));
    // The shock's overlay lasts 1.5 s and the door's loop normally plays again after it. Three
    // seconds go well past that point, which falls after the door has given way, so a late restart
    // of the sound would be caught.
    t->RunSeconds(3.0);
    EXPECT_FALSE(vantrel().doorLoopAudio->isPlaying());
}

TEST_F(VantrelTest, WhileInactiveTheDoorNeverDrainsAndTheButtonStaysDark) {
    Open(31.0, [](GameController& g) { g._vantrel->active = false; });
    MoveTo("To PC");
    // Five times the door's 6 s and three times the cool-down, so either one would have finished
    // if it were still running.
    t->RunSeconds(30.0);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_FLOAT_EQ(vantrel().timeToOpenLeft(), 6.0f);
    EXPECT_FALSE(vantrel().shockButton->interactable);
    EXPECT_FALSE(vantrel().shockBar->gameObject()->activeSelf());
    EXPECT_TRUE(vantrel().staticCamera->activeSelf());
    EXPECT_FALSE(vantrel().doorLoopAudio->isPlaying());
    Click(*t, "Shock");
    EXPECT_TRUE(Heard("Shock").empty());
}

TEST_F(VantrelTest, WhileTheLevelIsBusyTheDoorAndTheCoolDownStandAndShocksAreRefused) {
    Open(31.0, [](GameController& g) { g._vantrel->timeToOpen = 50.0f; });
    MoveTo("To PC");
    t->RunSeconds(5.0);
    game->isBusy = true;
    // The readings are taken after a frame that already ran with isBusy set, so only busy frames
    // lie between them and the comparison.
    t->Step();
    const float door = vantrel().timeToOpenLeft();
    const float counted = vantrel().coldDownCounted();
    // Longer than what is left of the cool-down, which would complete here if it were not held.
    t->RunSeconds(10.0);
    EXPECT_FLOAT_EQ(vantrel().timeToOpenLeft(), door);
    EXPECT_FLOAT_EQ(vantrel().coldDownCounted(), counted);
    game->isBusy = false;
    ASSERT_TRUE(t->RunUntil([&] { return vantrel().shockButton->interactable; }, 10.0));
    game->isBusy = true;
    // Called directly and not through the button, which is ready at this point, so the refusal has
    // to come from ShockDoor itself.
    game->vantrel().ShockDoor();
    EXPECT_TRUE(Heard("Shock").empty());
    game->isBusy = false;
    // The same shock now works at once, which shows that the refused call did not use up the
    // cool-down.
    Click(*t, "Shock");
    EXPECT_EQ(Heard("Shock").size(), 1u);
}

TEST(VantrelRecordTest, ATickBeforeInitializeOnlyReportsItAndZeroTimesAreRefused) {
    TestEngine t;
    GameController::Vantrel vantrel;
    vantrel.active = true;
    vantrel.Tick();
    EXPECT_EQ(t.log().Count("Vantrel no puede activarse asta ser inicializado", LogType::Error), 1);
    vantrel.ShockDoor();  // no controller: refused, not a crash
    // No time or clip was set on this record, so the errors asked for below come from its default
    // values.
    const auto errors = vantrel.SceneErrors();
    auto mentions = [&](const std::string& field) {
        for (const auto& e : errors)
            if (e.find(field) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("timeToOpen"));
    EXPECT_TRUE(mentions("coldDownShock"));
    EXPECT_TRUE(mentions("doorStatesVideoClips"));
}

}  // namespace
