/*
 * Checks the shared sound player: overlapping plays, a sound that outlasts a scene change, who
 * holds the shared slot, and a play without set-up. SetUp loads a scene with two players and a
 * driver but leaves the players uninitialised, so a test decides when to call InitializeBoth.
 * Where timing matters, sounds are started inside a frame through InNextFrame and followed by
 * stepping the engine. Results are read from the record kept by the player's audio source.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Singeltons/SingleSound2D.h"
#include "Scenes/SceneServices.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Runs a piece of test code inside the Update of the next frame, so that calls
// really happen within one frame, as from the game's own components.
struct DuringFrame : Behaviour {
    std::function<void()> work;
    // The work is moved into a local and the member is then emptied explicitly, since a moved-from
    // std::function has no guaranteed state. It runs once, and the member is free again if the
    // work itself sets up something for a later frame.
    void Update() override {
        if (auto w = std::move(work)) {
            work = nullptr;
            w();
        }
    }
};

// Refilled when the holder scene is built, which SetUp does for each test, so these raw pointers
// refer to the current engine's objects.
std::vector<SingleSound2D*> g_players;
DuringFrame* g_driver = nullptr;

// The start-up holder's part that matters here: the players, kept across
// loads; two of them, as a scene listing the singleton twice would have.
void BuildHolder() {
    auto* holder = GameObject::Create("SingeltonsManager");
    // The players and the driver hang below this object, so keeping it across loads keeps them
    // too.
    Object::DontDestroyOnLoad(holder);
    g_players = {Gloamwick::Scenes::BuildSingleSound2D(holder), Gloamwick::Scenes::BuildSingleSound2D(holder)};
    g_driver = GameObject::Create("Driver", holder)->AddComponent<DuringFrame>();
}

std::shared_ptr<const AudioClip> Clip(const std::string& name, float length) {
    return std::make_shared<const AudioClip>(name, length);
}

class SingleSound2DTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Sound Holder", BuildHolder);
        SceneManager::RegisterScene("Sound Elsewhere", [] { GameObject::Create("Elsewhere"); });
    }

    void SetUp() override {
        t.engine().LoadFirstScene("Sound Holder");
        first = g_players[0];
        second = g_players[1];
    }

    // As the start-up holder does, in list order.
    void InitializeBoth() {
        first->Initialize();
        second->Initialize();
    }

    void InNextFrame(std::function<void()> work) {
        g_driver->work = std::move(work);
        t.Step();
    }

    // At 32 frames a second the lengths timed in these tests are whole numbers of frames: 0.25 s
    // is 8, 1 s is 32 and 2 s is 64. The step of 1/32 s is exact in binary, so adding it up brings
    // no rounding error at the end of a sound.
    TestEngine t{32.0};
    SingleSound2D* first = nullptr;
    SingleSound2D* second = nullptr;
};

TEST_F(SingleSound2DTest, TwoPlaysInOneFrameBothSoundAndNeitherIsCut) {
    InitializeBoth();
    InNextFrame([] {
        SingleSound2D::Instance()->Play(Clip("win", 1.0f));
        SingleSound2D::Instance()->Play(Clip("cell", 0.25f), 0.05f);
    });
    AudioSource* output = first->output.get();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->IsPlaying("win"));
    EXPECT_TRUE(output->IsPlaying("cell"));

    const std::vector<AudioSource::PlayedSound>& played = output->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "win");
    EXPECT_FLOAT_EQ(played[0].volume, 1.0f) << "the one-argument form plays at full volume";
    EXPECT_EQ(played[1].clip, "cell");
    EXPECT_FLOAT_EQ(played[1].volume, 0.05f);
    EXPECT_TRUE(played[0].oneShot && played[1].oneShot);
    EXPECT_DOUBLE_EQ(played[0].startTime, played[1].startTime);

    t.RunFrames(8);  // the short one is over
    EXPECT_FALSE(output->IsPlaying("cell"));
    EXPECT_TRUE(output->IsPlaying("win"));
    t.RunFrames(24);
    EXPECT_FALSE(output->isPlaying());
}

TEST_F(SingleSound2DTest, SoundStartedJustBeforeASceneChangePlaysToItsEnd) {
    InitializeBoth();
    InNextFrame([] {
        SingleSound2D::Instance()->Play(Clip("door", 2.0f));
        SceneManager::LoadScene("Sound Elsewhere");
    });
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Sound Elsewhere");
    ASSERT_TRUE(SingleSound2D::Instance());
    AudioSource* output = SingleSound2D::Instance()->output.get();
    ASSERT_NE(output, nullptr);
    // The sound lasts 64 frames, so after 63 it must still be heard, and one more step ends it.
    t.RunFrames(63);
    EXPECT_TRUE(output->IsPlaying("door"));
    t.Step();  // 2 s after it began
    EXPECT_FALSE(output->IsPlaying("door"));
}

TEST_F(SingleSound2DTest, SecondPlayerNeverTakesTheSlotNorASource) {
    InitializeBoth();
    EXPECT_EQ(SingleSound2D::Instance(), first);
    EXPECT_TRUE(first->output);
    EXPECT_FALSE(second->output) << "a player that is not the shared one takes nothing";

    SingleSound2D::Instance()->Play(Clip("click", 0.1f));
    EXPECT_EQ(first->GetComponent<AudioSource>()->played().size(), 1u);
    EXPECT_TRUE(second->GetComponent<AudioSource>()->played().empty());

    // Once the shared one is gone, the next Initialize takes over.
    Object::Destroy(first->gameObject());
    // The slot reads empty right after Destroy, with no step in between, so the second player can
    // claim it at once.
    EXPECT_FALSE(SingleSound2D::Instance());
    second->Initialize();
    EXPECT_EQ(SingleSound2D::Instance(), second);
    EXPECT_TRUE(second->output);
}

TEST_F(SingleSound2DTest, PlayBeforeInitializeIsAWarningAndNotAnException) {
    // Called on the component itself, since the shared slot is filled by Initialize. Both forms of
    // Play must warn, hence the count of 2.
    first->Play(Clip("early", 1.0f));
    first->Play(Clip("early", 1.0f), 0.5f);
    EXPECT_EQ(t.log().CountType(LogType::Warning), 2);
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
    EXPECT_TRUE(first->GetComponent<AudioSource>()->played().empty());
}

TEST_F(SingleSound2DTest, PlayerIsNonPositionalFullVolumeAndSilentAtStart) {
    InitializeBoth();
    t.RunFrames(3);
    const AudioSource* output = first->output.get();
    EXPECT_FALSE(output->playOnAwake);
    EXPECT_FALSE(output->loop);
    EXPECT_FLOAT_EQ(output->volume(), 1.0f);
    EXPECT_TRUE(output->played().empty());
}

}  // namespace
