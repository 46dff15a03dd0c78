/*
 * Follows Drossa through the night: which side she comes out at, how the light drives her back,
 * and how her attack ends the level. The tests shorten her waiting time and queue the random draws
 * that choose her side, then turn the player with real button clicks and let the virtual clock
 * run. The view matters throughout, since it rules out a side for her and also picks the
 * jumpscare. Two further tests cover the aim that input scripts depend on, and an attack with the
 * game-over screen removed.
 */
#include "Level3Fixture.h"

#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"

using namespace level3test;

namespace {

// Draws for the side: Center below 34, Left below 67, Right otherwise.
constexpr int kDrawCenter = 10;
constexpr int kDrawLeft = 50;
constexpr int kDrawRight = 90;

class Level3DrossaTest : public Level3Test {
protected:
    // She comes out after 1 s.
    void OpenSoon() {
        Open({}, [this] { drossa().maxTimeSpawn = 1.0f; });
    }
    // Out at `side`, the player already facing it.
    void MeetAt(Player::State view, int draw) {
        // The player first waits in another view, because she does not come out at the side being
        // faced. MeetAt(Left, 50) stands at Center, lets the draw of 50 bring her out at Left,
        // then turns there. `draw` must belong to the same side as `view`, and has to be queued
        // before her second of waiting is up.
        OpenSoon();
        GoTo(view == Player::State::Center ? Player::State::Left : Player::State::Center);
        engine::Random::QueueInt(draw);
        ASSERT_TRUE(t.RunUntil([this] { return drossa().state != Drossa::State::None; }, 5.0));
        GoTo(view);
    }
};

TEST_F(Level3DrossaTest, SheNeverComesOutInTheViewThePlayerFaces) {
    const struct {
        Player::State view;
        // In the first three cases this draw names the faced side and is passed over for
        // `secondDraw`: facing Center, 10 is refused and 50 brings her out at Left. Front is no
        // side of hers, so there the first draw already counts.
        int firstDraw;
        int secondDraw;
        Drossa::State expected;
    } cases[] = {
        {Player::State::Center, kDrawCenter, kDrawLeft, Drossa::State::Left},
        {Player::State::Left, kDrawLeft, kDrawRight, Drossa::State::Right},
        {Player::State::Right, kDrawRight, kDrawCenter, Drossa::State::Center},
        {Player::State::Front, kDrawCenter, kDrawLeft, Drossa::State::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.view));
        t.Restart();
        OpenSoon();
        GoTo(c.view);
        // Emptied first, so that `firstDraw` is the next queued value; the clear at the end of the
        // loop drops a second draw that was not needed, as in the Front case.
        engine::Random::ClearQueue();
        engine::Random::QueueInt(c.firstDraw);
        engine::Random::QueueInt(c.secondDraw);
        ASSERT_TRUE(t.RunUntil([this] { return drossa().state != Drossa::State::None; }, 5.0));
        EXPECT_EQ(drossa().state, c.expected);
        const char* spot = c.expected == Drossa::State::Center ? "SP_Center"
                           : c.expected == Drossa::State::Left ? "SP_Left"
                                                               : "SP_Right";
        // Close rather than equal, which leaves room for a first bit of walking in the frame that
        // brings her out.
        EXPECT_LT(engine::Distance(drossa().drossa->transform()->position(),
                                   engine::testing::FindAnyObject(spot)->transform()->position()),
                  0.2f);
        engine::Random::ClearQueue();
    }
}

