/*
 * Drives the game from its first scene to the end of the intro video and checks which scene is
 * active after a given number of frames. The engine steps at 31 frames per simulated second, so
 * waits and limits are exact in frames. The intro fixtures build on the start-up one: their set-up
 * runs the first frame and keeps hold of the intro, its video and its texture for the test body.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Managers/SingeltonsManager.h"
#include "Levels/PreLoad/SettingsAwake.h"
#include "Levels/TamselGamesIntro/WaitIntroEnd.h"
#include "Scenes/Scenes.h"
#include "engine/GC.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using Gloamwick::OtherLevels::SettingsAwake;
using Gloamwick::OtherLevels::WaitIntroEnd;

namespace {

class StartUpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gloamwick::Scenes::RegisterAll();
        // An empty scene stands in only when RegisterAll left none under this name, so that
        // leaving the intro has a target and a scene already registered is not replaced.
        if (!SceneManager::HasScene("Warning Message")) SceneManager::RegisterScene("Warning Message", [] {});
        SceneManager::RegisterScene("Start Without Holder",
                                    [] { GameObject::Create("SettingsAwake")->AddComponent<SettingsAwake>(); });
        SceneManager::RegisterScene("Start With Broken Holder", [] {
            auto* holder = GameObject::Create("Holder")->AddComponent<SingeltonsManager>();
            holder->managers.push_back(nullptr);  // fails the start-up, so it never reports ready
            GameObject::Create("SettingsAwake")->AddComponent<SettingsAwake>();
        });
    }
    TestEngine t{31.0};
};

TEST_F(StartUpTest, ReadyHolderLetsTheIntroLoadInTheFirstFrame) {
    t.engine().LoadFirstScene("Pre Load");
    // Counted after the load, so that only a collection made during the stepped frame can satisfy
    // the comparison.
    const int collections = GC::CollectCount();
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "TamselGames Intro");
    EXPECT_GT(GC::CollectCount(), collections) << "memory is reclaimed before the intro";
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()) << "the services live on";
}

TEST_F(StartUpTest, WithoutAHolderTheIntroLoadsAtOnce) {
    t.engine().LoadFirstScene("Start Without Holder");
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "TamselGames Intro");
}

TEST_F(StartUpTest, AHolderThatNeverGetsReadyIsWaitedFor) {
    t.engine().LoadFirstScene("Start With Broken Holder");
    // 93 frames at this rate, against the single frame that a ready holder needs.
    t.RunSeconds(3.0);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Start With Broken Holder");
}

class IntroTest : public StartUpTest {
protected:
    void SetUp() override {
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "TamselGames Intro");
        intro = FindObjectOfType<WaitIntroEnd>();
        // A fatal failure during set-up also keeps the test body from running, so the bodies use
        // intro without testing it.
        ASSERT_NE(intro, nullptr);
        video = intro->videoPlayer;
        texture = video->targetTexture;
    }
    Ref<WaitIntroEnd> intro;
    Ref<VideoPlayer> video;
    // Shared ownership keeps the object readable after the scene and its player are gone, which
    // the release checks need.
    std::shared_ptr<RenderTexture> texture;
};

TEST_F(IntroTest, SkipStaysHiddenUntilTheVideoPlaysThenTheIntroRunsItsLengthAndOneSecond) {
    int playedAt = -1;
    ASSERT_TRUE(t.RunUntil(
        [&] {
            // Keeps the first playing frame only. Once it is known, the short circuit no longer
            // touches the video, which may have gone with its scene.
            if (playedAt < 0 && video->isPlaying()) playedAt = Time::frameCount();
            if (video && !video->isPrepared()) {
                EXPECT_FALSE(intro->skipButton->activeSelf()) << "hidden before the video can play";
            }
            return SceneManager::GetActiveSceneName() == "Warning Message";
        },
        30.0));
    ASSERT_GT(playedAt, 0);
    // Counted in frames: 248 frames after playback began give 8.0 s, and two frames either way are
    // accepted.
    const double afterPlay = (Time::frameCount() - playedAt) / 31.0;
    EXPECT_NEAR(afterPlay, 7.0 + 1.0, 2.0 / 31.0);
    EXPECT_FALSE(texture->IsCreated()) << "the render texture is released on leaving";
}

TEST_F(IntroTest, SkipWhilePlayingStopsReleasesAndLoadsOnce) {
    ASSERT_TRUE(t.RunUntil([&] { return intro->skipButton->activeSelf(); }, 5.0));
    t.RunSeconds(1.0);
    engine::testing::Press(t, "Skip");
    intro->Skip();  // a second press in the same frame
    engine::testing::Release(t);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Warning Message");
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
}

struct BrokenIntroCase {
    const char* name;
    VideoPlayer::PrepareOutcome outcome;
    // An upper limit in seconds for reaching the next scene; leaving earlier passes too.
    double leftBy;
};

class BrokenIntroTest : public IntroTest, public ::testing::WithParamInterface<BrokenIntroCase> {};

TEST_P(BrokenIntroTest, AnIntroThatCannotPlayIsSkipped) {
    // The scene's first frame has already asked for the clip; ask again broken.
    video->Stop();
    video->SimulatePrepare(GetParam().outcome, "codec missing");
    // Ends the routines begun by the scene's own Start, so that only the run begun next, with the
    // simulated outcome already in place, is watched.
    intro->StopAllCoroutines();
    intro->Start();
    EXPECT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Warning Message"; }, GetParam().leftBy));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Video, BrokenIntroTest,
                         ::testing::Values(BrokenIntroCase{"NeverPrepared", VideoPlayer::PrepareOutcome::Never, 5.3},
                                           BrokenIntroCase{"Error", VideoPlayer::PrepareOutcome::Fail, 1.0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
