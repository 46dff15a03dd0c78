/*
 * Checks video playback, video clip loading and timeline playback by advancing a test engine frame
 * by frame and comparing state, time and notifications with exact values. Both fixtures run at 32
 * frames a second, a power of two, so frame times add up without rounding and many checks can name
 * the very frame of an event. Their factory methods build an object and attach listeners that
 * write frame numbers into fixture members, which the tests then compare. Tests with a table of
 * cases share one engine between the cases, so they clear those records and count frames from the
 * case's own start. Clip loading needs no engine: it reads temporary asset files and counts log
 * lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// What a player told its listeners, with the frame it happened in.
struct Heard {
    // Each entry is the value of Time::frameCount() when the event was raised, so the size gives
    // how often and the value gives when.
    std::vector<int> prepared;
    std::vector<int> loops;
    // Frame number first, then the message text handed to the listener.
    std::vector<std::pair<int, std::string>> errors;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    // 32 frames a second: every step is exactly 1/32 s, so the default
    // preparation of 0.5 s takes exactly 16 frames.
    TestEngine t{32.0};

    // Leaves prepareSeconds at its default, so a clip from here starts 16 frames after Play.
    // Listen runs before the caller gets the player, which puts the fixture's listeners ahead of
    // those a test adds itself.
    VideoPlayer* MakePlayer(double length, bool loop = false) {
        auto* go = GameObject::Create("Video");
        auto* player = go->AddComponent<VideoPlayer>();
        player->clip = std::make_shared<const VideoClip>("clip", length);
        player->isLooping = loop;
        player->targetTexture = std::make_shared<RenderTexture>(1920, 1080, "Video RT");
        Listen(player);
        return player;
    }

    // Separate from MakePlayer so that a test which builds its player by hand can still record
    // into heard. The lambdas hold the fixture's this pointer and write to the shared record,
    // whichever player raised the event.
    void Listen(VideoPlayer* player) {
        player->prepareCompleted.Add([this](VideoPlayer*) { heard.prepared.push_back(Time::frameCount()); });
        player->loopPointReached.Add([this](VideoPlayer*) { heard.loops.push_back(Time::frameCount()); });
        player->errorReceived.Add([this](VideoPlayer*, const std::string& message) {
            heard.errors.push_back({Time::frameCount(), message});
        });
    }

    Heard heard;
};

// ---------------------------------------------------------------- preparation

TEST_F(VideoPlayerTest, PreparationCompletesOnTheFirstFrameItsTimeHasPassed) {
    struct Case {
        // Converted to frames by rounding up, with one frame as the least: 0.1 s is more than 3
        // frames (0.09375 s) and so completes at the 4th (0.125 s). Zero, negative and NaN
        // durations complete at the first frame.
        float prepareSeconds;
        int completesAtFrame;
    };
    // Asked outside a frame at time 0; nothing completes inside the call.
    const std::vector<Case> cases = {
        {0.5f, 16}, {3.0f / 32.0f, 3}, {0.1f, 4}, {0.0f, 1}, {-1.0f, 1}, {NAN, 1},
    };
    for (const Case& c : cases) {
        heard = {};
        auto* player = MakePlayer(2.0);
        player->prepareSeconds = c.prepareSeconds;
        // The frame counter runs on from case to case, so expectations are offsets from this
        // value.
        const int begin = Time::frameCount();
        player->Prepare();
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->targetTexture->IsCreated());
        while (Time::frameCount() < begin + c.completesAtFrame - 1) t.Step();
        // One frame before the expected one, which together with the check after the next step
        // pins completion to a single frame.
        EXPECT_FALSE(player->isPrepared()) << c.prepareSeconds;
        t.Step();
        EXPECT_TRUE(player->isPrepared()) << c.prepareSeconds;
        EXPECT_EQ(heard.prepared, std::vector<int>{begin + c.completesAtFrame}) << c.prepareSeconds;
        // The first frame is on show, nothing plays yet.
        EXPECT_TRUE(player->targetTexture->IsCreated());
        EXPECT_FALSE(player->isPlaying());
        // Time enough for a wrongly repeated notification to show up, and for the clock to move if
        // Prepare alone started playback.
        t.RunFrames(40);
        EXPECT_EQ(heard.prepared.size(), 1u) << "raised once per preparation";
        EXPECT_EQ(player->time(), 0.0);
        Object::Destroy(player->gameObject());
    }
}

// Covers both meanings of a repeated Prepare: during a preparation it changes nothing, and after
// one it raises prepareCompleted again without another wait.
TEST_F(VideoPlayerTest, PrepareAgainOnlyRepeatsTheNotificationAtTheNextFrame) {
    auto* player = MakePlayer(1.0);
    player->Prepare();
    t.RunFrames(8);
    player->Prepare();  // already preparing: the clock is not restarted
    t.RunFrames(8);
    // Had the second call at frame 8 restarted the wait, this would be 24.
    EXPECT_EQ(heard.prepared, std::vector<int>{16});

    // The clip is ready by now, yet the notification waits for the next frame, so a caller may add
    // its listener after calling Prepare.
    player->Prepare();
    EXPECT_EQ(heard.prepared.size(), 1u) << "never from inside the call";
    t.Step();
    EXPECT_EQ(heard.prepared, (std::vector<int>{16, 17}));
}

// ---------------------------------------------------------------- playback

TEST_F(VideoPlayerTest, PlayPreparesFirstThenRunsOnTheClockToTheEnd) {
    // Follows one non-looping clip through its life on absolute frame numbers: play asked at 0,
    // ready and playing at 16, end at 48, replay from 88 to 120.
    auto* player = MakePlayer(1.0);
    player->Play();
    EXPECT_FALSE(player->isPlaying()) << "nothing plays before the clip is ready";
    t.RunFrames(16);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying()) << "the asked-for play starts with the preparation's end";
    EXPECT_EQ(player->time(), 0.0) << "the frame it starts in gives it none of its time";
    t.Step();
    EXPECT_EQ(player->time(), 1.0 / 32.0);

    // 1 s of clip is 32 frames after the start at frame 16.
    t.RunFrames(30);
    // Frame 47 is 16 + 1 + 30, so the time is 31/32 s and the end is still one step away.
    EXPECT_TRUE(heard.loops.empty());
    EXPECT_TRUE(player->isPlaying());
    t.Step();
    EXPECT_EQ(heard.loops, std::vector<int>{48});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->time(), 1.0) << "a clip that does not loop holds its last frame";
    // A finished clip must not raise its end again while it holds the last frame. This also brings
    // the counter to 88 for the replay below.
    t.RunFrames(40);
    EXPECT_EQ(heard.loops.size(), 1u);

    // Played again after its end, it starts over; no second preparation.
    player->Play();
    // The rewind happens inside Play, before a frame has run.
    EXPECT_EQ(player->time(), 0.0);
    t.RunFrames(32);
    // 88 + 32 = 120. A second preparation would have pushed the end back to 136.
    EXPECT_EQ(heard.loops, (std::vector<int>{48, 120}));
    EXPECT_EQ(heard.prepared.size(), 1u);
}

// A pass of 0.5 s takes 16 frames, so after the start at 16 the loop points fall at 32, 48 and 64.
// The run ends at frame 68, 4 frames into the fourth pass.
TEST_F(VideoPlayerTest, ALoopingClipReachesItsLoopPointEveryPassAndGoesOn) {
    auto* player = MakePlayer(0.5, /*loop=*/true);
    player->Play();
    t.RunFrames(16 + 16 * 3 + 4);
    EXPECT_EQ(heard.loops, (std::vector<int>{32, 48, 64}));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 4.0 / 32.0);
}

