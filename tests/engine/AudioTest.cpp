/*
 * Runs the engine's audio code against a simulated clock and log: loading clips, playing them on a
 * source, setting mixer values, fading with distance and looking sounds up in a table. A test
 * builds a TestEngine, makes or loads its objects while that engine lives, moves time on by whole
 * frames, then checks state, recorded history and logged lines. Tests that need their own asset
 * files create a TempAssets before the engine. Loaded mixers and the current sound table are
 * shared within a run, so several tests also check what a new run or a reset discards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/SoundTable.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/StateHolders.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using service_test::TempAssets;

namespace {

// ---------------------------------------------------------------- clips

struct ClipFileCase {
    const char* label;
    // GoogleTest finds this friend by argument lookup and prints the label when a case fails, in
    // place of its default dump of the struct.
    friend void PrintTo(const ClipFileCase& c, std::ostream* os) { *os << c.label; }
    std::optional<std::string> content;  // none: no file at all
    std::optional<float> length;         // none: Load gives no clip
    // None is the stricter setting: the log must then be wholly empty. A set type means exactly
    // one line of that type, and lines of other types are not looked at.
    std::optional<LogType> logged;
};

class AudioClipLoadTest : public ::testing::TestWithParam<ClipFileCase> {};

TEST_P(AudioClipLoadTest, ReadsLengthOrRefusesWithALogLine) {
    const ClipFileCase& c = GetParam();
    // Declared before the engine so that it is destroyed after it; the files are thus in place for
    // the engine's whole life.
    TempAssets assets;
    if (c.content) assets.Write("Resources/Audio/Clips/static.clip.json", *c.content);
    TestEngine t;

    const std::shared_ptr<const AudioClip> clip = AudioClip::Load("Audio/Clips/static");

    if (c.length) {
        ASSERT_NE(clip, nullptr);
        // The JSON holds no name, so the expected "static" comes from the last part of the path
        // passed to Load.
        EXPECT_EQ(clip->name(), "static");
        EXPECT_FLOAT_EQ(clip->length(), *c.length);
    } else {
        EXPECT_EQ(clip, nullptr);
    }
    if (c.logged) {
        EXPECT_EQ(t.log().CountType(*c.logged), 1);
    } else {
        EXPECT_TRUE(t.log().lines.empty());
    }
}

// A file that isn't there gives a warning, while one that is there but can't be used gives an
// error. Zero is the lowest accepted length and logs nothing. The labels become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipLoadTest,
    ::testing::Values(ClipFileCase{"Plain", R"({"length": 1.25})", 1.25f, std::nullopt},
                      ClipFileCase{"ZeroLength", R"({"length": 0})", 0.0f, std::nullopt},
                      ClipFileCase{"Missing", std::nullopt, std::nullopt, LogType::Warning},
                      ClipFileCase{"NotJson", "{length: 1", std::nullopt, LogType::Error},
                      ClipFileCase{"NotAnObject", "[1.25]", std::nullopt, LogType::Error},
                      ClipFileCase{"NoLength", R"({"seconds": 1})", std::nullopt, LogType::Error},
                      ClipFileCase{"NegativeLength", R"({"length": -2})", std::nullopt, LogType::Error},
                      ClipFileCase{"TextLength", R"({"length": "1.25"})", std::nullopt, LogType::Error}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Unlike Load, which refuses a bad length, the constructor still yields a clip and turns the
// length into 0. NaN and infinity need their own cases because a plain "less than zero" check
// would let both through.
TEST(AudioClipTest, ClipMadeInCodeNeverHasANegativeOrUnusableLength) {
    EXPECT_FLOAT_EQ(AudioClip("beep", 0.4f).length(), 0.4f);
    EXPECT_FLOAT_EQ(AudioClip("beep", -1.0f).length(), 0.0f);
    EXPECT_FLOAT_EQ(AudioClip("beep", std::numeric_limits<float>::quiet_NaN()).length(), 0.0f);
    EXPECT_FLOAT_EQ(AudioClip("beep", std::numeric_limits<float>::infinity()).length(), 0.0f);
}

// ---------------------------------------------------------------- sources

class AudioSourceTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any TestEngine of the fixture exists. The registration
    // therefore has to outlast each test's engine, while the lambda builds a new Speaker whenever
    // the scene is loaded.
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Audio Source Test", [] {
            auto* speaker = GameObject::Create("Speaker");
            speaker->AddComponent<AudioSource>();
        });
    }

    // The engine member is already constructed here. The source pointer is borrowed from the
    // loaded scene, so it must not be deleted or used after that object is gone.
    void SetUp() override {
        t.engine().LoadFirstScene("Audio Source Test");
        source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
    }

    static std::shared_ptr<const AudioClip> Clip(const std::string& name, float length) {
        return std::make_shared<const AudioClip>(name, length);
    }

    // 1/32 is a power of two and has an exact binary form, which lets the tests name the very
    // frame on which a clip ends: 8 frames are 0.25 s, 16 are 0.5 s and 32 are 1 s.
    TestEngine t{32.0};  // a frame of 1/32 s adds up exactly
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, MainClipPlaysForItsLengthOnTheEngineClock) {
    source->clip = Clip("hum", 1.0f);
    source->SetVolume(0.5f);
    // Moves the clock off zero first, so that the recorded start time (3/32 s, engine time) can be
    // told apart from time(), which counts from the Play call.
    t.RunFrames(3);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 31 frames are 0.96875 s, the last frame on which a 1 s clip is still heard.
    t.RunFrames(31);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 31.0f / 32.0f);
    // The end is exclusive: at exactly 1 s the clip counts as over and time() falls back to 0
    // instead of resting at the clip's length.
    t.Step();  // 1 s after the call
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    // The record outlives the sound, so the entry is still there after the clip has ended. The
    // size is asserted first because the next lines index into it.
    ASSERT_EQ(source->played().size(), 1u);
    EXPECT_EQ(source->played()[0].clip, "hum");
    EXPECT_FLOAT_EQ(source->played()[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(source->played()[0].startTime, 3.0 / 32.0);
    EXPECT_FALSE(source->played()[0].oneShot);
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStop) {
    source->clip = Clip("rain", 0.5f);
    source->loop = true;
    source->Play();
    // 10 s are 320 frames, and a loop of 0.5 s takes 16, so the position has wrapped 20 times and
    // stands at the start again.
    t.RunSeconds(10.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->IsPlaying("rain"));
    EXPECT_FLOAT_EQ(source->time(), 0.0f);  // exactly 20 loops in
    // 8 more frames are 0.25 s, half of the clip, so the position shows without wrapping.
    t.RunFrames(8);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOnTheMainClipAndEachOtherWithoutCuttingAnything) {
    source->clip = Clip("music", 2.0f);
    source->Play();
    t.RunFrames(8);  // 0.25 s
    source->PlayOneShot(Clip("click", 0.5f), 0.3f);
    // No volume is given here; the record below expects the default of 1.
    source->PlayOneShot(Clip("step", 1.0f));
    EXPECT_TRUE(source->IsPlaying("music"));
    EXPECT_TRUE(source->IsPlaying("click"));
    EXPECT_TRUE(source->IsPlaying("step"));
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "a one-shot must not restart the main clip";

    // 16 frames are 0.5 s, exactly the length of "click". "step" has 0.5 s left and "music" stands
    // at 0.75 s of 2 s.
    t.RunFrames(16);  // click over
    EXPECT_FALSE(source->IsPlaying("click"));
    EXPECT_TRUE(source->IsPlaying("step"));
    EXPECT_TRUE(source->IsPlaying("music"));

    // Replaying the main clip leaves the one-shot alone.
    source->Play();
    EXPECT_TRUE(source->IsPlaying("step"));
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    // Entries are in call order: music, click, step, then music again from the second Play. The
    // two one-shots were started with no frame between them, so their start times must match
    // exactly.
    const std::vector<AudioSource::PlayedSound>& played = source->played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[1].clip, "click");
    EXPECT_FLOAT_EQ(played[1].volume, 0.3f);
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_EQ(played[2].clip, "step");
    EXPECT_FLOAT_EQ(played[2].volume, 1.0f);
    EXPECT_DOUBLE_EQ(played[1].startTime, played[2].startTime);
    EXPECT_EQ(played[3].clip, "music");
}

// No main clip is set, so isPlaying() has to answer for one-shots too. "a" ends after 8 frames
// (0.25 s) and "b" after 16 (0.5 s); the source goes quiet with the later one.
TEST_F(AudioSourceTest, OneShotAloneKeepsTheSourcePlayingUntilTheLongestEnds) {
    source->PlayOneShot(Clip("a", 0.25f));
    source->PlayOneShot(Clip("b", 0.5f));
    t.RunFrames(8);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->IsPlaying("a"));
    t.RunFrames(8);
    EXPECT_FALSE(source->isPlaying());
    // Ended voices are dropped as new ones arrive; the record keeps them all.
    source->PlayOneShot(Clip("c", 0.25f));
    EXPECT_EQ(source->played().size(), 3u);
    EXPECT_TRUE(source->IsPlaying("c"));
}

// No frame passes between the calls, so the silence can come from Stop alone and not from a clip
// running out.
TEST_F(AudioSourceTest, StopSilencesTheMainClipAndEveryOneShot) {
    source->clip = Clip("music", 5.0f);
    source->Play();
    source->PlayOneShot(Clip("scream", 3.0f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->IsPlaying("scream"));
    EXPECT_EQ(source->played().size(), 2u) << "the record still says what was asked for";
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourceRefusesWithAWarning) {
    const auto beep = Clip("beep", 1.0f);
    source->clip = beep;
    for (const bool deactivateObject : {false, true}) {
        SCOPED_TRACE(deactivateObject ? "inactive object" : "disabled component");
        // Each pass starts with an empty log, so the two warnings expected below are one for Play
        // and one for PlayOneShot, with none carried over from the pass before.
        t.log().Clear();
        if (deactivateObject)
            source->gameObject()->SetActive(false);
        else
            source->SetEnabled(false);
        source->Play();
        source->PlayOneShot(beep);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(source->played().empty());
        EXPECT_EQ(t.log().CountType(LogType::Warning), 2);
        // Both switches go back on so that the second pass tests an inactive object with an
        // enabled component. This also relies on playOnAwake being off: a clip started by
        // switching on would leave an entry in played() and fail the second pass.
        source->SetEnabled(true);
        source->gameObject()->SetActive(true);
    }
}

// The two mistakes differ in weight: a null one-shot is an error, Play with no clip set is a
// warning. The single warning expected after both calls means the null one-shot adds none of its
// own.
TEST_F(AudioSourceTest, NullOneShotAndPlayWithoutClipAreLoggedAndChangeNothing) {
    source->PlayOneShot(nullptr);
    EXPECT_EQ(t.log().Count("PlayOneShot was called with a null AudioClip.", LogType::Error), 1);
    source->Play();
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->played().empty());
}

// Switching off ends the sounds and does not pause them: "beep" is still well within its 10 s when
// the source comes back, yet stays silent. "drone" is heard again because playOnAwake starts it
// anew.
TEST_F(AudioSourceTest, SwitchingTheSourceOffSilencesItAndPlayOnAwakePlaysWhenItComesBack) {
    source->clip = Clip("drone", 10.0f);
    source->loop = false;
    source->Play();
    source->PlayOneShot(Clip("beep", 10.0f));
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());

    source->playOnAwake = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying("drone"));
    EXPECT_FALSE(source->IsPlaying("beep"));
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying("drone"));
    // Four starts: the Play call, the one-shot, and one automatic start each for re-enabling the
    // component and reactivating its object.
    EXPECT_EQ(source->played().size(), 4u);
}

TEST(AudioSourceSceneTest, PlayOnAwakePlaysWhenItsSceneIsBuiltAndOnlyThen) {
    TestEngine t;
    SceneManager::RegisterScene("Audio Awake Test", [] {
        for (const bool onAwake : {true, false}) {
            auto* source = GameObject::Create(onAwake ? "Awake" : "Quiet")->AddComponent<AudioSource>();
            // The clip and the flag are set after AddComponent has returned, so the automatic
            // start must be decided later than that; a decision taken inside AddComponent would
            // find no clip.
            source->clip = std::make_shared<const AudioClip>("ambience", 2.0f);
            source->playOnAwake = onAwake;
        }
    });
    t.engine().LoadFirstScene("Audio Awake Test");
    EXPECT_TRUE(GameObject::Find("Awake")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(GameObject::Find("Quiet")->GetComponent<AudioSource>()->isPlaying());
}

TEST(AudioSourceVolumeTest, VolumeIsKeptWithinZeroToOne) {
    TestEngine t;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // Out-of-range values move to the nearest limit. NaN compares false with everything, so a
    // plain clamp would keep it; it is expected to become silence, 0.
    const struct {
        float in;
        float out;
    } cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        source->SetVolume(c.in);
        EXPECT_FLOAT_EQ(source->volume(), c.out) << c.in;
    }
}

// ---------------------------------------------------------------- mixer

TEST(AudioMixerTest, ShippedMasterMixerIsOneObjectForTheWholeRunAndFreshForTheNext) {
    // An optional lets one test end a run and begin another in the same scope, with pointers from
    // the first run still at hand.
    std::optional<TestEngine> t;
    t.emplace();
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::Load("Audio/Master");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "Master");
    // A value the mixer would not hold by itself, so the 0 read below proves that GetFloat wrote
    // to it.
    float master = 123.0f;
    ASSERT_TRUE(mixer->GetFloat("Master", master));
    EXPECT_FLOAT_EQ(master, 0.0f);

    ASSERT_TRUE(mixer->SetFloat("Master", -35.5f));
    // Compares pointers, not contents: a second Load in the same run must hand back the same
    // object, and with it the changed value.
    EXPECT_EQ(AudioMixer::Load("Audio/Master"), mixer) << "every scene shares the one mixer";
    ASSERT_TRUE(AudioMixer::Load("Audio/Master")->GetFloat("Master", master));
    EXPECT_FLOAT_EQ(master, -35.5f);

    // A new run starts from the asset again.
    t.reset();
    t.emplace();
    const std::shared_ptr<AudioMixer> next = AudioMixer::Load("Audio/Master");
    ASSERT_NE(next, nullptr);
    // The first mixer is still held here, so its address can't have been reused and different
    // pointers do mean different objects.
    EXPECT_NE(next, mixer);
    ASSERT_TRUE(next->GetFloat("Master", master));
    EXPECT_FLOAT_EQ(master, 0.0f);
    EXPECT_TRUE(next->history().empty());
    EXPECT_EQ(t->log().CountType(LogType::Warning) + t->log().CountType(LogType::Error), 0);
}

// The same fresh start as between runs, but with the engine still alive: after the reset, Load
// must build a new object although the old one is still held.
TEST(AudioMixerTest, ResetStateHoldersDropsTheLoadedMixer) {
    TestEngine t;
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::Load("Audio/Master");
    ASSERT_NE(mixer, nullptr);
    ResetStateHolders();
    EXPECT_NE(AudioMixer::Load("Audio/Master"), mixer);
}

TEST(AudioMixerTest, SetValuesAreRecordedWithTheirFrameAndUnknownOrUnusableOnesRefused) {
    TestEngine t;
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::Load("Audio/Master");
    ASSERT_NE(mixer, nullptr);
    // Two frames, then one more Step, put the changes on frames 2 and 3, which the history must
    // report.
    t.RunFrames(2);
    EXPECT_TRUE(mixer->SetFloat("Master", -1.0f));
    t.Step();
    EXPECT_TRUE(mixer->SetFloat("Master", -80.5f));  // below -80 is stored as given

    float value = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("Music", value));
    EXPECT_FLOAT_EQ(value, 7.0f) << "an unknown parameter leaves the value alone";
    EXPECT_FALSE(mixer->SetFloat("Music", -10.0f));
    EXPECT_FALSE(mixer->SetFloat("Master", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer->SetFloat("Master", -std::numeric_limits<float>::infinity()));
    // The three warnings match the three refused SetFloat calls: unknown name, NaN and infinity.
    // The failed GetFloat above is expected to add none.
    EXPECT_EQ(t.log().CountType(LogType::Warning), 3);

    ASSERT_TRUE(mixer->GetFloat("Master", value));
    EXPECT_FLOAT_EQ(value, -80.5f);
    // Refused calls leave neither a value nor a history entry, so just the two accepted changes
    // are listed.
    ASSERT_EQ(mixer->history().size(), 2u);
    EXPECT_EQ(mixer->history()[0].parameter, "Master");
    EXPECT_FLOAT_EQ(mixer->history()[0].value, -1.0f);
    EXPECT_EQ(mixer->history()[0].frame, 2);
    EXPECT_FLOAT_EQ(mixer->history()[1].value, -80.5f);
    EXPECT_EQ(mixer->history()[1].frame, 3);
}

TEST(AudioMixerTest, MissingMixerIsNoneWithAWarningAndIsLookedForAgainLater) {
    // With nothing written to it yet, this hides the shipped mixer that other tests load under the
    // same path.
    TempAssets assets;
    TestEngine t;
    EXPECT_EQ(AudioMixer::Load("Audio/Master"), nullptr);
    EXPECT_EQ(t.log().CountType(LogType::Warning), 1);

    // Written while the engine runs. The failed lookup must not be remembered, or the next Load
    // would return null again.
    assets.Write("Resources/Audio/Master.mixer.json", R"({"exposed": {"Master": -6, "Music": 0}})");
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::Load("Audio/Master");
    ASSERT_NE(mixer, nullptr);
    float value = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("Master", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
    // Exposed is about being listed, not about the value: "Music" is listed at 0 and still counts.
    EXPECT_TRUE(mixer->IsExposed("Music"));
}

struct MixerFileCase {
    const char* label;
    friend void PrintTo(const MixerFileCase& c, std::ostream* os) { *os << c.label; }
    const char* content;
};

class AudioMixerMalformedTest : public ::testing::TestWithParam<MixerFileCase> {};

// One error and no mixer at all, where a missing file gives a warning. This holds even when a
// single value is wrong, as in the last case: no half-filled mixer is returned.
TEST_P(AudioMixerMalformedTest, IsNoneWithAnError) {
    TempAssets assets;
    assets.Write("Resources/Audio/Master.mixer.json", GetParam().content);
    TestEngine t;
    EXPECT_EQ(AudioMixer::Load("Audio/Master"), nullptr);
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, AudioMixerMalformedTest,
                         ::testing::Values(MixerFileCase{"NotJson", "{\"exposed\": "},
                                           MixerFileCase{"NotAnObject", "[]"},
                                           MixerFileCase{"NoExposed", R"({"Master": 0})"},
                                           MixerFileCase{"ExposedNotAnObject", R"({"exposed": ["Master"]})"},
                                           MixerFileCase{"ValueNotANumber", R"({"exposed": {"Master": "0 dB"}})"}),
                         [](const auto& tested) { return std::string(tested.param.label); });

}  // namespace

namespace {

// A night with retries plays clips and sets volumes for hours; what is kept
// for tests and the front end must stay bounded and keep the newest entries.
TEST(AudioHistoryTest, PlayedSoundsAndMixerChangesKeepOnlyTheRecentOnes) {
    TestEngine t;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("hum", 0.1f);
    const auto beep = std::make_shared<AudioClip>("beep", 0.1f);
    AudioMixer mixer("Master");
    // SetFloat refuses names that aren't exposed, so a mixer made in code needs this before the
    // loop.
    mixer.Expose("Master", 0.0f);
    // The bound is tested only while this exceeds both history capacities; raise it if they grow.
    constexpr int kCalls = 5'000;
    for (int i = 0; i < kCalls; ++i) {
        // The volume rises by 1/5000 per call, so an entry's volume tells which call made it.
        source->PlayOneShot(beep, static_cast<float>(i) / kCalls);
        // Gives a sawtooth of whole numbers from 0 down to -79, then 0 again, which the last loop
        // uses to spot gaps.
        ASSERT_TRUE(mixer.SetFloat("Master", -static_cast<float>(i % 80)));
    }
    source->Play();
    EXPECT_LE(source->played().size(), BoundedHistory<AudioSource::PlayedSound>::capacity);
    // The lower limit leaves room for dropping old entries in batches of up to half the capacity,
    // while still catching a history that throws away too much.
    EXPECT_GE(source->played().size(), BoundedHistory<AudioSource::PlayedSound>::capacity / 2);
    EXPECT_EQ(source->played().back().clip, "hum");
    // The entry before "hum" is the last beep, made with i = 4999 and so at volume 0.9998.
    EXPECT_FLOAT_EQ(source->played()[source->played().size() - 2].volume, (kCalls - 1.0f) / kCalls);
    EXPECT_LE(mixer.history().size(), BoundedHistory<AudioMixer::Change>::capacity);
    // 4999 % 80 is 39, so the newest value is -39.
    EXPECT_FLOAT_EQ(mixer.history().back().value, -static_cast<float>((kCalls - 1) % 80));
    // Oldest first, with nothing missing between the kept ones.
    for (std::size_t i = 1; i < mixer.history().size(); ++i) {
        // Neighbours differ by 1 (-5 then -6), or by -79 where the sawtooth restarts (-79 then 0).
        // A lost entry would give another step, such as 2. Exact comparison works because small
        // whole numbers are exact in a float.
        const float step = mixer.history()[i - 1].value - mixer.history()[i].value;
        EXPECT_TRUE(step == 1.0f || step == -79.0f) << i;
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- placed in space

TEST(AudioSourceSpaceTest, TheBlendIsKeptBetweenFlatAndPlaced) {
    TestEngine t;
    auto* source = GameObject::Create("Hall")->AddComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.0f) << "a new source is heard alike in both ears";
    // Same rule as for the volume: values past a limit move to it, and NaN becomes 0, the flat
    // end.
    for (const auto& [asked, kept] : std::vector<std::pair<float, float>>{
             {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
        source->SetSpatialBlend(asked);
        EXPECT_FLOAT_EQ(source->spatialBlend(), kept) << asked;
    }
}

struct Distances {
    const char* label;
    float min, max;
    // What the source must report afterwards. In refused cases this is the pair set at the start
    // of the test, not the one passed in.
    float keptMin, keptMax;
    bool warns;
};

class AudioSourceDistanceTest : public ::testing::TestWithParam<Distances> {};

TEST_P(AudioSourceDistanceTest, RefusesWhatIsNoDistance) {
    const Distances& d = GetParam();
    TestEngine t;
    auto* source = GameObject::Create("Hall")->AddComponent<AudioSource>();
    // A known good pair, different from the defaults or not, gives refused calls something to
    // leave untouched. The log is then emptied so that only the call under test is counted.
    source->SetDistances(2.0f, 20.0f);
    t.log().lines.clear();
    source->SetDistances(d.min, d.max);
    EXPECT_FLOAT_EQ(source->minDistance(), d.keptMin);
    EXPECT_FLOAT_EQ(source->maxDistance(), d.keptMax);
    EXPECT_EQ(t.log().CountType(LogType::Warning), d.warns ? 1 : 0);
}

// A farthest distance below the nearest is raised to it without a warning: 5 and 1 become 5 and 5.
// Zero, negative, infinite and NaN values refuse the pair as a whole, so a valid nearest of 1
// beside a farthest of -10 isn't kept either.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceDistanceTest,
                         ::testing::Values(Distances{"Taken", 3.0f, 30.0f, 3.0f, 30.0f, false},
                                           Distances{"FarthestUnderNearest", 5.0f, 1.0f, 5.0f, 5.0f, false},
                                           Distances{"Zero", 0.0f, 10.0f, 2.0f, 20.0f, true},
                                           Distances{"Negative", 1.0f, -10.0f, 2.0f, 20.0f, true},
                                           Distances{"Infinite", 1.0f, std::numeric_limits<float>::infinity(), 2.0f,
                                                     20.0f, true},
                                           Distances{"NotANumber", std::nanf(""), 10.0f, 2.0f, 20.0f, true}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST(AudioSourceSpaceTest, EachRolloffFadesWithDistanceItsOwnWay) {
    TestEngine t;
    auto* source = GameObject::Create("Hall")->AddComponent<AudioSource>();
    source->SetDistances(2.0f, 10.0f);
    struct Case {
        float distance;
        float logarithmic;
        float linear;
    };
    // The distance is held between 2 and 10. Logarithmic is nearest / distance: 2/4 = 0.5 at 4,
    // and 2/10 = 0.2 from 10 on, so it never reaches silence. Linear is (10 - distance) / (10 -
    // 2): 6/8 = 0.75 at 4, and 0 from 10 on. A NaN distance gives full gain in both modes.
    for (const Case& c :
         {Case{0.0f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 1.0f}, Case{4.0f, 0.5f, 0.75f}, Case{8.0f, 0.25f, 0.25f},
          Case{10.0f, 0.2f, 0.0f}, Case{100.0f, 0.2f, 0.0f}, Case{std::nanf(""), 1.0f, 1.0f}}) {
        // The mode is switched on the same source, so DistanceGain has to read it at each call and
        // not keep an earlier curve.
        source->rolloffMode = AudioRolloffMode::Logarithmic;
        EXPECT_FLOAT_EQ(source->DistanceGain(c.distance), c.logarithmic) << c.distance;
        source->rolloffMode = AudioRolloffMode::Linear;
        EXPECT_FLOAT_EQ(source->DistanceGain(c.distance), c.linear) << c.distance;
    }
}

// ---------------------------------------------------------------- the sound table

TEST(SoundTableTest, ReadsEachEntryAndFindsAClipByNameBeforeItsFamily) {
    TestEngine t;
    const SoundTable table = SoundTable::Parse(R"({"sounds": [
        {"clip": "Grumbo Laugh", "family": true, "role": "warning", "recipe": "GrumboLaugh", "volume": 0.7, "heard": -12},
        {"clip": "Grumbo Laugh Golden", "family": true, "role": "warning", "recipe": "GoldenLaugh", "volume": 0.2, "heard": -16},
        {"clip": "Grumbo Laugh 2", "role": "warning", "recipe": "GrumboLaugh", "volume": 0.5, "heard": -14},
        {"clip": "Ruskel Steps", "role": "steps", "recipe": "RuskelSteps", "volume": 0.4, "softest": 0.4, "loudest": 0.8, "heard": -15}
    ]})",
                                               "test");
    EXPECT_TRUE(t.log().lines.empty());
    ASSERT_EQ(table.entries().size(), 4u);
    const SoundEntry* steps = table.Find("Ruskel Steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->role, "steps");
    EXPECT_EQ(steps->recipe, "RuskelSteps");
    EXPECT_FLOAT_EQ(steps->volume, 0.4f);
    EXPECT_FLOAT_EQ(steps->softest, 0.4f);
    EXPECT_FLOAT_EQ(steps->loudest, 0.8f);
    EXPECT_DOUBLE_EQ(steps->heard, -15.0);
    // No entry has this exact name, so the lookup falls back to an entry marked as a family whose
    // name begins the one asked for.
    EXPECT_EQ(table.Find("Grumbo Laugh 1")->clip, "Grumbo Laugh");
    EXPECT_EQ(table.Find("Grumbo Laugh 2")->clip, "Grumbo Laugh 2") << "its own entry first";
    // Both "Grumbo Laugh" and "Grumbo Laugh Golden" begin this name. The shorter is listed first,
    // so taking the first match would give the wrong entry.
    EXPECT_EQ(table.Find("Grumbo Laugh Golden 1")->clip, "Grumbo Laugh Golden") << "the longest family";
    EXPECT_FLOAT_EQ(table.Find("Grumbo Laugh 1")->softest, 0.7f) << "played at its volume alone";
    // Matching runs one way: a family name may begin the asked name, but an asked name that merely
    // begins an entry finds nothing.
    EXPECT_EQ(table.Find("Ruskel"), nullptr);
    EXPECT_FLOAT_EQ(table.VolumeOf("Grumbo Laugh 1"), 0.7f);
    // An unknown clip gets 1, which leaves a volume multiplied by it unchanged.
    EXPECT_FLOAT_EQ(table.VolumeOf("Nobody"), 1.0f);
}

struct TableCase {
    const char* label;
    // One raw JSON value, put in front of a valid entry. The text that follows supplies the comma,
    // so it must not end with one.
    const char* entry;
};

class SoundTableEntryTest : public ::testing::TestWithParam<TableCase> {};

// The bad entry comes first, so finding "Turn" proves that parsing went on after the error.
TEST_P(SoundTableEntryTest, AMalformedEntryIsSkippedWithAnErrorAndTheRestKept) {
    TestEngine t;
    const std::string json =
        std::string(R"({"sounds": [)") + GetParam().entry +
        R"(, {"clip": "Turn", "role": "action", "recipe": "TurnAway", "volume": 0.05, "heard": -24}]})";
    const SoundTable table = SoundTable::Parse(json, "test");
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    ASSERT_EQ(table.entries().size(), 1u);
    EXPECT_EQ(table.entries()[0].clip, "Turn");
}

// Each row breaks the entry in its own way. The limits differ from those of clips: a volume of 0
// is refused here, while a clip length of 0 is accepted. "softest" may not exceed the volume, as
// 0.6 does over 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundTableEntryTest,
    ::testing::Values(
        TableCase{"NotAnObject", R"("Chair")"},
        TableCase{"NoClip", R"({"role": "action", "recipe": "Chair", "volume": 1, "heard": -20})"},
        TableCase{"EmptyRecipe", R"({"clip": "Chair", "role": "action", "recipe": "", "volume": 1, "heard": -20})"},
        TableCase{"NoHeard", R"({"clip": "Chair", "role": "action", "recipe": "Chair", "volume": 1})"},
        TableCase{"HeardOverFullScale", R"({"clip": "Chair", "role": "action", "recipe": "Chair", "heard": 3})"},
        TableCase{"SilentVolume",
                  R"({"clip": "Chair", "role": "action", "recipe": "Chair", "volume": 0, "heard": -20})"},
        TableCase{"VolumeOverOne",
                  R"({"clip": "Chair", "role": "action", "recipe": "Chair", "volume": 2, "heard": -20})"},
        TableCase{
            "SoftestOverVolume",
            R"({"clip": "Chair", "role": "action", "recipe": "Chair", "volume": 0.5, "softest": 0.6, "heard": -20})"},
        TableCase{"FamilyNotABool",
                  R"({"clip": "Chair", "family": "yes", "role": "action", "recipe": "Chair", "heard": -20})"}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Each block has its own assets and engine, both destroyed at its end. Current() must therefore
// read anew for each engine, or the first block's table would show up in the second.
TEST(SoundTableTest, TheAssetsTableIsReadOnceAndAMissingOneLeavesEveryVolumeAsTheGameGivesIt) {
    {
        TempAssets assets;
        assets.Write(
            "Resources/Sounds.json",
            R"({"sounds": [{"clip": "Chair", "role": "action", "recipe": "Chair", "volume": 0.05, "heard": -22}]})");
        TestEngine t;
        EXPECT_FLOAT_EQ(SoundTable::Current().VolumeOf("Chair"), 0.05f);
        // Equal addresses show that both calls return the one stored table and not a newly parsed
        // copy.
        EXPECT_EQ(&SoundTable::Current(), &SoundTable::Current());
        EXPECT_TRUE(t.log().lines.empty());
    }
    {
        TempAssets assets;
        TestEngine t;
        EXPECT_TRUE(SoundTable::Current().entries().empty());
        EXPECT_FLOAT_EQ(SoundTable::Current().VolumeOf("Chair"), 1.0f);
        // Current() was called twice, yet one warning is expected: a missing table is remembered
        // for the run, unlike a missing mixer, which is looked for again.
        EXPECT_EQ(t.log().CountType(LogType::Warning), 1);
    }
    {
        TempAssets assets;
        // Here "sounds" is an object instead of an array, which spoils the whole file: one error
        // and an empty table, with no entry to skip.
        assets.Write("Resources/Sounds.json", R"({"sounds": {"Chair": 1}})");
        TestEngine t;
        EXPECT_TRUE(SoundTable::Current().entries().empty());
        EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    }
}

}  // namespace