TEST_F(Level3DrossaTest, ThreeUnbrokenSecondsOfLightRepelHerAndBreakTheFlashlight) {
    MeetAt(Player::State::Left, kDrawLeft);
    // A failed ASSERT inside MeetAt returns from MeetAt alone, so her state is checked again
    // before the test goes on.
    ASSERT_EQ(drossa().state, Drossa::State::Left);
    // Set once she is out, so it governs her next appearance: 30 s leaves time to watch the repel
    // finish while she is still hidden.
    drossa().maxTimeSpawn = 30.0f;

    // 2.9 s of light, one frame of dark, and the count starts again.
    PointAt(HeadOf(drossa()));
    ASSERT_TRUE(drossa().flashed);
    const glm::vec3 heldAt = drossa().drossa->transform()->position();
    // PointAt has already run one lit frame, so that frame is taken off: 2.9 - 0.032 leaves about
    // 2.868 s to run.
    t.RunSeconds(2.9 - 1.0 / 31.0);
    EXPECT_GT(drossa().timeFlashed, 2.8f);
    EXPECT_EQ(drossa().state, Drossa::State::Left);
    EXPECT_EQ(drossa().drossa->transform()->position(), heldAt) << "she stands still while lit";
    EXPECT_TRUE(drossa().distorsionFlashed->isPlaying());
    EXPECT_TRUE(drossa().animBody->GetBool("Flashing"));
    LetGo();
    EXPECT_FALSE(drossa().flashed);
    // `flashed` is already false after the release, but the count and the sound are checked one
    // frame later.
    t.Step();
    EXPECT_EQ(drossa().timeFlashed, 0.0f);
    EXPECT_FALSE(drossa().distorsionFlashed->isPlaying());

    const float relit = engine::Time::time();
    PointAt(HeadOf(drossa()));
    ASSERT_TRUE(t.RunUntil([this] { return drossa().state == Drossa::State::None; }, 5.0));
    // Had the earlier 2.9 s been kept, she would be gone after about 0.1 s. The full 3 s are
    // expected, within two and a half frames, or 0.081 s.
    EXPECT_NEAR(engine::Time::time() - relit, 3.0f, 2.5f / 31.0f);
    // The flashlight breaks at the repel, at whatever charge it had.
    EXPECT_EQ(player().flashBattery, 0.0f);
    EXPECT_TRUE(player().emptyBattery);
    EXPECT_EQ(player().flashlightAnim->CurrentStateName(), "Break Flashlight");
    // Exactly one, so the first, interrupted spell of light must not have broken it.
    EXPECT_EQ(CountSound("Flashlight Break"), 1);
    EXPECT_EQ(CountSound("Flashlight Zap"), 1);
    EXPECT_TRUE(drossa().drossaParticles->isPlaying());
    EXPECT_EQ(drossa().animBody->CurrentStateName(), "Flashed");
    const float repelledAt = engine::Time::time();
    LetGo();

    // Her repelled animation's end sends her to the hidden spot.
    ASSERT_TRUE(t.RunUntil(
        [this] {
            return engine::Distance(drossa().drossa->transform()->position(),
                                    drossa().SP_None->transform()->position()) < 0.01f;
        },
        3.0));
    EXPECT_EQ(drossa().timeFlashed, 0.0f);
    EXPECT_FALSE(drossa().animBody->GetBool("Flashing"));
    ASSERT_TRUE(t.RunUntil([this] { return drossa().state != Drossa::State::None; }, 40.0));
    // Her wait is measured from the repel itself, not from her arrival at the hidden spot.
    EXPECT_NEAR(engine::Time::time() - repelledAt, drossa().maxTimeSpawn, 2.5f / 31.0f);
    EXPECT_FALSE(game().gameOver);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(Level3DrossaTest, SheWalksInWithFootstepsAndAttacksWithTheJumpscareOfTheView) {
    const struct {
        Player::State view;
        int draw;
        // The clip follows the player's view, not her side: she comes out at Center in the first
        // case, and the Front clip plays.
        const char* clip;
    } cases[] = {{Player::State::Front, kDrawCenter, "Drossa Jumpscare Front"},
                 {Player::State::Center, kDrawLeft, "Drossa Jumpscare Center"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.view));
        t.Restart();
        OpenSoon();
        GoTo(c.view);
        engine::Random::QueueInt(c.draw);
        ASSERT_TRUE(t.RunUntil([this] { return drossa().state != Drossa::State::None; }, 5.0));
        t.RunSeconds(3.0);
        // A step at once, then one every MaxTimeStep, in turn.
        EXPECT_GE(CountSound("Drossa Step 1"), 1);
        EXPECT_GE(CountSound("Drossa Step 2"), 1);
        EXPECT_EQ(LastSound("Drossa Step 1")->volume, 0.05f);
        EXPECT_TRUE(drossa().animBody->GetBool("Walking"));
        ASSERT_TRUE(t.RunUntil([this] { return game().gameOver; }, 60.0));
        EXPECT_LE(engine::Distance(drossa().drossa->transform()->position(), player().transform()->position()),
                  drossa().minDistance);
        // Asserted, because the next line reads the name through it.
        ASSERT_TRUE(drossa().drossaDirector->playableAsset);
        EXPECT_EQ(drossa().drossaDirector->playableAsset->name(), c.clip);
        auto screen = StaticGameOver::Instance();
        ASSERT_TRUE(t.RunUntil([&] { return screen->GameOverMenu->activeSelf(); }, 20.0));
        EXPECT_EQ(screen->levelToRestart, "Level 3");
        EXPECT_EQ(ErrorLines(), 0);
        EXPECT_TRUE(Unlocked("AUCH!"));
    }
}

}  // namespace