// Stop is called from inside the raise, so the player must not carry on with its next pass once
// the listeners return. The 40 extra frames would otherwise bring further loop points at 48 and
// 64.
TEST_F(VideoPlayerTest, AListenerThatStopsAtTheLoopPointMakesItASinglePass) {
    auto* player = MakePlayer(0.5, /*loop=*/true);
    player->loopPointReached.Add([](VideoPlayer* source) { source->Stop(); });
    player->Play();
    t.RunFrames(16 + 16 + 40);
    EXPECT_EQ(heard.loops, std::vector<int>{32});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);
}

TEST_F(VideoPlayerTest, StopRewindsAndDropsThePreparedClip) {
    auto* player = MakePlayer(2.0);
    // Replaces the fixture's clip before Play to get a rate of 25, at which half a second falls
    // between two frames.
    player->clip = std::make_shared<const VideoClip>("clip", 2.0, 25.0);
    player->Play();
    t.RunFrames(16 + 16);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    // 0.5 * 25 = 12.5, and the frame on show is the one already begun, so the number is rounded
    // down.
    EXPECT_EQ(player->frame(), 12) << "0.5 s at 25 frames a second";
    EXPECT_EQ(player->frameCount(), 50u);

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_EQ(player->frame(), 0);
    EXPECT_TRUE(player->targetTexture->IsCreated()) << "Stop leaves the texture to its owner";
    // 100 frames are over 3 s, more than the whole 2 s clip, so a clock left running would have
    // reached the loop point.
    t.RunFrames(100);
    EXPECT_TRUE(heard.loops.empty());

    // A new play needs a new preparation and starts from the first frame.
    player->Play();
    t.RunFrames(16);
    // Stopped at frame 32, idle until 132, then 16 frames of new preparation give 148. Compare the
    // replay after a natural end, which keeps the clip prepared.
    EXPECT_EQ(heard.prepared, (std::vector<int>{16, 148}));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->time(), 0.0);
}

