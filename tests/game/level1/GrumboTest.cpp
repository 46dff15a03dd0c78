/*
 * Plays the real level on a stepped clock with Grumbo in it and checks when he comes, which door
 * he takes, what a flash does to him and which death screen follows. Open shortens the timers
 * before the scene starts, ChargeTo raises the progress to the level that lets him in, and
 * WaitForDoor steps frames until his state leaves None. Door draws that matter are queued shortly
 * before the wait that spends them, so the side is known in advance. Durations are measured from
 * his arrival or from a resume, with two frames of tolerance. The last test ticks a bare record
 * with no scene at all.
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

// Grumbo alone at the doors of the real "Level 1": Ruskel and Vantrel are
// kept out unless a test brings them in, the cells charge a step a frame so a
// test reaches the progress it needs quickly, and Grumbo comes 3 s after the
// progress reaches 20 and stays 7 s at a door.
class GrumboTest : public level1test::LoneCharacterTest {
protected:
    // The quiet setup runs before tune, so a test can override it, for instance by switching
    // Ruskel back on or giving a longer spawn time. Boot skips an empty tune. Each call builds a
    // new engine, so a test may open the level more than once.
    void Open(double fps = 31.0, const std::function<void(GameController&)>& tune = {}) {
        Boot(
            fps,
            [](GameController& g) {
                g._pc->chargeDelay = 0.001f;
                // Only the spawn time is set here. The 7 s he stays at a door is not, so the tests
                // that expect 7 also depend on the value the level gives him.
                g._grumbo->timeForSpawn = 3.0f;
                g._ruskel->active = false;
                g._vantrel->active = false;
            },
            tune);
    }

    // Looked up through game on every call, because Boot replaces that pointer; do not keep the
    // reference across a second Open.
    GameController::Grumbo& grumbo() { return *game->_grumbo; }

    // The time at which he reached a door.
    double WaitForDoor() {
        // A fatal ASSERT needs a function that returns void, so this is an EXPECT: if he has not
        // come after 60 s the failure is recorded and the test goes on with the current time.
        EXPECT_TRUE(t->RunUntil([&] { return grumbo().state() != IGrumbo::State::None; }, 60.0));
        return Time::timeAsDouble();
    }
    void ExpectDeath(const std::string& hint) { ExpectDeathBy("Grumbo", hint, grumbo().grumboBody.get()); }
    // Every laugh heard so far, from both halls and the 2D player.
    int Laughs(const std::string& prefix) {
        // rfind with position 0 can match only at the start of the clip name, so this is a prefix
        // test and whatever follows the prefix is ignored. Each match adds 1.
        int n = 0;
        for (AudioSource* source :
             {game->_leftHall.get(), game->_rightHall.get(), SingleSound2D::Instance()->output.get()})
            for (const auto& played : source->played()) n += played.clip.rfind(prefix, 0) == 0;
        return n;
    }
    // About 0.032 s at 31 fps and 0.016 s at 61 fps, so a tolerance written as two frames tightens
    // with the frame rate.
    double Frame() const { return 1.0 / t->fps(); }
};

struct DeathCase {
    // Becomes part of the test name, so it must differ between rows and use only letters, digits
    // and spaces.
    const char* name;
    const char* waitAt;  // the navigation button the player takes first, or nullptr to stay at the desk
    const char* hint;
    const char* animation;
};

// The first two rows expect the same hint and animation, as the way the player faces makes no
// difference; hiding changes both.
const DeathCase kDeaths[] = {
    {"standing", nullptr, "ht_grumbo_lvl1", "Grumbo Jumpscare"},
    {"looking at the other door", "To Right", "ht_grumbo_lvl1", "Grumbo Jumpscare"},
    {"hiding", "To Hide", "ht_grumbo_hide_lvl1", "Grumbo Jumpscare Desk"},
};

class GrumboDeathTest : public GrumboTest, public ::testing::WithParamInterface<std::tuple<double, DeathCase>> {};

TEST_P(GrumboDeathTest, AttacksWhenHisTimeAtTheDoorRunsOutWhereverThePlayerIs) {
    const auto& [fps, c] = GetParam();
    Open(fps);
    ChargeTo(20);
    // ChargeTo leaves the player at the PC, so he goes back to the centre before taking another
    // position.
    MoveTo("To Center");
    if (c.waitAt) MoveTo(c.waitAt);
    Random::QueueInt(10);  // the left door
    const double arrived = WaitForDoor();
    EXPECT_EQ(grumbo().state(), IGrumbo::State::Left);
    EXPECT_FALSE(grumbo().grumboBody->activeSelf()) << "only his laugh tells where he is";
    // The body is already posed at the door while hidden, so its place can be checked before the
    // attack shows it.
    EXPECT_EQ(grumbo().bodyLocalPosition(), glm::vec3(-14.563f, 0.1f, -5.0f));
    EXPECT_FLOAT_EQ(grumbo().bodyLocalYaw(), 180.0f);
    // 3D sound is on by default: the laugh comes from the left hall.
    ASSERT_EQ(game->_leftHall->played().size(), 1u);
    EXPECT_EQ(game->_leftHall->played()[0].clip.rfind("Grumbo Laugh", 0), 0u);
    EXPECT_FLOAT_EQ(game->_leftHall->played()[0].volume, 0.7f);

    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 20.0));
    // At 31 fps this accepts about 6.94 to 7.06 s and at 61 fps about 6.97 to 7.03 s. Passing at
    // both rates shows that the timer counts seconds and not frames.
    EXPECT_NEAR(Time::timeAsDouble() - arrived, 7.0, 2 * Frame());
    EXPECT_TRUE(grumbo().grumboBody->activeSelf());
    EXPECT_EQ(grumbo().animationDirector->playableAsset->name(), c.animation);
    EXPECT_EQ(grumbo().animationDirector->extrapolationMode, DirectorWrapMode::Hold);
    // The screen comes once his timeline has run.
    const double over = Time::timeAsDouble();
    // The restart level being filled in marks the moment the screen is set up, about 2 s after the
    // game counts as over; ExpectDeath then waits for the menu itself.
    ASSERT_TRUE(t->RunUntil([&] { return screen().levelToRestart == "Level 1"; }, 10.0));
    EXPECT_NEAR(Time::timeAsDouble() - over, 2.0, 2 * Frame());
    ExpectDeath(c.hint);
}

// Two frame rates by three cases make six tests.
INSTANTIATE_TEST_SUITE_P(Level1, GrumboDeathTest,
                         ::testing::Combine(::testing::Values(31.0, 61.0), ::testing::ValuesIn(kDeaths)),
                         [](const auto& tested) {
                             // The case "looking at the other door" at 61 fps becomes
                             // looking_at_the_other_door_61fps. GoogleTest does not accept spaces
                             // in parameter names, hence the replacement below.
                             std::string name = std::string(std::get<1>(tested.param).name) + "_" +
                                                std::to_string(static_cast<int>(std::get<0>(tested.param))) + "fps";
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(GrumboTest, TheFlashlightOnHisDoorDrivesHimOffAndStartsBothTimersAfresh) {
    Open();
    ChargeTo(20);
    MoveTo("To Center");
    Random::QueueInt(80);  // the right door
    WaitForDoor();
    ASSERT_EQ(grumbo().state(), IGrumbo::State::Right);
    MoveTo("To Right");
    const auto& sounds = SingleSound2D::Instance()->output->played();
    // The count before the click separates its sounds from earlier ones. The loop relies on sounds
    // being the live list, whose size grows with the click.
    const std::size_t before = sounds.size();
    Click(*t, "Flashlight");
    ASSERT_TRUE(grumbo().isFlashed());
    // The click may add more than one sound, so every new entry is looked at instead of only the
    // last.
    bool repelSound = false;
    for (std::size_t i = before; i < sounds.size(); ++i)
        repelSound |= sounds[i].clip == "Grumbo Flashed" && sounds[i].volume == 0.4f;
    EXPECT_TRUE(repelSound);
    EXPECT_TRUE(grumbo().grumboBody->activeSelf());
    EXPECT_EQ(grumbo().animationDirector->playableAsset->name(), "Grumbo Flashed");

    // The repel runs its 1.5 s timeline and one second more, longer than
    // what was left of his attack time, and no attack comes meanwhile.
    ASSERT_TRUE(t->RunUntil([&] { return !grumbo().isFlashed(); }, 5.0));
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(grumbo().state(), IGrumbo::State::None);
    EXPECT_FALSE(grumbo().grumboBody->activeSelf());
    EXPECT_EQ(grumbo().bodyLocalPosition(), glm::vec3(-19.75f, 0.0f, -12.0f));
    // Both timers read full again: the attack time he had already spent at the door is not carried
    // into his next visit.
    EXPECT_FLOAT_EQ(grumbo().GetTimeForSpawn(), 3.0f);
    EXPECT_FLOAT_EQ(grumbo().timeAttackLeft(), 7.0f);

    // He comes back after his full time, and a flash at the other door does nothing to him.
    Random::QueueInt(0);
    const double back = WaitForDoor();
    EXPECT_EQ(grumbo().state(), IGrumbo::State::Left);
    WaitStill();
    // The player still stands at the right door, so this flash lights the side Grumbo is not on.
    Click(*t, "Flashlight");
    EXPECT_FALSE(grumbo().isFlashed());
    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 20.0));
    // Still 7 s from his return, so the flash at the wrong door neither paused nor refilled his
    // attack timer.
    EXPECT_NEAR(Time::timeAsDouble() - back, 7.0, 2 * Frame());
    ExpectDeath("ht_grumbo_lvl1");
}

TEST_F(GrumboTest, StaysAwayBelowTwentyPerCentWithHisTimersFull) {
    Open();
    ChargeTo(19);
    // ChargeTo promises only at least its target. A total of 20 would let him in and spoil the
    // test, so exactly 19 is required.
    ASSERT_EQ(pc().pTotal(), 19);
    // Ten times his 3 s spawn time, enough for a running timer to have brought him.
    t->RunSeconds(30.0);
    EXPECT_EQ(grumbo().state(), IGrumbo::State::None);
    EXPECT_FLOAT_EQ(grumbo().GetTimeForSpawn(), 3.0f);
    EXPECT_FLOAT_EQ(grumbo().timeAttackLeft(), 7.0f);
    EXPECT_FALSE(game->isGameOver());
}

struct SideCase {
    int draw;
    // None means that Ruskel is kept out of the level for this row.
    IRuskel::State ruskelAt;
    IGrumbo::State expected;
};

class GrumboSideTest : public GrumboTest, public ::testing::WithParamInterface<SideCase> {};

// Ruskel is brought to his door first by his own draw (his 0..50 is the right door).
TEST_P(GrumboSideTest, DrawPicksTheDoorAndNeverTheOneRuskelHolds) {
    const SideCase c = GetParam();
    const bool withRuskel = c.ruskelAt != IRuskel::State::None;
    Open(31.0, [&](GameController& g) {
        // Grumbo's 8 s against Ruskel's 1 s lets Ruskel settle first, and the 100 s attack time
        // keeps him at his door while Grumbo chooses.
        g._grumbo->timeForSpawn = 8.0f;
        g._ruskel->active = withRuskel;
        g._ruskel->timeForSpawn = 1.0f;
        g._ruskel->timeForAttack = 100.0f;
    });
    // Ruskel's sides are mirrored: 0 sends him right, while the same 0 sends Grumbo left. His draw
    // is spent before Grumbo's is queued, so the two cannot be swapped.
    if (withRuskel) Random::QueueInt(c.ruskelAt == IRuskel::State::Right ? 0 : 99);
    // Ruskel needs a progress of 40 to come, Grumbo alone only 20.
    ChargeTo(withRuskel ? 40 : 20);
    if (withRuskel) {
        ASSERT_TRUE(t->RunUntil([&] { return game->ruskel().state() != IRuskel::State::None; }, 10.0));
        ASSERT_EQ(game->ruskel().state(), c.ruskelAt);
    }
    Random::QueueInt(c.draw);
    WaitForDoor();
    EXPECT_EQ(grumbo().state(), c.expected);
}

// The first four rows pin the split: 0 to 50 is left and 51 upwards is right. In the last two the
// draw points at Ruskel's door, so 10 gives right instead of left and 90 gives left instead of
// right.
INSTANTIATE_TEST_SUITE_P(Level1, GrumboSideTest,
                         ::testing::Values(SideCase{0, IRuskel::State::None, IGrumbo::State::Left},
                                           SideCase{50, IRuskel::State::None, IGrumbo::State::Left},
                                           SideCase{51, IRuskel::State::None, IGrumbo::State::Right},
                                           SideCase{99, IRuskel::State::None, IGrumbo::State::Right},
                                           SideCase{10, IRuskel::State::Left, IGrumbo::State::Right},
                                           SideCase{90, IRuskel::State::Right, IGrumbo::State::Left}));

// Ruskel's appearance timer holds Grumbo back only while Ruskel takes part:
// one who never comes reports no time, so Grumbo keeps to his own.
TEST_F(GrumboTest, OnlyAnActiveRuskelCloseBehindHoldsHisAppearanceBack) {
    for (const bool ruskelActive : {false, true}) {
        SCOPED_TRACE(ruskelActive ? "Ruskel active" : "Ruskel inactive");
        Open(31.0, [&](GameController& g) {
            g._grumbo->timeForSpawn = 5.0f;
            g._ruskel->active = ruskelActive;
            // Two seconds behind Grumbo, and gated below 40 so his timer stays full.
            g._ruskel->timeForSpawn = 3.0f;
        });
        ChargeTo(20);
        // Four times his 5 s spawn time, so not coming means he is held back and not merely late.
        const bool came = t->RunUntil([&] { return grumbo().state() != IGrumbo::State::None; }, 20.0);
        EXPECT_EQ(came, !ruskelActive);
        if (ruskelActive) {
            // Being held back leaves his timer full; it has not run down to wait at zero.
            EXPECT_FLOAT_EQ(grumbo().GetTimeForSpawn(), 5.0f);
        }
    }
}

TEST_F(GrumboTest, WhileTheLevelWaitsHisAttackTimerStandsAndANearlySpentOneGetsHalfBack) {
    Open();
    ChargeTo(20);
    MoveTo("To Center");
    WaitForDoor();
    // Four of his 7 s pass, leaving about 3, which is under the half of 3.5 that the next busy
    // frame lifts him to.
    t->RunSeconds(4.0);
    ASSERT_LT(grumbo().timeAttackLeft(), 5.0f);
    game->isBusy = true;
    t->Step();
    EXPECT_FLOAT_EQ(grumbo().timeAttackLeft(), 3.5f);
    // Longer than even a full attack time, so a timer that kept running would have ended the game.
    t->RunSeconds(20.0);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_FLOAT_EQ(grumbo().timeAttackLeft(), 3.5f);
    game->isBusy = false;
    const double resumed = Time::timeAsDouble();
    ASSERT_TRUE(t->RunUntil([&] { return game->isGameOver(); }, 10.0));
    // He attacks after the restored 3.5 s, neither the 3 s he had left nor a fresh 7.
    EXPECT_NEAR(Time::timeAsDouble() - resumed, 3.5, 2 * Frame());
}

TEST_F(GrumboTest, GoldSkinChangesHisLaughAndTheModelAndTwoDimensionalSoundIsUsedWhenThreeDIsOff) {
    Open();
    SettingsManager::Instance()->SetSound3D(false);
    // Plain auto makes a copy, so the comparison below is against the materials from before the
    // change.
    const auto defaultMaterials = grumbo().skinChanger.lods[0]->materials();
    game->grumbo().ChangeSkin(IGrumbo::Skin::Default);
    EXPECT_EQ(grumbo().skinChanger.currentSkin->name, "Default") << "the same skin changes nothing";
    game->grumbo().ChangeSkin(IGrumbo::Skin::Gold);
    EXPECT_EQ(grumbo().skin(), IGrumbo::Skin::Gold);
    EXPECT_EQ(grumbo().skinChanger.currentSkin->name, "Gold");
    EXPECT_NE(grumbo().skinChanger.lods[0]->materials(), defaultMaterials);
    EXPECT_FALSE(grumbo().grumboBody->activeSelf()) << "the change keeps his hidden body hidden";

    ChargeTo(20);
    WaitForDoor();
    // Counting over both halls and the 2D player shows that the laugh sounded once in all, not
    // once per output.
    EXPECT_EQ(Laughs("Golden Laugh"), 1);
    EXPECT_EQ(Laughs("Grumbo Laugh"), 0);
    EXPECT_TRUE(game->_leftHall->played().empty());
    EXPECT_TRUE(game->_rightHall->played().empty());
    const auto& sounds = SingleSound2D::Instance()->output->played();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().clip.rfind("Golden Laugh", 0), 0u);
    EXPECT_FLOAT_EQ(sounds.back().volume, 0.7f);
}

// The engine is declared first and so outlives the record, and its log receives the errors. Two
// ticks must give two errors: the refusal is repeated on every call. With active set, being
// switched off cannot be the reason nothing happens.
TEST(GrumboRecordTest, ATickBeforeInitializeOnlyReportsIt) {
    TestEngine t;
    GameController::Grumbo grumbo;
    grumbo.active = true;
    grumbo.Tick();
    grumbo.Tick();
    EXPECT_EQ(t.log().Count("Grumbo no puede activarse asta ser inicializado", LogType::Error), 2);
    EXPECT_EQ(grumbo.state(), IGrumbo::State::None);
    // An empty record is what a scene builder must refuse.
    EXPECT_FALSE(grumbo.SceneErrors().empty());
}

}  // namespace