namespace {

// What a script relies on: the middle of the screen finds her head at each
// side, with the door open or pushed all the way.
TEST_F(Level3DrossaTest, TheMiddleOfTheScreenFindsHerHeadAtEverySideAndEveryPointOfThePush) {
    OpenQuiet();
    // Measured before the player is moved, while the distance is still the whole push.
    const float pushLength =
        engine::Distance(player().transform()->position(), player().endGamePoint->transform()->position());
    const struct {
        Player::State view;
        const char* spot;
    } sides[] = {
        {Player::State::Center, "SP_Center"}, {Player::State::Left, "SP_Left"}, {Player::State::Right, "SP_Right"}};
    // 0.999 keeps the player just short of the end point.
    for (float pushed : {0.0f, pushLength * 0.999f}) {
        // Counted from the start point rather than the present position, so offsets do not add up
        // over the loop.
        player().transform()->SetPosition(player().startPoint + engine::Vector3::left * pushed);
        for (const auto& side : sides) {
            SCOPED_TRACE(std::string(side.spot) + " pushed " + std::to_string(pushed));
            GoTo(side.view);
            auto* body = drossa().drossa->transform();
            const glm::vec3 spawn = engine::testing::FindAnyObject(side.spot)->transform()->position();
            // Where she comes out, and half-way in.
            for (float share : {0.0f, 0.5f}) {
                body->SetPosition(engine::Lerp(spawn, player().transform()->position(), share));
                // A fixed point instead of the projected head used elsewhere: the head itself must
                // lie under the middle of the screen.
                engine::testing::PressAt(t, {960.0f, 540.0f});
                EXPECT_TRUE(drossa().flashed) << share;
                LetGo();
            }
            // She was placed by hand, so she is put back by hand before the camera turns to the
            // next side.
            body->SetPosition(drossa().SP_None->transform()->position());
        }
    }
}

}  // namespace

namespace {

TEST_F(Level3DrossaTest, AnAttackWithoutTheGameOverScreenIsLoggedAndTheLevelStaysEnded) {
    OpenSoon();
    engine::Object::Destroy(StaticGameOver::Instance()->gameObject());
    engine::Object::Destroy(engine::FindObjectOfType<KeyExit>());
    ASSERT_TRUE(t.RunUntil([this] { return game().gameOver; }, 60.0));
    // Time for the attack to run on to the point where the removed screen would be needed.
    t.RunSeconds(3.0);
    EXPECT_TRUE(t.log().Contains("no game-over screen"));
    EXPECT_TRUE(t.log().Contains("no KeyExit"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Level 3");
}

}  // namespace