// Stopping at frame 10 must cancel both the pending preparation, due at 16, and the play waiting
// for it. The 60 further frames pass that point and where the clip would have ended.
TEST_F(VideoPlayerTest, StopDuringPreparationCallsItOff) {
    auto* player = MakePlayer(1.0);
    player->Play();
    t.RunFrames(10);
    player->Stop();
    t.RunFrames(60);
    EXPECT_TRUE(heard.prepared.empty());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndPlayResumesFromIt) {
    auto* player = MakePlayer(1.0);
    player->Play();
    // 16 frames of preparation and 8 of playback, which is 0.25 s of clip.
    t.RunFrames(16 + 8);
    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isPaused());
    t.RunFrames(50);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    // Unlike Play after a natural end, Play after a pause keeps the time: 0.25 s plus 8 more
    // frames gives 0.5 s.
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    t.RunFrames(8);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);

    // A pause while the play still waits for its preparation calls the play off.
    auto* other = MakePlayer(1.0);
    other->Play();
    // Only the play is withdrawn here. The preparation goes on and completes at its usual frame,
    // within the 20 run below.
    other->Pause();
    t.RunFrames(20);
    EXPECT_TRUE(other->isPrepared());
    EXPECT_FALSE(other->isPlaying());
}

// Positions can be set without preparing or playing, and are clamped to the range from 0 to the
// clip's length: 5.0 becomes 2.0 and frame -3 becomes 0. NaN must not end up in the time.
TEST_F(VideoPlayerTest, FrameAndTimeAreSetWithinTheClip) {
    auto* player = MakePlayer(2.0);  // 30 frames a second by default
    // 15 / 30 = 0.5 s, and reading the frame back gives the same number.
    player->SetFrame(15);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    EXPECT_EQ(player->frame(), 15);
    player->SetTime(5.0);
    EXPECT_EQ(player->time(), 2.0);
    player->SetFrame(-3);
    EXPECT_EQ(player->time(), 0.0);
    player->SetTime(NAN);
    EXPECT_EQ(player->time(), 0.0);
}

// ---------------------------------------------------------------- failures

TEST_F(VideoPlayerTest, AFailedPreparationRaisesTheErrorAndNothingElse) {
    struct Case {
        const char* what;
        // Runs on a player that already has a good clip and listeners, so each case changes only
        // what makes it fail.
        std::function<void(VideoPlayer*)> arrange;
        int failsAtFrame;
        std::string message;
    };
    // A missing clip or a stream is known to be unusable at once and fails at the next frame,
    // while a simulated decoder failure first takes the full 16 frames. An empty failure message
    // is replaced by a default text.
    const std::vector<Case> cases = {
        {"no clip", [](VideoPlayer* p) { p->clip = nullptr; }, 1, "No video clip is set."},
        {"a stream",
         [](VideoPlayer* p) {
             // The clip stays set, which shows that source alone decides what is opened.
             p->source = VideoSource::Url;
             p->url = "https://example.com/intro.mp4";
         },
         1, "Cannot open 'https://example.com/intro.mp4': streamed video is not available on this platform."},
        {"a decoder failure",
         [](VideoPlayer* p) { p->SimulatePrepare(VideoPlayer::PrepareOutcome::Fail, "decoder lost"); }, 16,
         "decoder lost"},
        {"a failure without a message", [](VideoPlayer* p) { p->SimulatePrepare(VideoPlayer::PrepareOutcome::Fail); },
         16, "The video could not be prepared."},
    };
    for (const Case& c : cases) {
        heard = {};
        auto* player = MakePlayer(1.0);
        c.arrange(player);
        const int begin = Time::frameCount();
        player->Play();
        // For the cases that fail at frame 1 this runs no frame at all, so the check below proves
        // the error is not raised from inside Play.
        t.RunFrames(c.failsAtFrame - 1);
        EXPECT_TRUE(heard.errors.empty()) << c.what;
        t.Step();
        // Asserted rather than expected, because the next lines index the first entry.
        ASSERT_EQ(heard.errors.size(), 1u) << c.what;
        EXPECT_EQ(heard.errors[0].first, begin + c.failsAtFrame) << c.what;
        EXPECT_EQ(heard.errors[0].second, c.message) << c.what;
        // Long enough for a retry, or for a play that was not dropped, to become visible.
        t.RunFrames(60);
        EXPECT_EQ(heard.errors.size(), 1u) << c.what;
        EXPECT_TRUE(heard.prepared.empty()) << c.what;
        EXPECT_FALSE(player->isPrepared()) << c.what;
        EXPECT_FALSE(player->isPlaying()) << c.what << ": the asked-for play is dropped";
        EXPECT_EQ(t.log().CountType(LogType::Error), 0) << c.what << ": a listener hears it instead of the log";
        Object::Destroy(player->gameObject());
    }
}

