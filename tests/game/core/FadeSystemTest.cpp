/*
 * Checks a screen fade from two sides: the values it writes to the shared audio mixer and the
 * alpha of its black overlay. The scene builders take their set-up from globals, so a test fills
 * those first, then Begin loads the mixer and the scene and runs the frame in which the overlay
 * starts. The two sides keep different time: the volume moves one decibel a frame whatever the
 * frame rate or fade speed, while the overlay follows a clip measured in seconds. Most expected
 * numbers are therefore frame counts for the sound and fractions of a clip for the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Scenes/SceneFade.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/ServiceTestSupport.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using PlayOnStart = FadeSystem::PlayOnStart;

namespace {

// What the next "Fade Test" scene is built with.
struct OverlaySetup {
    PlayOnStart playOnStart = PlayOnStart::None;
    bool fadeOutAudio = true;
    bool fadeInAudio = true;
    float speed = 1.0f;
    // Runs on the built overlay, to break or change what the builder made.
    std::function<void(FadeSystem*)> tweak;
};

// Read when a scene is built, not when it is registered. Changes have to be made before Begin for
// the first scene and before the scene change for the next.
OverlaySetup g_setup;
OverlaySetup g_nextSetup;
// Points to the overlay built last, so loading "Fade Next" replaces it. The fixture keeps its own
// pointer to the first one.
FadeSystem* g_fade = nullptr;

void BuildOverlayScene(const OverlaySetup& setup) {
    auto* canvas = GameObject::Create("Canvas");
    g_fade = Gloamwick::Scenes::BuildFadeSystem(canvas, setup.playOnStart, setup.fadeOutAudio, setup.fadeInAudio,
                                                setup.speed);
    // Not black yet, so the test can see that starting makes it so.
    g_fade->GetComponent<Image>()->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Runs last, on a finished overlay, but before its first frame. What it removes is already
    // missing when the overlay starts.
    if (setup.tweak) setup.tweak(g_fade);
}

// from, from -+ 1, ... down or up to `to`: the values a ramp sets.
std::vector<float> Steps(float from, float to) {
    std::vector<float> out;
    // Both ends are included: Steps(-1, -80) gives 80 values and Steps(-80, 0) gives 81. Whole and
    // half numbers of this size are exact as floats, so the lists can be compared for equality.
    for (float v = from; from > to ? v >= to : v <= to; v += from > to ? -1.0f : 1.0f) out.push_back(v);
    return out;
}

// Clip lengths in seconds at speed 1. The frame counts in the tests below are worked out from
// them.
constexpr float kFadeInLength = 3.0f;
constexpr float kFadeOutLength = 1.5f;

class FadeSystemTest : public ::testing::Test {
protected:
    // Runs for each suite built on this fixture, so the same two names may be registered again
    // with the same builders.
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Fade Test", [] { BuildOverlayScene(g_setup); });
        SceneManager::RegisterScene("Fade Next", [] { BuildOverlayScene(g_nextSetup); });
    }

    // The globals outlive a test, so a set-up left by one would otherwise leak into the next.
    void SetUp() override {
        g_setup = {};
        g_nextSetup = {};
        g_fade = nullptr;
    }

    // Builds the scene and runs its first frame, in which the overlay starts.
    void Begin(double fps = 32.0) {
        // At the default of 32 frames a second one frame lasts 1/32 s, which is exact in binary,
        // so 48 frames are exactly 1.5 s and the alpha can be compared closely.
        t.SetFps(fps);
        // The overlay works on this same shared mixer, so its writes show up in the history read
        // here.
        mixer = AudioMixer::Load("Audio/Master");
        ASSERT_NE(mixer, nullptr);
        t.engine().LoadFirstScene("Fade Test");
        fade = g_fade;
        t.Step();
    }

    // Lists the values written to the mixer, oldest first. Repeated or skipped steps show up here,
    // where the final volume alone would hide them.
    std::vector<float> Values() const {
        std::vector<float> out;
        for (const auto& c : mixer->history()) out.push_back(c.value);
        return out;
    }
    // Starts from NaN, which equals nothing, so a failed read cannot pass for a real volume.
    float Master() const {
        float v = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(mixer->GetFloat("Master", v));
        return v;
    }
    float Alpha() const { return fade->GetComponent<Image>()->color().a; }

    TestEngine t;
    std::shared_ptr<AudioMixer> mixer;
    // Valid only while the first scene lives. Tests that leave the scene do not use it afterwards.
    FadeSystem* fade = nullptr;
};

// ---------------------------------------------------------------- volume ramps

class FadeRampRateTest : public FadeSystemTest, public ::testing::WithParamInterface<double> {};

// From 0 the call itself sets -1 and each later frame takes one more, so -80 comes 79 frames after
// the call. The 200 frames leave time to show that nothing follows.
TEST_P(FadeRampRateTest, DownRampStepsOneDecibelPerFrameFromTheCallToMinus80) {
    Begin(GetParam());
    const int callFrame = Time::frameCount();
    fade->FadeIn(true, 0.0f);
    ASSERT_EQ(Values(), std::vector<float>{-1.0f}) << "the first step is taken within the call";

    t.RunFrames(200);
    EXPECT_EQ(Values(), Steps(-1.0f, -80.0f));
    // Value i belongs to frame callFrame + i: -1 to the frame of the call, -2 to the next one. A
    // ramp driven by seconds would fail at one of the two rates.
    for (std::size_t i = 0; i < mixer->history().size(); ++i)
        EXPECT_EQ(mixer->history()[i].frame, callFrame + static_cast<int>(i)) << "step " << i;
    EXPECT_FLOAT_EQ(Master(), -80.0f);
    // The ramp's routine has to end by itself once the floor is reached, not idle on.
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

// The climb always begins at the floor, whatever the volume was. The call writes two values, so
// value i falls in frame callFrame + i - 1 and 0 is reached 79 frames after the call.
TEST_P(FadeRampRateTest, UpRampJumpsToMinus80AndClimbsOneDecibelPerFrameToZero) {
    Begin(GetParam());
    const int callFrame = Time::frameCount();
    fade->FadeOut(true, 0.0f);
    ASSERT_EQ(Values(), (std::vector<float>{-80.0f, -79.0f}));

    t.RunFrames(200);
    EXPECT_EQ(Values(), Steps(-80.0f, 0.0f));
    // -80 and -79 within the call, then one step a frame.
    for (std::size_t i = 1; i < mixer->history().size(); ++i)
        EXPECT_EQ(mixer->history()[i].frame, callFrame + static_cast<int>(i) - 1) << "step " << i;
    EXPECT_FLOAT_EQ(Master(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FadeRampRateTest, ::testing::Values(31.0, 61.0),
                         [](const auto& tested) { return std::to_string(static_cast<int>(tested.param)) + "fps"; });

struct StartValueCase {
    const char* label;
    // Lets the test library print the label when a case fails, instead of the raw bytes of the
    // struct.
    friend void PrintTo(const StartValueCase& c, std::ostream* os) { *os << c.label; }
    float start;
    // Empty when the ramp has nothing to do and must not write at all.
    std::vector<float> steps;
};

class FadeDownRampStartTest : public FadeSystemTest, public ::testing::WithParamInterface<StartValueCase> {};

// The ramp checks before each step and does not clamp the result. From -79.5 it takes one step to
// -80.5 and stops there, while from -80 or -95 it takes none.
TEST_P(FadeDownRampStartTest, EndsAtTheFirstValueAtOrBelowMinus80) {
    Begin();
    ASSERT_TRUE(mixer->SetFloat("Master", GetParam().start));
    // Setting the start value is recorded too, so it has to be cleared before the ramp is watched.
    mixer->ClearHistory();
    fade->FadeIn(true, 0.0f);
    t.RunFrames(150);
    EXPECT_EQ(Values(), GetParam().steps);
    EXPECT_FLOAT_EQ(Master(), GetParam().steps.empty() ? GetParam().start : GetParam().steps.back());
}

INSTANTIATE_TEST_SUITE_P(StartValues, FadeDownRampStartTest,
                         ::testing::Values(StartValueCase{"AlreadySilent", -80.0f, {}},
                                           StartValueCase{"BelowSilent", -95.0f, {}},
                                           StartValueCase{"NotAWholeNumber", -40.5f, Steps(-41.5f, -80.5f)},
                                           StartValueCase{"JustAboveSilent", -79.5f, {-80.5f}},
                                           StartValueCase{"AboveFullVolume", 3.0f, Steps(2.0f, -80.0f)}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(FadeSystemTest, FadeInWithoutAudioStopsARunningUpRampWhereItIs) {
    Begin();
    fade->FadeOut(true, 0.0f);
    // The call reached -79, and 49 more frames bring -30.
    t.RunFrames(49);
    ASSERT_FLOAT_EQ(Master(), -30.0f);
    // Without audio the new fade still ends the old ramp, but starts none of its own. The volume
    // stays at -30 while the picture goes on to the new state.
    fade->FadeIn(false, 0.0f);
    t.RunFrames(150);
    EXPECT_FLOAT_EQ(Master(), -30.0f);
    EXPECT_EQ(Values(), Steps(-80.0f, -30.0f));
    EXPECT_EQ(fade->anim->CurrentStateName(), "FadeIn");
}

TEST_F(FadeSystemTest, FadeOutWithAudioCutsADownRampAndClimbsBackFromMinus80) {
    Begin();
    fade->FadeIn(true, 0.0f);
    // The call set -1, and 19 more frames bring -20.
    t.RunFrames(19);
    ASSERT_FLOAT_EQ(Master(), -20.0f);
    // The new ramp does not go on from -20 but drops to -80 first. The old one has to be stopped,
    // or the two would write in turn and the history would mix.
    fade->FadeOut(true, 0.0f);
    t.RunFrames(150);
    std::vector<float> expected = Steps(-1.0f, -20.0f);
    for (float v : Steps(-80.0f, 0.0f)) expected.push_back(v);
    EXPECT_EQ(Values(), expected);
    EXPECT_FLOAT_EQ(Master(), 0.0f);
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

TEST_F(FadeSystemTest, LeavingTheSceneEndsTheRampWhereItIsAndTheNextSceneKeepsThatVolume) {
    Begin();
    fade->FadeIn(true, 0.0f);
    t.RunFrames(10);
    ASSERT_FLOAT_EQ(Master(), -11.0f);
    // A reference that turns false once the object is destroyed, which the bare pointer in the
    // fixture cannot show.
    const Ref<FadeSystem> leaving(fade);
    SceneManager::LoadScene("Fade Next");
    t.Step();  // -12 in this frame, then the scene goes
    ASSERT_FALSE(leaving);
    // The next scene starts no fade by default, so a volume still at -12 after 150 frames proves
    // that no ramp outlived its overlay.
    t.RunFrames(150);
    EXPECT_FLOAT_EQ(Master(), -12.0f);
    EXPECT_EQ(Values(), Steps(-1.0f, -12.0f));
}

struct NextSceneCase {
    const char* label;
    friend void PrintTo(const NextSceneCase& c, std::ostream* os) { *os << c.label; }
    PlayOnStart playOnStart;
    bool fadeOutAudio;
    float endVolume;
};

class FadeNextSceneTest : public FadeSystemTest, public ::testing::WithParamInterface<NextSceneCase> {};

// A completed fade to black leaves the shared mixer silent; only the next
// scene's own fade out with the ramp brings the sound back.
TEST_P(FadeNextSceneTest, SceneReachedAfterAFullFadeToBlackStartsSilent) {
    const NextSceneCase& c = GetParam();
    // Set before Begin, though it is read only when the second scene is built.
    g_nextSetup.playOnStart = c.playOnStart;
    g_nextSetup.fadeOutAudio = c.fadeOutAudio;
    Begin();
    fade->FadeIn(true, 0.0f);
    t.RunFrames(100);
    ASSERT_FLOAT_EQ(Master(), -80.0f);
    SceneManager::LoadScene("Fade Next");
    t.Step();
    // Holds for the audio case too: a ramp begun in this frame would already stand at -79, so the
    // new overlay starts in a later one.
    EXPECT_FLOAT_EQ(Master(), -80.0f);
    t.RunFrames(100);
    EXPECT_FLOAT_EQ(Master(), c.endVolume);
}

INSTANTIATE_TEST_SUITE_P(NextScenes, FadeNextSceneTest,
                         ::testing::Values(NextSceneCase{"NoFade", PlayOnStart::None, true, -80.0f},
                                           NextSceneCase{"FadeOutWithoutAudio", PlayOnStart::FadeOut, false, -80.0f},
                                           NextSceneCase{"FadeOutWithAudio", PlayOnStart::FadeOut, true, 0.0f}),
                         [](const auto& tested) { return std::string(tested.param.label); });

// ---------------------------------------------------------------- start and speed

struct StartCase {
    const char* label;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }
    PlayOnStart playOnStart;
    bool audio;  // fadeOutAudio and fadeInAudio both
    // The animator state expected right after the first frame.
    const char* state;
    std::vector<float> volumes;
    float alphaAtEnd;
};

class FadeOnStartTest : public FadeSystemTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FadeOnStartTest, StartMakesTheOverlayBlackThenRunsTheChosenFade) {
    const StartCase& c = GetParam();
    g_setup.playOnStart = c.playOnStart;
    g_setup.fadeOutAudio = c.audio;
    g_setup.fadeInAudio = c.audio;
    Begin();
    EXPECT_EQ(fade->anim->CurrentStateName(), c.state);
    EXPECT_FLOAT_EQ(fade->GetFadeInLength(), kFadeInLength);
    EXPECT_FLOAT_EQ(fade->GetFadeOutLength(), kFadeOutLength);
    // The fade in is left out because its clip begins with a clear overlay and has already
    // replaced the black by the end of the first frame.
    if (c.playOnStart != PlayOnStart::FadeIn) {
        EXPECT_EQ(fade->GetComponent<Image>()->color(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Four seconds are 128 frames, longer than either clip and than the 79 frames a ramp needs
    // after its first one.
    t.RunSeconds(4.0);
    EXPECT_EQ(Values(), c.volumes);
    EXPECT_FLOAT_EQ(Alpha(), c.alphaAtEnd);
    // The builder left the overlay white, so a red of 0 shows that the start made it black in the
    // fade in case as well.
    EXPECT_EQ(fade->GetComponent<Image>()->color().r, 0.0f);
    EXPECT_EQ(t.log().CountType(LogType::Exception) + t.log().CountType(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FadeOnStartTest,
    ::testing::Values(StartCase{"None", PlayOnStart::None, true, "Black", {}, 1.0f},
                      StartCase{"FadeOutWithAudio", PlayOnStart::FadeOut, true, "FadeOut", Steps(-80.0f, 0.0f), 0.0f},
                      StartCase{"FadeOutWithoutAudio", PlayOnStart::FadeOut, false, "FadeOut", {}, 0.0f},
                      StartCase{"FadeInWithAudio", PlayOnStart::FadeIn, true, "FadeIn", Steps(-1.0f, -80.0f), 1.0f},
                      StartCase{"FadeInWithoutAudio", PlayOnStart::FadeIn, false, "FadeIn", {}, 1.0f}),
    [](const auto& tested) { return std::string(tested.param.label); });

struct SpeedCase {
    const char* label;
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.label; }
    float asked;
    float used;
};

class FadeSpeedTest : public FadeSystemTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FadeSpeedTest, ZeroOrLessMeansTheOverlaysOwnSpeedAndTheLengthIsNeverScaled) {
    // Differs from the usual 1, so falling back to the overlay's own speed can be told from
    // falling back to a fixed default.
    g_setup.speed = 1.5f;
    Begin();
    fade->FadeIn(false, GetParam().asked);
    EXPECT_FLOAT_EQ(fade->anim->GetFloat("Speed"), GetParam().used);
    EXPECT_FLOAT_EQ(fade->GetFadeInLength(), kFadeInLength);
    t.RunFrames(32);  // one second
    // One second at speed s covers s of the clip's 3 seconds: 1.5 gives 0.5 and 2 gives about
    // 0.667. The alpha rises evenly, so it has the same value.
    const float expected = GetParam().used / kFadeInLength;
    EXPECT_NEAR(fade->anim->NormalizedTime(), expected, 1e-5f);
    EXPECT_NEAR(Alpha(), expected, 1e-5f);
    // The volume ramp does not follow the speed: it is one step a frame.
    fade->FadeOut(true, GetParam().asked);
    EXPECT_FLOAT_EQ(fade->anim->GetFloat("Speed"), GetParam().used);
    // The call reached -79, and 79 frames bring 0 for each speed in the list.
    t.RunFrames(79);
    EXPECT_FLOAT_EQ(Master(), 0.0f);
}

// NaN compares false with everything, so a plain test for zero or less would let it through. Its
// case keeps that from reaching the animator.
INSTANTIATE_TEST_SUITE_P(Speeds, FadeSpeedTest,
                         ::testing::Values(SpeedCase{"Zero", 0.0f, 1.5f}, SpeedCase{"Negative", -1.0f, 1.5f},
                                           SpeedCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 1.5f},
                                           SpeedCase{"Half", 0.5f, 0.5f}, SpeedCase{"Double", 2.0f, 2.0f}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(FadeSystemTest, SpeedParameterKeepsItsLastValueUntilTheNextFade) {
    Begin();
    fade->FadeIn(false, 0.5f);
    // At half speed the 3 s clip takes 6 s, so after 7 s the fade is over and the parameter still
    // reads 0.5.
    t.RunSeconds(7.0);
    EXPECT_FLOAT_EQ(fade->anim->GetFloat("Speed"), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(fade->anim->IsPlaying());
}

// ---------------------------------------------------------------- overlay

TEST_F(FadeSystemTest, OverlayAlphaFollowsTheFadeAndSetBlackScreenHoldsUntilTheNextFade) {
    Begin();
    fade->FadeIn(false, 0.0f);
    t.RunFrames(48);  // half of the 3 s clip
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    t.RunFrames(60);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    fade->FadeOut(false, 0.0f);
    t.Step();
    EXPECT_LT(Alpha(), 1.0f);
    // Together with the single step above these make 24 frames, which at 32 a second are 0.75 s,
    // the middle of the clip.
    t.RunFrames(23);  // 0.75 of 1.5 s
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    t.RunFrames(40);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    // Scenes may bind it; the finished fade out must not undo it.
    ASSERT_TRUE(InvokeOperation(fade, "SetBlackScreen"));
    // Gives the animator five frames in which a finished fade out could write its clear end value
    // over the black.
    t.RunFrames(5);
    EXPECT_EQ(fade->GetComponent<Image>()->color(), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// The overlay covers the full 1920 by 1080 area even when it is clear, so taking taps would block
// every button beneath it.
TEST_F(FadeSystemTest, OverlayNeverTakesTaps) {
    Begin();
    EXPECT_FALSE(fade->GetComponent<Image>()->raycastTarget);
    EXPECT_FLOAT_EQ(fade->GetComponent<Image>()->width(), 1920.0f);
    EXPECT_FLOAT_EQ(fade->GetComponent<Image>()->height(), 1080.0f);
}

// ---------------------------------------------------------------- broken set-ups

TEST_F(FadeSystemTest, WithoutAMixerTheScreenFadesAndNothingElseHappens) {
    // Has to exist before the scene is built, so that no mixer is found. Begin is not used here
    // because it insists on one.
    service_test::TempAssets noAssets;
    t.engine().LoadFirstScene("Fade Test");
    fade = g_fade;
    t.Step();
    EXPECT_EQ(fade->audioMixer, nullptr);
    fade->FadeIn(true, 0.0f);
    EXPECT_EQ(t.engine().RoutineCount(), 0u) << "no ramp without a mixer";
    // Longer than the 3 s fade in, as the 2 s below are longer than the 1.5 s fade out.
    t.RunSeconds(3.5);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    fade->FadeOut(true, 0.0f);
    t.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(t.log().CountType(LogType::Exception) + t.log().CountType(LogType::Error), 0);
}

TEST_F(FadeSystemTest, MixerWithoutMasterEndsTheRampAtOnceWithOneWarning) {
    service_test::TempAssets assets;
    // Written before Begin, which loads the mixer. It exposes a volume, but not the one the ramp
    // asks for.
    assets.Write("Resources/Audio/Master.mixer.json", R"({"exposed": {"Music": -3}})");
    Begin();
    // Leaves only what the fade itself logs. One warning after 100 frames means the ramp gave up
    // and did not try again each frame.
    t.log().Clear();
    fade->FadeIn(true, 0.0f);
    t.RunFrames(100);
    EXPECT_TRUE(mixer->history().empty());
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);
    float music = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("Music", music));
    // The other volume has to keep its value: a missing name must not send the ramp to another
    // parameter.
    EXPECT_FLOAT_EQ(music, -3.0f);
}

TEST_F(FadeSystemTest, UnsetClipsAreLoggedAndCountAsZeroLength) {
    g_setup.tweak = [](FadeSystem* f) {
        f->fadeInClip.reset();
        f->fadeOutClip.reset();
    };
    Begin();
    // One error for each missing clip, logged at the start. Asking for the lengths afterwards
    // gives 0 instead of failing.
    EXPECT_EQ(t.log().CountType(LogType::Error), 2);
    EXPECT_FLOAT_EQ(fade->GetFadeInLength(), 0.0f);
    EXPECT_FLOAT_EQ(fade->GetFadeOutLength(), 0.0f);
}

TEST_F(FadeSystemTest, WithoutAnAnimatorTheVolumeStillRampsAndNothingThrows) {
    // Destroyed before the first frame, so the overlay finds no animator when it starts and logs
    // that once.
    g_setup.tweak = [](FadeSystem* f) { Object::Destroy(f->GetComponent<Animator>()); };
    Begin();
    EXPECT_FALSE(fade->anim);
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    fade->FadeIn(true, 0.0f);
    t.RunFrames(100);
    // The ramp runs on frames alone, so the sound still reaches the floor with no picture to go
    // with it.
    EXPECT_FLOAT_EQ(Master(), -80.0f);
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

}  // namespace
