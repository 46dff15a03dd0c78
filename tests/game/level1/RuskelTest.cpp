/*
 * Drives Ruskel through a running level and checks which door he takes, his hints, his search, his
 * attacks and the death screen. Tests fix chance by queueing a draw before the step that uses it,
 * move the player with clicks, run the engine until a state changes, and compare engine time
 * within a few frames. Open comes first, since the helpers read the game it boots. Parameterized
 * suites repeat one scenario over frame rates, sound modes or doors, while the last test ticks a
 * bare record with no level around it.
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
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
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

// Ruskel alone at the doors of the real "Level 1": Grumbo and Vantrel are
// kept out unless a test brings them in, the cells charge a step a frame, and
// Ruskel comes 2 s after the progress reaches 40, stays 12 s at his door with
// four hints, and searches after 4 s of the player hiding still.
class RuskelTest : public level1test::LoneCharacterTest {
protected:
    // The tests count on tune having the last word over the shared settings: the hint test sets
    // timeForAttack to 20 and then measures an attack after 20 s, not 12.
    void Open(double fps = 31.0, const std::function<void(GameController&)>& tune = {}) {
        Boot(
            fps,
            [](GameController& g) {
                g._pc->chargeDelay = 0.001f;
                g._ruskel->timeForSpawn = 2.0f;
                g._ruskel->timeForAttack = 12.0f;
                g._ruskel->hintSounds = 4;
                g._ruskel->searchDelay = 4.0f;
                g._grumbo->active = false;
                g._vantrel->active = false;
            },
            tune);
    }

    GameController::Ruskel& ruskel() { return *game->_ruskel; }

    // Returns the engine time at which he was seen at a door, the zero point for later
    // measurements. A visit that never comes is recorded as a failure after 60 s, but the caller
    // still goes on; ASSERT cannot be used here because it needs a function returning void.
    double WaitForDoor() {
        EXPECT_TRUE(t->RunUntil([&] { return ruskel().state() != IRuskel::State::None; }, 60.0));
        return Time::timeAsDouble();
    }
    void ExpectDeath(const std::string& hint) { ExpectDeathBy("Ruskel", hint, ruskel().ruskelBody.get()); }
    // Goes round the three posters, so eleven touches never put more than five on a single one.
    // Death at the eleventh therefore shows that the touches are counted together, not per poster.
    void TouchPosters(int times) {
        for (int i = 0; i < times; ++i) Click(*t, "Poster " + std::to_string(i % 3 + 1));
    }
    // Length of one frame in seconds, the unit of the tolerances: 2 * Frame() is about 0.065 s at
    // 31 fps and 0.033 s at 61 fps.
    double Frame() const { return 1.0 / t->fps(); }
};

enum class Cause { Time, Flash, Poster };

// One way to die and what it must show. The name becomes part of the test's name, and hint is a
// localization key, not the text on screen.
struct DeathCase {
    const char* name;
    Cause cause;
    const char* lookAt;  // the navigation button taken at the desk, or nullptr
    const char* hint;
    const char* animation;
};

// The jumpscare follows where the player looks, not the door he came to: the timed rows put him at
// the right door, yet looking left expects the left animation.
const DeathCase kDeaths[] = {
    {"time at the desk", Cause::Time, nullptr, "ht_ruskel_lvl1", "Ruskel Jumpscare Center"},
    {"time looking at the left door", Cause::Time, "To Left", "ht_ruskel_lvl1", "Ruskel Jumpscare Left"},
    {"flash at his door", Cause::Flash, "To Right", "ht_ruskel_flashed_lvl1", "Ruskel Jumpscare Right"},
    {"posters", Cause::Poster, nullptr, "ht_ruskel_poster_lvl1", "Ruskel Jumpscare Center"},
};

class RuskelDeathTest : public RuskelTest, public ::testing::WithParamInterface<std::tuple<double, DeathCase>> {};

TEST_P(RuskelDeathTest, EachCauseEndsOnTheScreenWithItsHint) {
    const auto& [fps, c] = GetParam();
    Open(fps);
    if (c.cause == Cause::Poster) {
        // Even before he has joined the night and while he is at no door.
        TouchPosters(10);
        // Ten touches are tolerated and one more kills, which pins the limit from both sides.
        EXPECT_FALSE(game->isGameOver());
        TouchPosters(1);
        EXPECT_TRUE(game->isGameOver());
    } else {
        Random::QueueInt(0);  // the right door
        ChargeTo(40);
        MoveTo("To Center");
        // Done before waiting for him, so the view is already chosen when he arrives and his 12 s
        // start.
        if (c.lookAt) MoveTo(c.lookAt);
        const double arrived = WaitForDoor();
        EXPECT_EQ(ruskel().state(), IRuskel::State::Right);
        // At a door he exists only as a state. The body appears with the attack, as the check
        // after both branches confirms.
        EXPECT_FALSE(ruskel().ruskelBody->activeSelf());
        if (c.cause == Cause::Flash) {
            WaitStill();
            Click(*t, "Flashlight");
            EXPECT_TRUE(game->isGameOver()) << "light on him makes him attack at once";
        } else {
            ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 20.0));
            // Arrival and attack are both noticed on whole frames, hence the allowance of two.
            EXPECT_NEAR(Time::timeAsDouble() - arrived, 12.0, 2 * Frame());
        }
    }
    EXPECT_TRUE(ruskel().ruskelBody->activeSelf());
    EXPECT_EQ(ruskel().animationDirector->playableAsset->name(), c.animation);
    ExpectDeath(c.hint);
}

// Two frame rates times four causes make eight tests; passing at both rates shows that the timings
// follow seconds and not a number of frames.
INSTANTIATE_TEST_SUITE_P(Level1, RuskelDeathTest,
                         ::testing::Combine(::testing::Values(31.0, 61.0), ::testing::ValuesIn(kDeaths)),
                         [](const auto& tested) {
                             std::string name = std::string(std::get<1>(tested.param).name) + "_" +
                                                std::to_string(static_cast<int>(std::get<0>(tested.param))) + "fps";
                             // GoogleTest does not accept spaces in parameter names, so "flash at
                             // his door" at 61 fps becomes "flash_at_his_door_61fps".
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

class RuskelHintTest : public RuskelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RuskelHintTest, HintsGrowLouderAcrossHisAttackTimeFromHisSideOfTheOffice) {
    const bool sound3D = GetParam();
    Open(31.0, [](GameController& g) {
        g._ruskel->timeForAttack = 20.0f;
        // A clip with its own name can be picked out of everything played, and its 1.5 s enter the
        // expected spacing below.
        g._ruskel->hintAudio = std::make_shared<const AudioClip>("Ruskel Steps", 1.5f);
    });
    // Set before he arrives, because the first hint sounds on arrival and must already use the
    // chosen mode.
    SettingsManager::Instance()->SetSound3D(sound3D);
    Random::QueueInt(0);
    ChargeTo(40);
    MoveTo("To Center");
    const double arrived = WaitForDoor();
    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 30.0));
    EXPECT_NEAR(Time::timeAsDouble() - arrived, 20.0, 2 * Frame());

    std::vector<AudioSource::PlayedSound> heard;
    // He stands at the right door, so 3D hints come from the right hall's source. In 2D they go
    // through the shared output, which carries other sounds too and so needs the filter by clip
    // name.
    const auto& from = sound3D ? game->_rightHall->played() : SingleSound2D::Instance()->output->played();
    for (const auto& played : from)
        if (played.clip == "Ruskel Steps") heard.push_back(played);
    // The gap of 6.5 s equals 20 s / 4 hints plus the 1.5 s clip. The fourth hint falls at 3 * 6.5
    // = 19.5 s, just inside the attack time; a fifth would come at 26 s, after his attack.
    const double at[] = {0.0, 6.5, 13.0, 19.5};
    // These agree with even steps from 0.4 to 0.8 rounded to one decimal: 0.533 becomes 0.5 and
    // 0.667 becomes 0.7.
    const float volume[] = {0.4f, 0.5f, 0.7f, 0.8f};
    // Must stop the test on a mismatch, since the loop reads four entries without checking the
    // size again.
    ASSERT_EQ(heard.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(heard[i].oneShot);
        EXPECT_NEAR(heard[i].startTime - arrived, at[i], 4 * Frame());
        EXPECT_FLOAT_EQ(heard[i].volume, volume[i]);
    }
    EXPECT_TRUE(game->_leftHall->played().empty());
    if (!sound3D) {
        EXPECT_TRUE(game->_rightHall->played().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Level1, RuskelHintTest, ::testing::Bool(),
                         [](const auto& tested) { return std::string(tested.param ? "Sound3D" : "Sound2D"); });

TEST_F(RuskelTest, HidingStillOutlastsHimWhileTheDoorAndGrumboWait) {
    Open(31.0, [](GameController& g) {
        g._vantrel->active = true;
        g._grumbo->active = true;
        // One second against Ruskel's two, so Grumbo takes his door first.
        g._grumbo->timeForSpawn = 1.0f;
        g._grumbo->timeForAttack = 20.0f;
    });
    Random::QueueInt(99);  // Grumbo's right door
    ChargeTo(40);
    // Also proves that the 99 has served Grumbo, which leaves the 0 queued next for Ruskel.
    ASSERT_EQ(game->grumbo().state(), IGrumbo::State::Right);
    Random::QueueInt(0);  // Ruskel's right door, which Grumbo holds
    MoveTo("To Center");
    WaitForDoor();
    // A draw of 0 means the right door when it is free; with Grumbo there, Ruskel takes the other
    // one.
    EXPECT_EQ(ruskel().state(), IRuskel::State::Left);

    // Leaving the hiding place before he searches starts his wait over.
    MoveTo("To Hide");
    t->RunSeconds(2.0);
    EXPECT_LT(ruskel().searchDelayLeft(), 4.0f);
    Click(*t, "To Center");
    // The countdown is restored by a tick that sees the player moving, not by the click alone.
    t->Step();
    EXPECT_FLOAT_EQ(ruskel().searchDelayLeft(), 4.0f);
    WaitStill();
    MoveTo("To Hide");
    // Timed from the second hiding: a full 4 s must pass again, so the 2 s spent hidden earlier
    // count for nothing.
    const double still = Time::timeAsDouble();
    ASSERT_TRUE(t->RunUntil([&] { return ruskel().isSearching(); }, 10.0));
    EXPECT_NEAR(Time::timeAsDouble() - still, 4.0, 2 * Frame());
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    EXPECT_TRUE(ruskel().ruskelBody->activeSelf());
    // The search animation is chosen by the door he holds, here the left.
    EXPECT_EQ(ruskel().animationDirector->playableAsset->name(), "Ruskel Search Left");
    EXPECT_EQ(ruskel().animationDirector->extrapolationMode, DirectorWrapMode::None);

    // Through the search the door does not drain and Grumbo's attack stands.
    auto& vantrel = *game->_vantrel;
    // Read once the search is under way and compared when it ends. If either countdown kept
    // running, the 6 s would show up here in full.
    const float door = vantrel.timeToOpenLeft();
    const float grumboLeft = game->_grumbo->timeAttackLeft();
    const double began = Time::timeAsDouble();
    ASSERT_TRUE(t->RunUntil([&] { return !ruskel().isSearching(); }, 10.0));
    EXPECT_NEAR(Time::timeAsDouble() - began, 6.0, 2 * Frame());
    EXPECT_FLOAT_EQ(vantrel.timeToOpenLeft(), door);
    EXPECT_FLOAT_EQ(game->_grumbo->timeAttackLeft(), grumboLeft);

    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(ruskel().state(), IRuskel::State::None);
    EXPECT_FALSE(ruskel().ruskelBody->activeSelf());
    EXPECT_TRUE(player().uiPlayer->activeSelf());
    // A survived search resets the whole visit: the spawn, attack and search countdowns are back
    // at their configured 2, 12 and 4 s.
    EXPECT_FLOAT_EQ(ruskel().GetTimeForSpawn(), 2.0f);
    EXPECT_FLOAT_EQ(ruskel().timeAttackLeft(), 12.0f);
    EXPECT_FLOAT_EQ(ruskel().searchDelayLeft(), 4.0f);
}

TEST_F(RuskelTest, HiddenWhenHisTimeRunsOutHeAttacksTheMomentThePlayerMoves) {
    // A delay of 30 s keeps any search out of the 15 s run below, while his 12 s of attack time do
    // run out in it.
    Open(31.0, [](GameController& g) { g._ruskel->searchDelay = 30.0f; });
    ChargeTo(40);
    MoveTo("To Center");
    MoveTo("To Hide");
    WaitForDoor();
    t->RunSeconds(15.0);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_LE(ruskel().timeAttackLeft(), 0.0f);
    Click(*t, "To Center");
    // The player is still on the way, so starting to move is enough to set him off; arriving is
    // not needed.
    ASSERT_TRUE(player().isMoving());
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ruskel().animationDirector->playableAsset->name(), "Ruskel Jumpscare Center");
    ExpectDeath("ht_ruskel_lvl1");
}

TEST_F(RuskelTest, AnAttackDuringHisSearchIsNotUndoneWhenTheSearchWouldHaveEnded) {
    Open();
    Random::QueueInt(0);
    ChargeTo(40);
    MoveTo("To Center");
    MoveTo("To Hide");
    WaitForDoor();
    ASSERT_TRUE(t->RunUntil([&] { return ruskel().isSearching(); }, 10.0));
    t->RunSeconds(1.0);
    // The posters' eleventh touch, as it reaches him.
    game->ruskel().PosterJumpscare();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_FALSE(ruskel().isSearching());
    EXPECT_EQ(ruskel().animationDirector->playableAsset->name(), "Ruskel Jumpscare Center");
    // Past the end of the 6 s search: he is still there, in his attack.
    t->RunSeconds(5.5);
    // The normal end of a search sets the state to None, hides the body and brings the controls
    // back. None of that may happen at 1 + 5.5 = 6.5 s, once an attack has replaced the search.
    EXPECT_EQ(ruskel().state(), IRuskel::State::Right);
    EXPECT_TRUE(ruskel().ruskelBody->activeSelf());
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    ExpectDeath("ht_ruskel_poster_lvl1");
}

TEST_F(RuskelTest, AFlashElsewhereOrAPosterWithoutHimChangesNothing) {
    // Long enough that his own timer cannot end the game while the other triggers are tried.
    Open(31.0, [](GameController& g) { g._ruskel->timeForAttack = 60.0f; });
    Random::QueueInt(0);
    ChargeTo(40);
    MoveTo("To Center");
    WaitForDoor();
    MoveTo("To Left");
    // He is at the right door, so light on the left one must not provoke him.
    Click(*t, "Flashlight");
    EXPECT_FALSE(game->isGameOver());
    ruskel().active = false;
    game->ruskel().PosterJumpscare();
    EXPECT_FALSE(game->isGameOver());
    // The reset is done by the tick, so one frame has to pass before the state is read.
    t->Step();
    EXPECT_EQ(ruskel().state(), IRuskel::State::None) << "an inactive Ruskel is held in his reset state";
    EXPECT_FLOAT_EQ(game->ruskel().GetTimeForSpawn(), 0.0f);
}

// One draw and the door it must lead to; grumboAt set to None means that Grumbo is switched off.
struct SideCase {
    int draw;
    IGrumbo::State grumboAt;
    IRuskel::State expected;
};

class RuskelSideTest : public RuskelTest, public ::testing::WithParamInterface<SideCase> {};

// Where Grumbo sits the night out his full appearance time stays one second
// ahead of Ruskel's; he must not hold Ruskel back for it.

TEST_P(RuskelSideTest, DrawPicksTheDoorOppositeToGrumbosAndNeverTheOneHeHolds) {
    const SideCase c = GetParam();
    const bool withGrumbo = c.grumboAt != IGrumbo::State::None;
    Open(31.0, [&](GameController& g) {
        g._grumbo->active = withGrumbo;
        g._grumbo->timeForSpawn = 1.0f;
        g._grumbo->timeForAttack = 100.0f;
    });
    // Grumbo's draw maps the other way round from Ruskel's: 0 sends him left and 99 right.
    if (withGrumbo) Random::QueueInt(c.grumboAt == IGrumbo::State::Left ? 0 : 99);
    ChargeTo(40);
    if (withGrumbo) {
        ASSERT_EQ(game->grumbo().state(), c.grumboAt);
    }
    // Drops anything still queued, so that c.draw is the next number handed out.
    Random::ClearQueue();
    Random::QueueInt(c.draw);
    WaitForDoor();
    EXPECT_EQ(ruskel().state(), c.expected);
}

// Without Grumbo, 50 is the last draw for the right door and 51 the first for the left. In the
// last two rows the draw alone would choose the door Grumbo holds (10 is right, 90 is left), so
// they show that his presence overrides it.
INSTANTIATE_TEST_SUITE_P(Level1, RuskelSideTest,
                         ::testing::Values(SideCase{0, IGrumbo::State::None, IRuskel::State::Right},
                                           SideCase{50, IGrumbo::State::None, IRuskel::State::Right},
                                           SideCase{51, IGrumbo::State::None, IRuskel::State::Left},
                                           SideCase{99, IGrumbo::State::None, IRuskel::State::Left},
                                           SideCase{10, IGrumbo::State::Right, IRuskel::State::Left},
                                           SideCase{90, IGrumbo::State::Left, IRuskel::State::Right}));

TEST(RuskelRecordTest, ATickBeforeInitializeOnlyReportsIt) {
    TestEngine t;
    GameController::Ruskel ruskel;
    ruskel.active = true;
    ruskel.Tick();
    // Matched literally, so the logged text and this string have to change together.
    EXPECT_EQ(t.log().Count("Ruskel no puede activarse asta ser inicializado", LogType::Error), 1);
    // Values that would divide by zero are what a scene builder must refuse.
    ruskel.timeForAttack = 0.0f;
    ruskel.hintSounds = 0;
    const auto errors = ruskel.SceneErrors();
    // Looks only for the field's name inside each message, which leaves the rest of the wording
    // free.
    auto mentions = [&](const std::string& field) {
        for (const auto& e : errors)
            if (e.find(field) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("timeForAttack"));
    EXPECT_TRUE(mentions("hintSounds"));
}

}  // namespace