// Built without MakePlayer, so errorReceived has no listener and the message goes to the error
// log, prefixed with the GameObject's name.
TEST_F(VideoPlayerTest, AFailureNobodyListensToIsLogged) {
    auto* player = GameObject::Create("Lonely")->AddComponent<VideoPlayer>();
    player->Prepare();
    t.Step();
    EXPECT_EQ(t.log().Count("VideoPlayer 'Lonely': No video clip is set.", LogType::Error), 1);
}

TEST_F(VideoPlayerTest, APreparationThatNeverEndsLeavesThePlayerWaiting) {
    auto* player = MakePlayer(1.0);
    player->SimulatePrepare(VideoPlayer::PrepareOutcome::Never);
    player->Play();
    // 1920 frames, far past the default preparation, without completion, error or timeout.
    t.RunSeconds(60.0);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_TRUE(heard.prepared.empty());
    EXPECT_TRUE(heard.errors.empty());

    // Back to normal, the next preparation completes.
    player->SimulatePrepare(VideoPlayer::PrepareOutcome::Complete);
    // Calls off the preparation that is still waiting, so that Play begins a new one under the
    // changed outcome.
    player->Stop();
    player->Play();
    t.RunFrames(16);
    EXPECT_TRUE(player->isPlaying());
}

// Each listener is called in the order it was added. One that throws is caught and logged, and the
// rest still run; one removed during the raise is skipped even though its turn had not come.
TEST_F(VideoPlayerTest, ListenersThatThrowOrLeaveDoNotStopTheOthers) {
    auto* player = MakePlayer(1.0);
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference: the token exists only
    // once the second listener has been added, well before the event is raised.
    int second = 0;
    player->prepareCompleted.Add([&](VideoPlayer*) {
        calls.push_back("first");
        player->prepareCompleted.Remove(second);  // removed while raised: not called afterwards
        throw std::runtime_error("listener broke");
    });
    second = player->prepareCompleted.Add([&](VideoPlayer*) { calls.push_back("second"); });
    player->prepareCompleted.Add([&](VideoPlayer*) { calls.push_back("third"); });
    // An empty listener is refused, and 0 is the token that says so.
    EXPECT_EQ(player->prepareCompleted.Add(nullptr), 0);

    player->Prepare();
    t.RunFrames(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    const auto* line = t.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "listener broke");
    // The stack text names the event, so a log reader can tell which notification the broken
    // listener belonged to.
    EXPECT_NE(line->stack.find("VideoPlayer.prepareCompleted"), std::string::npos) << line->stack;
    EXPECT_EQ(heard.prepared.size(), 1u) << "the fixture's own listener, added first, heard it";
}

