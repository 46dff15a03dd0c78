/*
 * Runs CinematicSystem and PlayVideo inside a simulated engine at 32 frames a second and checks on
 * which exact frame each one plays, finishes or reports an error. Each fixture registers a scene
 * builder that takes no arguments, so a test writes its options into a global, Load() runs the
 * builder, and the pointers it leaves in a second global are copied into the fixture. Options
 * therefore have to be set before Load(). Tests then step the engine to a computed frame and read
 * component state, the log and the FinishProbe, which listens to the finish event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Others/CinematicSystem.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/PlayVideo.h"
#include "Scenes/SceneFade.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GC.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/Rendering/Shader.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// What the scene binds to a finish event: here it notes when it was called
// and says so in the log, so the order against other log lines shows.
struct FinishProbe : Behaviour {
    FinishProbe() {
        // The comma expression makes the registration the initializer of a function-local static,
        // so it runs once, when the first probe is constructed. Both builders create the probe
        // before binding "Finished" by name, so the name is known by then.
        static const bool registered = (RegisterOperation<FinishProbe>("Finished", &FinishProbe::Finished), true);
        (void)registered;
    }
    void Finished() {
        frames.push_back(Time::frameCount());
        Debug::Log("cut-scene finished");
    }
    // One entry per call, so the size shows how often the event fired and the values show when.
    // Comparing with a one-element vector checks both at once.
    std::vector<int> frames;
};

// How the next test scene is put together.
struct CinematicOptions {
    double clipLength = 20.0;
    bool withVideoPlayer = true;
    bool withClip = true;
    float timeToSkip = 2.0f;
    VideoPlayer::PrepareOutcome outcome = VideoPlayer::PrepareOutcome::Complete;
};
// Input of BuildCinematicScene. SetUp puts the defaults back, so a test changes just the fields it
// needs, and a change made after Load() has no effect on the scene already built.
CinematicOptions g_cinematic;

struct CinematicScene {
    CinematicSystem* cinematic = nullptr;
    VideoPlayer* video = nullptr;
    AudioSource* sound = nullptr;
    FadeSystem* fade = nullptr;
    GameObject* arrow = nullptr;
    Text* circle = nullptr;
    Text* hint = nullptr;
    Image* fill = nullptr;
    FinishProbe* probe = nullptr;
    // Shared with the video player, so the tests can still ask whether the picture's memory was
    // released after the cut-scene has ended.
    std::shared_ptr<RenderTexture> texture;
    std::shared_ptr<ShaderVariantCollection> shaders;
};
// Output of BuildCinematicScene, overwritten by each load. Tests read the fixture's copy.
CinematicScene g_scene;

// The hint as the scene colours it, and the hold circle half faded in.
constexpr Color kHintColour{1.0f, 0.8f, 0.2f, 1.0f};
// Half alpha leaves room both ways: the skip test sees it fall while the video is being prepared
// and rise while the hold counts.
constexpr Color kCircleColour{1.0f, 1.0f, 1.0f, 0.5f};

void BuildCinematicScene() {
    // Clears the pointers of the preceding scene. Without a video player, video then stays null
    // instead of pointing into a scene that has been replaced.
    g_scene = {};
    const CinematicOptions& o = g_cinematic;
    auto* canvas = GameObject::Create("Canvas");
    auto* object = GameObject::Create("Cinematic", canvas);
    if (o.withVideoPlayer) {
        g_scene.video = object->AddComponent<VideoPlayer>();
        g_scene.texture = std::make_shared<RenderTexture>(1920, 1080, "Cinematic RT");
        g_scene.texture->Create();  // left over from whatever used it last
        g_scene.video->targetTexture = g_scene.texture;
        // The message is passed with either outcome; the failure tests look for it at the end of
        // the logged error.
        g_scene.video->SimulatePrepare(o.outcome, "decoder lost");
    }
    g_scene.sound = object->AddComponent<AudioSource>();
    auto* cinematic = object->AddComponent<CinematicSystem>();
    g_scene.cinematic = cinematic;
    // With no clip, videoClip keeps its default and the set-up goes on as far as preparing, which
    // then fails with a message of its own.
    if (o.withClip) cinematic->videoClip = std::make_shared<const VideoClip>("Level Intro", o.clipLength);
    g_scene.shaders = std::make_shared<ShaderVariantCollection>("Level Shaders", 40);
    cinematic->levelShaders = g_scene.shaders;
    cinematic->timeToSkip = o.timeToSkip;

    g_scene.arrow = GameObject::Create("Loading Arrow", object);
    g_scene.circle = GameObject::Create("Skip Circle", object)->AddComponent<Text>();
    g_scene.circle->SetColor(kCircleColour);
    g_scene.hint = GameObject::Create("Skip Text", object)->AddComponent<Text>();
    g_scene.hint->SetColor(kHintColour);
    g_scene.fill = GameObject::Create("Skip Fill", object)->AddComponent<Image>();
    g_scene.fill->SetType(Image::Type::Filled);
    g_scene.fill->SetFillAmount(0.0f);
    cinematic->loadingArrow = g_scene.arrow;
    cinematic->skipTextCircle = g_scene.circle;
    cinematic->skipText = g_scene.hint;
    cinematic->skipFill = g_scene.fill;

    // With no fade of its own at start, the screen stays in "Black" until the cut-scene asks for
    // the fade, which is what the set-up test watches for.
    g_scene.fade = Gloamwick::Scenes::BuildFadeSystem(canvas, FadeSystem::PlayOnStart::None);
    cinematic->fadeSystem = g_scene.fade;

    g_scene.probe = GameObject::Create("Level Director")->AddComponent<FinishProbe>();
    cinematic->onFinish.AddCall(g_scene.probe, "Finished");
}

// 32 frames a second: the video's 0.5 s of preparation takes 16 frames, and
// holds and countdowns add up without rounding. The cut-scene starts in
// frame 1, so the video is ready, and plays, from frame 17.
constexpr int kFirstPlayingFrame = 17;

// Loads may be repeated within one test. The engine and its frame counter carry on, while Load()
// replaces the scene pointers and moves the base that Frame() counts from.
class CinematicSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SceneManager::RegisterScene("Cinematic Test", BuildCinematicScene); }

    void SetUp() override {
        g_cinematic = {};
        // Starts each test in English, whatever language the test before it selected.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    }

    // Frames below are counted from the load, which happens between frames.
    void Load() {
        t.engine().LoadFirstScene("Cinematic Test");
        // The builder has already run when the load call returns, so the pointers can be copied at
        // once, before any frame is stepped.
        s = g_scene;
        base_ = Time::frameCount();
    }
    int Frame(int sinceLoad) const { return base_ + sinceLoad; }
    // Takes an absolute frame number, so callers convert with Frame(). If that frame has already
    // been reached, it does nothing.
    void RunToFrame(int frame) {
        while (Time::frameCount() < frame) t.Step();
    }
    GameObject* CutScene() const { return s.cinematic->gameObject(); }

    // Held from now on, counted from the next frame.
    static void Hold(bool withReturnKey) {
        // The input stays down until LetGo() is called with the same argument. A loop that loads
        // again has to release it first, or the next scene would begin with the hold already on.
        if (withReturnKey)
            Input::FeedKey(KeyCode::Return, true);
        else
            Input::FeedPointer(960.0f, 540.0f, true);
    }
    static void LetGo(bool withReturnKey) {
        if (withReturnKey)
            Input::FeedKey(KeyCode::Return, false);
        else
            Input::FeedPointer(960.0f, 540.0f, false);
    }

    TestEngine t{32.0};
    CinematicScene s;
    int base_ = 0;
};

// ---------------------------------------------------------------- set-up

TEST_F(CinematicSystemTest, SetUpCleansUpThenPreparesBehindTheWaitingIndicator) {
    Load();
    t.Step();
    // All of the clean-up belongs to the first frame, so one step is enough to see it, and a count
    // of exactly 1 also rules out a repeat.
    EXPECT_EQ(Resources::UnloadCount(), 1);
    EXPECT_EQ(GC::CollectCount(), 1);
    EXPECT_EQ(GL::FlushCount(), 1);
    EXPECT_TRUE(s.shaders->isWarmedUp());
    EXPECT_EQ(s.shaders->warmUpCount(), 1);

    EXPECT_EQ(s.cinematic->videoPlayer.get(), s.video);
    EXPECT_EQ(s.cinematic->audioSource.get(), s.sound);
    EXPECT_EQ(s.video->clip, s.cinematic->videoClip);
    EXPECT_EQ(s.video->source, VideoSource::VideoClip);
    EXPECT_EQ(s.video->audioOutputMode, VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(s.video->controlledAudioTrackCount(), 1);
    EXPECT_TRUE(s.video->IsAudioTrackEnabled(0));
    EXPECT_EQ(s.video->GetTargetAudioSource(0).get(), s.sound);
    // The builder created the texture, so this one release is the work of the set-up.
    EXPECT_EQ(s.texture->releaseCount(), 1) << "the old picture is handed back before preparing";
    EXPECT_FALSE(s.texture->IsCreated());

    // Preparing: the indicator shows, the hint is not touched, nothing plays.
    RunToFrame(kFirstPlayingFrame - 1);
    EXPECT_TRUE(s.arrow->activeSelf());
    EXPECT_FALSE(s.cinematic->playing);
    EXPECT_FALSE(s.video->isPlaying());
    EXPECT_EQ(s.hint->text(), "");
    EXPECT_EQ(s.fade->anim->CurrentStateName(), "Black");

    t.Step();
    EXPECT_TRUE(s.cinematic->playing);
    EXPECT_FALSE(s.arrow->activeSelf());
    EXPECT_TRUE(s.video->isPlaying());
    EXPECT_EQ(s.fade->anim->CurrentStateName(), "FadeOut") << "the scene comes out of black";
    // An assertion that ends the test here keeps the lines below from going through a null mixer.
    ASSERT_TRUE(s.fade->audioMixer) << "the master mixer asset is part of the game's data";
    float master = 0.0f;
    ASSERT_TRUE(s.fade->audioMixer->GetFloat("Master", master));
    EXPECT_LT(master, -70.0f) << "the sound comes up from silence with the picture";
    t.RunSeconds(4.0);
    ASSERT_TRUE(s.fade->audioMixer->GetFloat("Master", master));
    EXPECT_EQ(master, 0.0f);
    // The default clip lasts 20 s and only about 4 s have been played, so a finish seen here would
    // be premature.
    EXPECT_TRUE(s.probe->frames.empty());
}

// ---------------------------------------------------------------- ending

TEST_F(CinematicSystemTest, AVideoThatEndsByItselfFinishesOnceAndHidesTheCutScene) {
    g_cinematic.clipLength = 3.0;
    Load();
    // A 3 s clip is 96 frames, so the end falls on frame 17 + 96 = 113 after the load. Checking at
    // 112 and again one step later pins it to that frame.
    const int lastFrame = Frame(kFirstPlayingFrame + 3 * 32);
    RunToFrame(lastFrame - 1);
    EXPECT_TRUE(s.probe->frames.empty());
    EXPECT_TRUE(CutScene()->activeSelf());
    t.Step();
    EXPECT_EQ(s.probe->frames, std::vector<int>{lastFrame});
    EXPECT_FALSE(CutScene()->activeSelf());
    EXPECT_FALSE(s.video->isPlaying());
    EXPECT_FALSE(s.texture->IsCreated()) << "the picture's memory is handed back";
    // Waits well beyond the end, so that a second finish event would show in the count.
    t.RunSeconds(5.0);
    EXPECT_EQ(s.probe->frames.size(), 1u);
    EXPECT_EQ(t.log().CountType(LogType::Error) + t.log().CountType(LogType::Exception), 0);
}

TEST_F(CinematicSystemTest, HoldingForTheSkipTimeSkipsOnceWithTheFillFullTheFrameBefore) {
    // Touch and Return have to behave alike, so both go through the same checks, in the same
    // engine but in a freshly loaded scene.
    for (const bool returnKey : {false, true}) {
        SCOPED_TRACE(returnKey ? "Return key" : "touch");
        Load();
        // Held from the very start: while the video is prepared the hold
        // has no effect, and the circle keeps fading out.
        Hold(returnKey);
        float circleAlpha = s.circle->color().a;
        while (Time::frameCount() < Frame(kFirstPlayingFrame - 1)) {
            t.Step();
            EXPECT_EQ(s.fill->fillAmount(), 0.0f);
            EXPECT_EQ(s.cinematic->_time, 0.0f);
            EXPECT_LT(s.circle->color().a, circleAlpha);
            circleAlpha = s.circle->color().a;
        }

        // Counting starts with the first playing frame: 2 s is 64 frames.
        RunToFrame(Frame(kFirstPlayingFrame + 32));
        // Frame 17 is itself counted, so by frame 49 the hold has 33 frames behind it, not 32, out
        // of the 64 it needs.
        EXPECT_EQ(s.fill->fillAmount(), 33.0f / 64.0f);
        EXPECT_GT(s.circle->color().a, circleAlpha) << "held, the circle comes in";
        RunToFrame(Frame(kFirstPlayingFrame + 63));
        EXPECT_EQ(s.cinematic->_time, 2.0f);
        EXPECT_EQ(s.fill->fillAmount(), 1.0f);
        EXPECT_TRUE(s.probe->frames.empty());
        EXPECT_TRUE(CutScene()->activeSelf());

        // The hold is complete on frame 80, but the skip is acted on one frame later, on 81, so
        // the full circle gets a frame on screen.
        t.Step();
        EXPECT_EQ(s.probe->frames, std::vector<int>{Frame(kFirstPlayingFrame + 64)});
        EXPECT_FALSE(CutScene()->activeSelf());
        EXPECT_FALSE(s.video->isPlaying());
        EXPECT_FALSE(s.texture->IsCreated());

        // The video's own end never comes, and letting go changes nothing.
        LetGo(returnKey);
        // A 20 s clip would have ended on frame 17 + 640 = 657. The 800 frames run here go from 81
        // to 881, so a late end event would be caught.
        t.RunSeconds(25.0);
        EXPECT_EQ(s.probe->frames.size(), 1u);
        EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
        // The second pass checks the log as well, so it has to start with an empty one.
        t.log().Clear();
    }
}

TEST_F(CinematicSystemTest, LettingGoForOneFrameStartsTheHoldOver) {
    Load();
    RunToFrame(Frame(kFirstPlayingFrame));
    // Frame 17 has already run without input, so the hold counts from frame 18. Frames 18 to 49
    // are 32 frames, exactly 1 s or half of the fill.
    Hold(false);
    RunToFrame(Frame(kFirstPlayingFrame + 32));
    EXPECT_EQ(s.cinematic->_time, 1.0f);
    EXPECT_EQ(s.fill->fillAmount(), 0.5f);

    LetGo(false);
    t.Step();
    EXPECT_EQ(s.cinematic->_time, 0.0f);
    EXPECT_EQ(s.fill->fillAmount(), 0.0f);

    Hold(false);
    // Released in frame 50, the new hold counts from 51, is full on 114 and skips on 115. Had the
    // first second been kept, the skip would come 32 frames sooner and the empty check below would
    // fail.
    const int heldFrom = Time::frameCount() + 1;
    RunToFrame(heldFrom + 63);
    EXPECT_TRUE(s.probe->frames.empty()) << "the second hold needs the full 2 s again";
    t.Step();
    EXPECT_EQ(s.probe->frames, std::vector<int>{heldFrom + 64});
}

TEST_F(CinematicSystemTest, ASkipTimeOfZeroOrLessSkipsAtOnceWithoutABrokenFill) {
    for (const float skipTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(skipTime);
        g_cinematic.timeToSkip = skipTime;
        Load();
        RunToFrame(Frame(kFirstPlayingFrame + 2));
        // Dividing a held time of 0 by a skip time of 0 gives NaN, which compares unequal to
        // everything and so fails this line too; the next check names the cause.
        EXPECT_EQ(s.fill->fillAmount(), 0.0f) << "not held: empty, never NaN";
        EXPECT_FALSE(std::isnan(s.fill->fillAmount()));
        Hold(false);
        t.Step();
        EXPECT_EQ(s.probe->frames, std::vector<int>{Frame(kFirstPlayingFrame + 3)});
        // With a skip time of -1, the plain ratio after one held frame would be (1/32) / -1, about
        // -0.03. A full fill therefore needs limits of zero or less to be treated apart. Here,
        // fill and finish fall in the same frame.
        EXPECT_EQ(s.fill->fillAmount(), 1.0f);
        LetGo(false);
        // Lets a frame take in the release before the next pass loads its scene.
        t.Step();
    }
}

// ---------------------------------------------------------------- the hint

TEST_F(CinematicSystemTest, TheHintKeepsItsColourForTenSecondsOfPlayingThenFadesToClearWhite) {
    // The steps below use at most 533 playing frames: 322 up to the first fade step, 200 in the
    // loop and 11 after it. A 30 s clip has 960, so the video cannot end in between.
    g_cinematic.clipLength = 30.0;
    Load();
    const std::string hint = LocalizationSettings::GetLocalizedString("warnSkip_mobile");
    // If the lookup handed back the key itself, the later comparisons would still match without
    // any translation being there.
    ASSERT_NE(hint, "warnSkip_mobile") << "the hint's text is in the default table";

    RunToFrame(Frame(kFirstPlayingFrame));
    EXPECT_EQ(s.hint->text(), hint);
    // 10 s of playing is 320 frames: the countdown reaches exactly 0 on the
    // 320th playing frame, goes below it on the next, and the fade starts on
    // the one after.
    RunToFrame(Frame(kFirstPlayingFrame + 319));
    EXPECT_EQ(s.hint->color(), kHintColour);
    EXPECT_EQ(s.cinematic->timeToHide, 0.0f);
    t.Step();
    EXPECT_EQ(s.hint->color(), kHintColour);
    t.Step();
    // (255, 204, 51, 255) moved by 2/32 of the way to (255, 255, 255, 0),
    // each channel cut to a whole byte.
    EXPECT_EQ(ToColor32(s.hint->color()), (Color32{255, 207, 63, 239}));

    int frames = 0;
    Color32 last = ToColor32(s.hint->color());
    // The frame limit keeps a fade that gets stuck from looping forever; the assertion after the
    // loop then reports it.
    while (last.a > 0 && frames < 200) {
        t.Step();
        const Color32 now = ToColor32(s.hint->color());
        EXPECT_LT(now.a, last.a) << "at least one step off the alpha every frame";
        // Green may stand still, unlike alpha. At 240 the step is 15/16, and 240.94 is cut back to
        // 240, while alpha going down loses at least 1 each time, as 1 becomes 0.94 and then 0.
        EXPECT_GE(now.g, last.g);
        last = now;
        ++frames;
    }
    ASSERT_EQ(last.a, 0) << "the cut toward zero lands on 0";
    t.Step();
    // Since green stalls at 240 under the cut, stepping alone would not reach pure white. Once
    // alpha is 0, the next frame has to show the exact end colour.
    EXPECT_EQ(s.hint->color(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    t.RunFrames(10);
    EXPECT_EQ(s.hint->color(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(s.hint->text(), hint) << "the text is set on every playing frame";
}

TEST_F(CinematicSystemTest, TheHintIsInThePlayersLanguage) {
    std::vector<std::string> shown;
    for (const char* code : {"en", "es"}) {
        // The language is chosen before the load, so the cut-scene runs in it from its first
        // frame.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(code));
        Load();
        RunToFrame(Frame(kFirstPlayingFrame));
        EXPECT_EQ(s.hint->text(), LocalizationSettings::GetLocalizedString("Default", "warnSkip_mobile")) << code;
        shown.push_back(s.hint->text());
    }
    // Guards against both languages falling back to one text, which the check in the loop would
    // accept.
    EXPECT_NE(shown[0], shown[1]) << "each language has a text of its own";
}

// ---------------------------------------------------------------- failures

TEST_F(CinematicSystemTest, AFailedSetUpEndsTheCutSceneOnceAfterLoggingTheCause) {
    struct Case {
        const char* what;
        CinematicOptions options;
        // Counted from the load. A missing player is noticed in frame 1, a missing clip in frame
        // 2, and a failing decoder only after the full 16 frames of preparation.
        int endsAtFrame;
        std::string error;
    };
    CinematicOptions noPlayer;
    noPlayer.withVideoPlayer = false;
    CinematicOptions noClip;
    noClip.withClip = false;
    CinematicOptions broken;
    broken.outcome = VideoPlayer::PrepareOutcome::Fail;
    const std::vector<Case> cases = {
        {"no video player", noPlayer, 1,
         "CinematicSystem \"Cinematic\" has no VideoPlayer on its object\n"
         "CinematicSystem.InitializeVideoPlayer ()\nCinematicSystem.Start ()"},
        {"no clip", noClip, 2, "CinematicSystem \"Cinematic\": the video could not be prepared: No video clip is set."},
        {"a video that cannot be prepared", broken, kFirstPlayingFrame,
         "CinematicSystem \"Cinematic\": the video could not be prepared: decoder lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_cinematic = c.options;
        Load();
        // Nothing has been stepped since the load, so the errors of the set-up are still to come
        // and are not lost here.
        t.log().Clear();
        RunToFrame(Frame(c.endsAtFrame));

        // The run stops on the expected frame, so this demands a single event on exactly that
        // frame; an earlier one would carry a smaller number.
        EXPECT_EQ(s.probe->frames, std::vector<int>{Time::frameCount()});
        EXPECT_FALSE(CutScene()->activeSelf());
        ASSERT_EQ(t.log().Count(c.error, LogType::Error), 1);
        // Both start at 0, so if the finish line is missing from the log, the strict comparison
        // below fails instead of passing by accident.
        std::size_t errorAt = 0, finishedAt = 0;
        for (std::size_t i = 0; i < t.log().lines.size(); ++i) {
            if (t.log().lines[i].message == c.error) errorAt = i;
            if (t.log().lines[i].message == "cut-scene finished") finishedAt = i;
        }
        EXPECT_LT(errorAt, finishedAt) << "the cause is logged before the scene hears of the end";
        EXPECT_EQ(t.log().CountType(LogType::Exception), 0);

        // Holds for 3 s, longer than the 2 s skip time, so a skip still being counted after the
        // failure would raise a second event.
        Hold(false);
        t.RunSeconds(3.0);
        EXPECT_EQ(s.probe->frames.size(), 1u);
        LetGo(false);
        t.Step();
    }
}

// ---------------------------------------------------------------- PlayVideo

struct PlayVideoOptions {
    bool withVideoPlayer = true;
    bool playOnAwake = false;
    VideoPlayer::PrepareOutcome outcome = VideoPlayer::PrepareOutcome::Complete;
};
// Input of BuildPlayVideoScene, reset by SetUp and read during Load().
PlayVideoOptions g_playVideo;

struct PlayVideoScene {
    PlayVideo* play = nullptr;
    VideoPlayer* video = nullptr;
    FinishProbe* probe = nullptr;
};
PlayVideoScene g_playScene;

void BuildPlayVideoScene() {
    g_playScene = {};
    auto* screen = GameObject::Create("Screen");
    if (g_playVideo.withVideoPlayer) {
        auto* video = screen->AddComponent<VideoPlayer>();
        // At 32 frames a second, a pass of this 1 s clip is 32 frames. With 16 frames of
        // preparation, a request ends 48 frames after it was made, the figure the tests below rely
        // on.
        video->clip = std::make_shared<const VideoClip>("Static", 1.0);
        video->targetTexture = std::make_shared<RenderTexture>(512, 512);
        video->SimulatePrepare(g_playVideo.outcome, "decoder lost");
        g_playScene.video = video;
    }
    auto* play = screen->AddComponent<PlayVideo>();
    // Set before the first frame is stepped, because the component acts on it when it starts.
    play->playOnAwake = g_playVideo.playOnAwake;
    g_playScene.play = play;
    g_playScene.probe = GameObject::Create("Listener")->AddComponent<FinishProbe>();
    play->onFinish.AddCall(g_playScene.probe, "Finished");
}

// These texts are matched against whole log lines, so they must equal the component's messages
// character for character.
constexpr const char* kNoPlayer = "No se ha encontrado el componente VidePlayer en el GameObject.";
constexpr const char* kAlreadyPlaying = "El video ya esta en reproduccion.";
constexpr const char* kPlayOnAwakeOn =
    "El componente VideoPlayer tiene activada la opcion PlayOnAwake, es necesario tenerla desactivada para utilizar "
    "este script.";

// The members are public because the refusal test's lambdas reach them through a PlayVideoTest
// reference. Its body belongs to a derived class, and C++ does not allow protected access through
// a base-class reference from there.
class PlayVideoTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { SceneManager::RegisterScene("Play Video Test", BuildPlayVideoScene); }
    void SetUp() override { g_playVideo = {}; }

    void Load() {
        t.engine().LoadFirstScene("Play Video Test");
        s = g_playScene;
        t.Step();  // the component starts
    }
    // As a button or an animation event bound in the scene calls it.
    void PressPlay() { ASSERT_TRUE(InvokeOperation(s.play, "Play")); }
    void RunFrames(int frames) { t.RunFrames(frames); }

    TestEngine t{32.0};
    PlayVideoScene s;
};

TEST_F(PlayVideoTest, NothingHappensUntilPlayIsAskedForThenOnePassAndTheEvent) {
    Load();
    EXPECT_FALSE(s.video->playOnAwake);
    EXPECT_TRUE(s.video->isLooping);
    EXPECT_EQ(s.video->frame(), 0);
    t.RunSeconds(3.0);
    // Three seconds without a request must not even begin preparing the clip.
    EXPECT_FALSE(s.video->isPrepared());
    EXPECT_FALSE(s.play->isStarted);

    PressPlay();
    const int asked = Time::frameCount();
    EXPECT_TRUE(s.play->isStarted);
    RunFrames(16);
    EXPECT_TRUE(s.video->isPlaying());
    // Split as 16 + 31 + 1 frames, so the event is shown to be absent one frame before it is due
    // and present on frame asked + 48.
    RunFrames(31);
    EXPECT_TRUE(s.probe->frames.empty());
    RunFrames(1);
    EXPECT_EQ(s.probe->frames, std::vector<int>{asked + 48});
    EXPECT_FALSE(s.play->isStarted);
    EXPECT_FALSE(s.video->isPlaying()) << "stopped after one pass, though the player loops";
    EXPECT_EQ(s.video->time(), 0.0);
    t.RunSeconds(3.0);
    EXPECT_EQ(s.probe->frames.size(), 1u);

    // Asked again, it plays from the start.
    PressPlay();
    RunFrames(16 + 16);
    // Reading 0.5 s after 32 frames shows that the second request spent 16 frames preparing again;
    // without that, a whole second would have been played.
    EXPECT_DOUBLE_EQ(s.video->time(), 0.5);
    RunFrames(16);
    EXPECT_EQ(s.probe->frames.size(), 2u);
    EXPECT_EQ(t.log().CountType(LogType::Warning) + t.log().CountType(LogType::Error), 0);
}

TEST_F(PlayVideoTest, PlayOnAwakePlaysByItselfWhenTheComponentStarts) {
    g_playVideo.playOnAwake = true;
    Load();
    EXPECT_TRUE(s.play->isStarted);
    RunFrames(16 + 32);
    // The component starts in frame 1, the step taken by Load(), and the 48 frames count from
    // there.
    EXPECT_EQ(s.probe->frames, std::vector<int>{1 + 48});
}

TEST_F(PlayVideoTest, ARequestItCannotServeIsRefusedWithALogLine) {
    struct Case {
        const char* what;
        bool withVideoPlayer;
        // Brings the loaded scene into the state in which the request has to be refused.
        std::function<void(PlayVideoTest&)> arrange;
        std::string line;
        LogType type;
    };
    const std::vector<Case> cases = {
        {"no video player", false, [](PlayVideoTest&) {}, kNoPlayer, LogType::Error},
        {"a player that starts by itself", true, [](PlayVideoTest& f) { f.s.video->playOnAwake = true; },
         kPlayOnAwakeOn, LogType::Warning},
        {"a playing under way", true,
         [](PlayVideoTest& f) {
             // Eight frames into the clip the time is 0.25 s, so a restart by the refused request
             // would show as a jump back.
             f.PressPlay();
             f.RunFrames(16 + 8);
         },
         kAlreadyPlaying, LogType::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_playVideo.withVideoPlayer = c.withVideoPlayer;
        // Cleared before the load because a missing player is already reported at start. It is
        // cleared again before the request, so that exactly one line can be expected from it.
        t.log().Clear();
        Load();
        EXPECT_EQ(t.log().Count(kNoPlayer, LogType::Error), c.withVideoPlayer ? 0 : 1) << "at start";
        c.arrange(*this);
        // False in the first two cases and true in the third. The same value later tells whether
        // the video should be playing: a refusal neither starts one nor stops one under way.
        const bool started = s.play->isStarted;
        const double time = s.video ? s.video->time() : 0.0;
        t.log().Clear();

        PressPlay();
        EXPECT_EQ(t.log().lines.size(), 1u);
        EXPECT_EQ(t.log().Count(c.line, c.type), 1);
        EXPECT_EQ(s.play->isStarted, started) << "nothing else changes";
        if (s.video) {
            EXPECT_EQ(s.video->time(), time) << "the video is not restarted";
            t.Step();
            EXPECT_EQ(s.video->isPlaying(), started);
        }
    }
}

TEST_F(PlayVideoTest, AFinishListenerMayAskForTheNextPlayingAtOnce) {
    Load();
    int replays = 0;
    s.play->onFinish.AddListener([&] {
        // Asks again after the first finish only; otherwise each ending would start another
        // playing. The request is accepted only if the component has cleared isStarted before
        // raising its event.
        if (replays++ == 0) s.play->Play();
    });
    PressPlay();
    RunFrames(48);
    EXPECT_EQ(s.probe->frames.size(), 1u);
    EXPECT_TRUE(s.play->isStarted) << "the replay was accepted";
    // The replay is requested in the very frame of the first finish, so another 48 frames bring
    // exactly the second one.
    RunFrames(48);
    EXPECT_EQ(s.probe->frames.size(), 2u);
    EXPECT_EQ(t.log().Count(kAlreadyPlaying), 0);
}

TEST_F(PlayVideoTest, AVideoThatCannotBePreparedEndsTheRequestWithItsEvent) {
    g_playVideo.outcome = VideoPlayer::PrepareOutcome::Fail;
    Load();
    PressPlay();
    // A failure takes the same 16 frames to show as a successful preparation, so the error and the
    // event arrive when playing would have begun.
    RunFrames(16);
    EXPECT_EQ(t.log().Count("No se ha podido preparar el video: decoder lost", LogType::Error), 1);
    EXPECT_EQ(s.probe->frames.size(), 1u) << "the scene goes on as after the video";
    EXPECT_FALSE(s.play->isStarted);

    t.log().Clear();
    // The player is still set to fail, so this checks just that the new request is taken, which
    // needs the failed one to have been closed.
    PressPlay();  // may try again
    EXPECT_EQ(t.log().Count(kAlreadyPlaying), 0);
    EXPECT_TRUE(s.play->isStarted);
}

}  // namespace