TEST_F(VideoPlayerTest, ADisabledOrHiddenPlayerRefusesToStartAndStopsWhenHidden) {
    auto* player = MakePlayer(1.0);
    player->SetEnabled(false);
    // Refused with a log line instead of being kept for later. The 20 frames below would have been
    // enough for a preparation to finish.
    player->Play();
    EXPECT_TRUE(t.log().Contains("VideoPlayer.Play on 'Video' was ignored"));
    t.RunFrames(20);
    EXPECT_TRUE(heard.prepared.empty());

    player->SetEnabled(true);
    player->Play();
    t.RunFrames(16 + 8);
    ASSERT_TRUE(player->isPlaying());
    // Hiding the object acts like Stop within the same call: the checks follow with no frame in
    // between, and both the position and the prepared clip are gone.
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsThePlayerWhenItIsEnabled) {
    auto* go = GameObject::Create("Auto");
    // Inactive before the component is added, so the player is not enabled until playOnAwake, the
    // clip and the listeners are in place.
    go->SetActive(false);
    auto* player = go->AddComponent<VideoPlayer>();
    EXPECT_FALSE(player->playOnAwake) << "off unless the scene sets it";
    player->playOnAwake = true;
    player->clip = std::make_shared<const VideoClip>("clip", 1.0);
    Listen(player);
    t.RunFrames(5);
    // No preparation begins while the object is inactive; the 16 frames are counted from
    // SetActive(true).
    EXPECT_TRUE(heard.prepared.empty());
    go->SetActive(true);
    t.RunFrames(16);
    EXPECT_EQ(heard.prepared.size(), 1u);
    EXPECT_TRUE(player->isPlaying());
}

// ---------------------------------------------------------------- sound and picture

TEST_F(VideoPlayerTest, AudioTracksKeepTheirRoutingToALiveSource) {
    auto* player = MakePlayer(1.0);
    auto* sound = GameObject::Create("Sound")->AddComponent<AudioSource>();
    EXPECT_EQ(player->controlledAudioTrackCount(), 0);
    EXPECT_EQ(player->audioOutputMode, VideoAudioOutputMode::Direct);
    player->audioOutputMode = VideoAudioOutputMode::AudioSource;
    player->SetControlledAudioTrackCount(1);
    player->EnableAudioTrack(0, true);
    player->SetTargetAudioSource(0, sound);
    player->EnableAudioTrack(1, false);
    EXPECT_EQ(player->controlledAudioTrackCount(), 1);
    EXPECT_TRUE(player->IsAudioTrackEnabled(0));
    EXPECT_FALSE(player->IsAudioTrackEnabled(1));
    EXPECT_TRUE(player->IsAudioTrackEnabled(7)) << "tracks are on unless switched off";
    EXPECT_EQ(player->GetTargetAudioSource(0).get(), sound);
    EXPECT_FALSE(player->GetTargetAudioSource(1));

    // The player does not keep the source alive, and the lookup gives none straight after this
    // call, without a frame in between.
    Object::Destroy(sound->gameObject());
    EXPECT_FALSE(player->GetTargetAudioSource(0)) << "a destroyed source reads as none";
}

TEST_F(VideoPlayerTest, TheTargetTextureIsTakenAgainByTheNextPictureAfterARelease) {
    auto* player = MakePlayer(1.0);
    // The player's shared pointer owns the texture, so this reference holds as long as
    // targetTexture is not replaced.
    RenderTexture& texture = *player->targetTexture;
    texture.Release();
    // Release counts only when the texture was created, which it is not before the first picture.
    EXPECT_EQ(texture.releaseCount(), 0) << "nothing held, nothing given back";
    player->Play();
    t.RunFrames(16);
    EXPECT_TRUE(texture.IsCreated());
    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.releaseCount(), 1);
    // A release during playback lasts until the next frame, when the player draws again and so
    // recreates the texture.
    t.Step();
    EXPECT_TRUE(texture.IsCreated()) << "the playing picture is drawn into it again";

    // Sizes below 1 are raised to 1, so neither dimension is ever zero or negative here.
    const RenderTexture tiny(0, -5);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
    EXPECT_EQ(texture.width(), 1920);
    EXPECT_EQ(texture.height(), 1080);
}

// ---------------------------------------------------------------- clips from assets

TEST(VideoClipTest, LoadsByPathAndRefusesBadData) {
    service_test::TempAssets assets;
    service_test::LogCapture log;
    // Load is given the path below Resources without the .video.json ending, and the clip's name
    // is the last part of that path.
    assets.Write("Resources/Videos/intro.video.json", R"({"length": 3.5, "frameRate": 24})");
    assets.Write("Resources/Videos/plain.video.json", R"({"length": 2})");
    assets.Write("Resources/Videos/oddrate.video.json", R"({"length": 1, "frameRate": 0})");

    const auto intro = VideoClip::Load("Videos/intro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->name(), "intro");
    EXPECT_EQ(intro->length(), 3.5);
    EXPECT_EQ(intro->frameRate(), 24.0);
    // 3.5 s * 24 frames a second = 84.
    EXPECT_EQ(intro->frameCount(), 84u);
    const auto plain = VideoClip::Load("Videos/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frameRate(), VideoClip::kDefaultFrameRate);
    // Neither a complete file nor one that leaves out the optional frameRate may log anything.
    EXPECT_EQ(log.Total(), 0);

    const auto odd = VideoClip::Load("Videos/oddrate");
    ASSERT_TRUE(odd) << "a bad rate is not worth losing the clip";
    EXPECT_EQ(odd->frameRate(), VideoClip::kDefaultFrameRate);
    // The fallback to the default rate is reported by a single warning that names the field.
    EXPECT_EQ(log.Count(LogType::Warning, "frameRate"), 1);

    struct Bad {
        const char* file;
        // Null means the file is never written, which makes the missing-file case.
        const char* content;
        LogType logged;
    };
    // The length has no fallback, so a clip without a usable one is refused. 1e300 is a valid JSON
    // number but too large to accept; as a rate it loses the clip too, since 10 s would need 1e301
    // frames, whereas a rate of 0 only falls back to the default. A missing file is a warning, not
    // an error.
    const std::vector<Bad> bad = {
        {"broken", "{\"length\": ", LogType::Error},
        {"nolength", R"({"frameRate": 30})", LogType::Error},
        {"text", R"({"length": "long"})", LogType::Error},
        {"negative", R"({"length": -1})", LogType::Error},
        {"endless", R"({"length": 1e300})", LogType::Error},
        {"frantic", R"({"length": 10, "frameRate": 1e300})", LogType::Error},
        {"array", R"([3.0])", LogType::Error},
        {"missing", nullptr, LogType::Warning},
    };
    for (const Bad& b : bad) {
        // Cleared per case so that the total of 1 below proves one log line for each failed load.
        log.Clear();
        if (b.content) assets.Write(std::string("Resources/Videos/") + b.file + ".video.json", b.content);
        EXPECT_EQ(VideoClip::Load(std::string("Videos/") + b.file), nullptr) << b.file;
        EXPECT_EQ(log.Count(b.logged), 1) << b.file;
        EXPECT_EQ(log.Total(), 1) << b.file;
    }

    // Made in code, impossible values are made safe.
    const VideoClip made("made", -2.0, NAN);
    EXPECT_EQ(made.length(), 0.0);
    EXPECT_EQ(made.frameRate(), VideoClip::kDefaultFrameRate);
}

// ---------------------------------------------------------------- timeline

class PlayableDirectorTest : public ::testing::Test {
protected:
    TestEngine t{32.0};

    // Records the frame of each stopped notification in the fixture's list, which all directors
    // made here share.
    PlayableDirector* MakeDirector(double duration, DirectorWrapMode mode) {
        auto* director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
        director->playableAsset = std::make_shared<const PlayableAsset>("Attack", duration);
        director->extrapolationMode = mode;
        director->AddStoppedListener([this](PlayableDirector*) { stopped.push_back(Time::frameCount()); });
        return director;
    }

    std::vector<int> stopped;
};

TEST_F(PlayableDirectorTest, TheWrapModeDecidesWhatHappensAtTheEnd) {
    struct Case {
        DirectorWrapMode mode;
        const char* name;
        PlayState stateAfter;
        double timeAfter;  // 40 frames = 1.25 s into a 1 s timeline
        // Offsets from the case's first frame; empty when the director must not report a stop.
        std::vector<int> stoppedFrames;
    };
    // After 1.25 s of a 1 s timeline, Hold stays at 1.0 and still counts as playing, None stopped
    // at frame 32 and went back to 0, and Loop has wrapped to 1.25 - 1 = 0.25. Only None tells its
    // listeners.
    const std::vector<Case> cases = {
        {DirectorWrapMode::Hold, "Hold", PlayState::Playing, 1.0, {}},
        {DirectorWrapMode::None, "None", PlayState::Paused, 0.0, {32}},
        {DirectorWrapMode::Loop, "Loop", PlayState::Playing, 0.25, {}},
    };
    for (const Case& c : cases) {
        stopped.clear();
        auto* director = MakeDirector(1.0, c.mode);
        const int begin = Time::frameCount();
        director->Play();
        EXPECT_EQ(director->state(), PlayState::Playing) << c.name;
        EXPECT_EQ(director->duration(), 1.0) << c.name;
        t.RunFrames(40);
        EXPECT_EQ(director->state(), c.stateAfter) << c.name;
        EXPECT_DOUBLE_EQ(director->time(), c.timeAfter) << c.name;
        std::vector<int> expected;
        // The engine is shared by the cases, so the offsets are turned into absolute frames.
        for (int f : c.stoppedFrames) expected.push_back(begin + f);
        EXPECT_EQ(stopped, expected) << c.name;
        Object::Destroy(director->gameObject());
    }
}

TEST_F(PlayableDirectorTest, PauseKeepsTheTimeAndStopGoesBackToTheStart) {
    auto* director = MakeDirector(2.0, DirectorWrapMode::None);
    director->Stop();
    EXPECT_TRUE(stopped.empty()) << "a director that never played has nothing to stop";

    director->Play();
    EXPECT_EQ(director->time(), 0.0);
    t.Step();
    EXPECT_EQ(director->time(), 1.0 / 32.0) << "the clock moves from the frame after Play";
    // With the single step above this makes 16 frames, or 0.5 s.
    t.RunFrames(15);
    director->Pause();
    EXPECT_EQ(director->state(), PlayState::Paused);
    t.RunFrames(30);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    // Resume continues from 0.5 s, and the Play after it must not rewind: 16 more frames give 1.0
    // rather than 0.5.
    director->Resume();
    director->Play();  // playing already: no restart
    t.RunFrames(16);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);

    director->Stop();
    // The listeners are called from inside Stop, in the current frame, and the earlier pause added
    // no entry.
    EXPECT_EQ(stopped, std::vector<int>{Time::frameCount()});
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_EQ(director->state(), PlayState::Paused);
    director->Resume();
    EXPECT_EQ(director->state(), PlayState::Paused) << "nothing to resume after a stop";
    director->Play();
    t.RunFrames(8);
    EXPECT_DOUBLE_EQ(director->time(), 0.25) << "a stopped director plays from the start";

    // Clamped to the asset's duration, as the video player does with its clip's length.
    director->SetTime(9.0);
    EXPECT_EQ(director->time(), 2.0);
}

// Play without an asset leaves the director paused and logs the reason, and the duration reads as
// 0 instead of failing.
TEST_F(PlayableDirectorTest, WithoutAnAssetNothingPlays) {
    auto* director = GameObject::Create("Empty")->AddComponent<PlayableDirector>();
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_TRUE(t.log().Contains("no playable asset to play"));
    EXPECT_EQ(director->duration(), 0.0);
}

TEST_F(PlayableDirectorTest, PlayOnAwakeStartsItWhenEnabledAndStoppedListenersCanLeave) {
    auto* go = GameObject::Create("Auto");
    // Kept inactive during setup, because activation is what triggers playOnAwake; the state is
    // already Playing right after SetActive(true), before a frame has run.
    go->SetActive(false);
    auto* director = go->AddComponent<PlayableDirector>();
    EXPECT_FALSE(director->playOnAwake);
    director->playOnAwake = true;
    director->playableAsset = std::make_shared<const PlayableAsset>("Intro", 0.5);
    int heard = 0;
    const int token = director->AddStoppedListener([&](PlayableDirector*) { ++heard; });
    // Added after the counting listener. Its exception is caught and logged, so the frame loop
    // goes on.
    director->AddStoppedListener([](PlayableDirector*) { throw std::runtime_error("stopped listener broke"); });
    EXPECT_EQ(director->AddStoppedListener(nullptr), 0);
    go->SetActive(true);
    EXPECT_EQ(director->state(), PlayState::Playing);
    // The whole 0.5 s asset, ending in the one stop that both listeners hear.
    t.RunFrames(16);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(t.log().Contains("stopped listener broke"));

    director->RemoveStoppedListener(token);
    // Only the throwing listener is left; the refused null one was never counted.
    EXPECT_EQ(director->StoppedListenerCount(), 1u);
    director->Play();
    t.RunFrames(16);
    // A second full run ends in a stop as well, but the removed listener no longer hears it.
    EXPECT_EQ(heard, 1);
}

}  // namespace
