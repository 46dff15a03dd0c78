// The window's sound path: the engine's sources and the master mixer
// rendered into a buffer frame by frame, as the sound card would hear them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Scenes/SceneFade.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/SoundTable.h"
#include "engine/GameObject.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"
#include "frontend/ClipSynth.h"
#include "frontend/SoundMixer.h"
#include "frontend/Voice.h"
#include "support/TestEngine.h"

namespace {

constexpr int kRate = 48000;

class SoundMixerTest : public ::testing::Test {
protected:
    // One frame of the game, then the frame's share of sound.
    // Alongside, the same sounds at full gain: the measure of what each
    // frame should hold, whatever the sound's own shape.
    void Step() {
        t.Step();
        std::vector<frontend::Voice> voices = frontend::CollectVoices();
        mixer.Update(voices);
        for (auto& v : voices) v.gain = 1.0f;
        reference.Update(voices);
        const int frames = kRate / 30;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(frames) * 2, 0.0f);
        full.resize(out.size(), 0.0f);
        mixer.Render(out.data() + at, frames);
        reference.Render(full.data() + at, frames);
    }
    double Gain(std::size_t from, std::size_t to) const {
        double sum = 0.0;
        double ref = 0.0;
        for (std::size_t f = from; f < to; ++f) {
            sum += static_cast<double>(out[2 * f]) * out[2 * f];
            ref += static_cast<double>(full[2 * f]) * full[2 * f];
        }
        return ref > 0.0 ? std::sqrt(sum / ref) : -1.0;
    }
    // Root mean square of the left channel over the frames [from, to).
    double Rms(std::size_t from, std::size_t to) const {
        double sum = 0.0;
        for (std::size_t f = from; f < to; ++f) sum += static_cast<double>(out[2 * f]) * out[2 * f];
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
    }
    std::size_t Frames() const { return out.size() / 2; }

    engine::testing::TestEngine t{30.0};
    frontend::SoundMixer mixer{kRate};
    frontend::SoundMixer reference{kRate};
    std::vector<float> out;
    std::vector<float> full;
};

TEST_F(SoundMixerTest, TheFadeRampsTheMasterVolumeUpFromSilenceStepByStep) {
    auto* canvas = engine::GameObject::Create("Canvas");
    Gloamwick::Scenes::BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);
    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    music->clip = std::make_shared<const engine::AudioClip>("Office Ambience", 2.0f);
    music->loop = true;
    music->Play();

    // The fade starts at -80 dB and climbs 1 dB a frame to 0: each frame
    // heard at the gain of the frame's attenuation, give or take the ramp
    // within the frame.
    std::vector<double> gain;
    for (int i = 0; i < 100; ++i) {
        const std::size_t from = Frames();
        Step();
        gain.push_back(Gain(from, Frames()));
    }
    const auto& changes = engine::AudioMixer::Load("Audio/Master")->history();
    ASSERT_GE(changes.size(), 81u);
    EXPECT_FLOAT_EQ(changes.front().value, -80.0f);
    EXPECT_FLOAT_EQ(changes.back().value, 0.0f);
    for (std::size_t i = 2; i < 78; ++i) {
        if (gain[i] < 0.0) continue;  // a silent stretch of the sound itself
        EXPECT_GT(gain[i], gain[i - 1]) << "frame " << i;
    }
    // Every 20 frames the level grows by about 20 dB, a factor of ten.
    for (std::size_t i : {20u, 40u}) {
        std::size_t j = i;
        while (j < i + 10 && !(gain[j] > 0.0 && gain[j + 20] > 0.0)) ++j;
        ASSERT_GT(gain[j], 0.0) << j;
        EXPECT_NEAR(gain[j + 20] / gain[j], 10.0, 1.5) << "frames " << j << " to " << j + 20;
    }
    // Once it is done the sound plays at full volume.
    for (std::size_t i = 90; i < 100; ++i) {
        if (gain[i] >= 0.0) {
            EXPECT_NEAR(gain[i], 1.0, 1e-3) << i;
        }
    }
}

TEST_F(SoundMixerTest, AOneShotIsHeardAtTheSourceVolumeTimesItsScaleAndThenStops) {
    auto* source = engine::GameObject::Create("Hall")->AddComponent<engine::AudioSource>();
    // A sound made for full volume, well under the mix's ceiling there.
    const auto laugh = std::make_shared<const engine::AudioClip>("Vent Turn Back", 1.0f);
    Step();
    source->PlayOneShot(laugh, 1.0f);
    const std::size_t loudFrom = Frames();
    for (int i = 0; i < 45; ++i) Step();
    const std::size_t loudTo = Frames();

    source->SetVolume(0.8f);
    source->PlayOneShot(laugh, 0.5f);
    const std::size_t softFrom = Frames();
    for (int i = 0; i < 45; ++i) Step();
    const std::size_t softTo = Frames();

    // Measured in the sound's middle, away from its edges.
    const std::size_t edge = kRate / 10;
    const double loud = Rms(loudFrom + edge, loudFrom + kRate - edge);
    const double soft = Rms(softFrom + edge, softFrom + kRate - edge);
    ASSERT_GT(loud, 0.01);
    EXPECT_NEAR(soft / loud, 0.4, 0.02);
    // A second after it began it has ended.
    EXPECT_LT(Rms(loudFrom + kRate + kRate / 20, loudTo), 1e-6);
    EXPECT_LT(Rms(softFrom + kRate + kRate / 20, softTo), 1e-6);
}

TEST(SoundMixerVoices, DifferentClipsSoundDifferent) {
    // Each clip without a file gets its own sound, so two cues are told apart by ear.
    auto render = [](const char* clip) {
        frontend::SoundMixer mixer{kRate};
        frontend::Voice v;
        v.id = 1;
        v.clip = clip;
        v.length = 1.0;
        v.gain = 1.0f;
        mixer.Update({v});
        std::vector<float> out(2 * 4800, 0.0f);
        mixer.Render(out.data(), 4800);
        return out;
    };
    const std::vector<const char*> clips = {"Turn", "Chair", "Shock", "Charge", "Door Open", "Fan Click"};
    std::vector<std::vector<float>> rendered;
    for (const char* c : clips) rendered.push_back(render(c));
    for (std::size_t a = 0; a < clips.size(); ++a)
        for (std::size_t b = a + 1; b < clips.size(); ++b)
            EXPECT_NE(rendered[a], rendered[b]) << clips[a] << " " << clips[b];
    EXPECT_EQ(render("Turn"), rendered[0]);
}

TEST(SoundMixerVoices, AClipWithItsOwnSamplesPlaysThemAtItsGain) {
    frontend::SoundMixer mixer{kRate};
    std::vector<float> samples(2 * 2400);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2 ? -0.5f : 0.25f);
    mixer.SetSamples("Door Open", samples);
    frontend::Voice v;
    v.id = 7;
    v.clip = "Door Open";
    v.length = 0.05;  // 2,400 frames
    v.offset = 0.2;   // first heard after it had already ended: nothing to hear
    v.gain = 0.5f;
    mixer.Update({v});
    std::vector<float> out(2 * 3000, 0.0f);
    mixer.Render(out.data(), 3000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));

    frontend::SoundMixer fresh{kRate};
    fresh.SetSamples("Door Open", samples);
    v.offset = 0.0;
    v.length = 1.0;
    fresh.Update({v});
    std::vector<float> heard(2 * 2000, 0.0f);
    fresh.Render(heard.data(), 1000);  // the gain ramps up from silence here
    std::fill(heard.begin(), heard.end(), 0.0f);
    fresh.Render(heard.data(), 1000);
    // Left and right as the file has them, at half volume.
    EXPECT_NEAR(heard[2 * 500], 0.125f, 1e-4f);
    EXPECT_NEAR(heard[2 * 500 + 1], -0.25f, 1e-4f);
}

}  // namespace

namespace {

// Several loud sounds at once, as an attack over a slam over a laugh: the
// mix is held under its ceiling and not crushed far below it.
struct LoudMix {
    const char* what;
    std::vector<const char*> clips;
    float gain;
};

class SoundMixerCeiling : public ::testing::TestWithParam<LoudMix> {};

TEST_P(SoundMixerCeiling, NoSampleOfTheMixReachesFullScale) {
    const LoudMix& mix = GetParam();
    frontend::SoundMixer mixer{kRate};
    std::vector<frontend::Voice> voices;
    for (const char* clip : mix.clips) {
        frontend::Voice v;
        v.id = voices.size() + 1;
        v.clip = clip;
        v.length = 2.0;
        v.gain = mix.gain;
        voices.push_back(v);
    }
    std::vector<float> out(2 * kRate);
    float peak = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        mixer.Update(voices);
        mixer.Render(out.data(), kRate / 30);
        for (std::size_t i = 0; i < 2u * kRate / 30; ++i) peak = std::max(peak, std::fabs(out[i]));
    }
    EXPECT_LE(peak, frontend::SoundMixer::kCeiling) << mix.what;
    EXPECT_GT(peak, 0.7f) << mix.what << ": held, not crushed";
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, SoundMixerCeiling,
    ::testing::Values(LoudMix{"every attack at once",
                              {"Grumbo Jumpscare", "Ruskel Jumpscare Left", "Vantrel Jumpscare", "Quibbet Jumpscare",
                               "Phantom Quibbet Jumpscare", "Drossa Jumpscare Front"},
                              1.0f},
                      LoudMix{"an attack over the slam and the laugh",
                              {"Vantrel Jumpscare", "Door Open", "Grumbo Laugh 1", "Door Forcing", "Office Ambience"},
                              1.0f}),
    [](const auto& tested) {
        return tested.index == 0 ? std::string("EveryAttack") : std::string("AttackOverSlamAndLaugh");
    });

// Each stand-in of the sound table as the game plays it, at the volume the
// table says the game gives it: heard at the table's loudness, never at full
// scale, a loop that wraps without a step.
class StandIns : public ::testing::TestWithParam<engine::SoundEntry> {};

TEST_P(StandIns, HeardAtTheTablesLoudnessNeverAtFullScale) {
    const engine::SoundEntry& e = GetParam();
    ASSERT_TRUE(frontend::RoleNamed(e.role)) << e.clip << ": role " << e.role;
    ASSERT_TRUE(frontend::HasRecipe(e.recipe)) << e.clip << ": recipe " << e.recipe;
    const frontend::SoundRole role = *frontend::RoleNamed(e.role);
    const bool whole = role == frontend::SoundRole::Ambience || role == frontend::SoundRole::Music ||
                       role == frontend::SoundRole::Static;
    // A family's first member; a loop as long as a room's.
    const std::string clip = e.family ? e.clip + "1" : e.clip;
    const double length = whole ? 12.0 : 1.0;
    const std::vector<float> s = frontend::RenderStandIn(clip, length, whole, kRate);
    ASSERT_EQ(s.size(), 2u * static_cast<std::size_t>(length * kRate));
    EXPECT_EQ(s, frontend::RenderStandIn(clip, length, whole, kRate)) << "the same every time";
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_LT(peak, frontend::SoundMixer::kCeiling);
    // The loudest are rounded off under the ceiling, a little under their mark.
    const double heard = frontend::LevelDb(s, kRate, whole ? 0.0 : 0.05);
    EXPECT_NEAR(heard, e.heard, e.heard > -14.0 ? 3.0 : 0.5) << clip << " at volume " << e.volume;
    if (whole) {
        double step = 0.0;
        for (std::size_t i = 2; i < s.size(); i += 2)
            step = std::max(step, static_cast<double>(std::fabs(s[i] - s[i - 2])));
        EXPECT_LE(std::fabs(s.front() - s[s.size() - 2]), step + 1e-6) << clip;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StandIns, ::testing::ValuesIn(engine::SoundTable::Current().entries()),
                         [](const auto& tested) {
                             // "Button Press" and "ButtonPress" are two clips.
                             std::string name;
                             for (char c : tested.param.clip)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The player's own cues and the room's other sounds are heard over the room
// they play in.
TEST(StandInLevels, ThePlayersCuesAreHeardOverTheRoom) {
    const double room = frontend::TargetLevelDb("Office Ambience");
    for (const char* clip : {"Turn", "Turn Back", "Chair", "Flashlight", "Charge", "Cell Complete", "Shock",
                             "Fan Click", "Menu Click", "Confirm", "Power Off"})
        EXPECT_GE(frontend::TargetLevelDb(clip) - room, 6.0) << clip;
    const double house = frontend::TargetLevelDb("House Ambience");
    for (const char* clip : {"Wish", "Wosh", "Light On", "Light Off", "Drossa Step 1"})
        EXPECT_GE(frontend::TargetLevelDb(clip) - house, 6.0) << clip;
}

// Ruskel's steps are told from the forced door by ear: footfalls on a board
// are bright where the door's blows are low thuds.
TEST(StandInLevels, RuskelsStepsAreBrighterThanTheForcedDoor) {
    // The root-mean-square frequency: how fast the wave moves for its size.
    const auto brightness = [](const char* clip, bool loops) {
        const std::vector<float> s = frontend::RenderStandIn(clip, 3.0, loops, kRate);
        double moved = 0.0;
        double power = 0.0;
        for (std::size_t i = 2; i < s.size(); i += 2) {
            const double d = static_cast<double>(s[i]) - s[i - 2];
            moved += d * d;
            power += static_cast<double>(s[i]) * s[i];
        }
        return std::sqrt(moved / power) * kRate / (2.0 * 3.14159265358979);
    };
    const double steps = brightness("Ruskel Steps", false);
    const double door = brightness("Door Forcing", true);
    std::printf("[level] Ruskel's steps at %.0f Hz, the forced door at %.0f Hz\n", steps, door);
    EXPECT_GE(steps, 2.0 * door);
}

// ---- Heard from where it is.

// A steady signal of 0.25 in both channels: what comes out is each
// channel's gain, sample by sample.
class Placed : public ::testing::Test {
protected:
    Placed() {
        listener = engine::GameObject::Create("Main Camera");
        listener->AddComponent<engine::Camera>();
        source = engine::GameObject::Create("Hall")->AddComponent<engine::AudioSource>();
        source->SetSpatialBlend(1.0f);
        source->SetDistances(2.0f, 20.0f);
        source->clip = std::make_shared<const engine::AudioClip>("Steady", 100.0f);
        source->loop = true;
        mixer.SetSamples("Steady", std::vector<float>(2 * kRate, 0.25f));
    }
    // One frame: the voices as they are now, mixed for a 30th of a second.
    std::vector<float> Frame() {
        t.Step();
        mixer.Update(frontend::CollectVoices());
        std::vector<float> out(2 * kRate / 30);
        mixer.Render(out.data(), kRate / 30);
        return out;
    }
    static double Db(float x) { return 20.0 * std::log10(std::max(1e-9, static_cast<double>(x) / 0.25)); }

    engine::testing::TestEngine t{30.0};
    engine::GameObject* listener = nullptr;
    engine::AudioSource* source = nullptr;
    frontend::SoundMixer mixer{kRate};
};

struct Where {
    const char* what;
    glm::vec3 at;
    float blend;
    float yaw;    // the listener's heading
    double left;  // dB, each channel against the signal
    double right;
};

class PlacedAt : public Placed, public ::testing::WithParamInterface<Where> {};

TEST_P(PlacedAt, EachChannelHearsItsShare) {
    const Where& w = GetParam();
    source->transform()->SetPosition(w.at);
    source->SetSpatialBlend(w.blend);
    listener->transform()->SetEulerAngles({0.0f, w.yaw, 0.0f});
    source->Play();
    for (int i = 0; i < 3; ++i) Frame();  // past the rise from silence
    const std::vector<float> out = Frame();
    EXPECT_NEAR(Db(out[out.size() - 2]), w.left, 0.2) << w.what;
    EXPECT_NEAR(Db(out[out.size() - 1]), w.right, 0.2) << w.what;
}

INSTANTIATE_TEST_SUITE_P(Sides, PlacedAt,
                         ::testing::Values(
                             // Equal power: the middle is the sound as it is, one side alone +3 dB.
                             Where{"ahead", {0.0f, 0.0f, 2.0f}, 1.0f, 0.0f, 0.0, 0.0},
                             Where{"left", {-2.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 3.01, -180.0},
                             Where{"right", {2.0f, 0.0f, 0.0f}, 1.0f, 0.0f, -180.0, 3.01},
                             // Half way round to the left: panned by the sine of its bearing,
                             // -0.707, a quarter circle's share of (1 - 0.707) / 2.
                             Where{"ahead and left",
                                   {-1.0f, 0.0f, 1.0f},
                                   1.0f,
                                   0.0f,
                                   20.0 * std::log10(std::sqrt(2.0) * std::cos(0.2300524)),
                                   20.0 * std::log10(std::sqrt(2.0) * std::sin(0.2300524))},
                             // The listener turned to face the left hall: ahead of him now.
                             Where{"left, faced", {-2.0f, 0.0f, 0.0f}, 1.0f, -90.0f, 0.0, 0.0},
                             // Turned to the right: the left hall is behind him, in the middle.
                             Where{"left, from behind", {-2.0f, 0.0f, 0.0f}, 1.0f, 90.0f, 0.0, 0.0},
                             // Twice the distance at which it is full: half its level.
                             Where{"far ahead", {0.0f, 0.0f, 4.0f}, 1.0f, 0.0f, -6.02, -6.02},
                             // Past its farthest it fades no further.
                             Where{"very far ahead", {0.0f, 0.0f, 80.0f}, 1.0f, 0.0f, -20.0, -20.0},
                             // Not placed: alike in both ears, undimmed, wherever it is.
                             Where{"2D", {-8.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0, 0.0}),
                         [](const auto& tested) {
                             std::string name;
                             for (char c : std::string(tested.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(Placed, TurningTheListenerMovesTheSoundWithoutAClick) {
    source->transform()->SetPosition({-2.0f, 0.0f, 0.0f});
    source->Play();
    for (int i = 0; i < 3; ++i) Frame();
    // Half a turn in a third of a second: the hall goes from the left ear,
    // through the middle, to the right one.
    std::vector<float> heard;
    for (int i = 0; i <= 10; ++i) {
        listener->transform()->SetEulerAngles({0.0f, 180.0f * static_cast<float>(i) / 10.0f, 0.0f});
        const std::vector<float> out = Frame();
        heard.insert(heard.end(), out.begin(), out.end());
    }
    for (int i = 0; i < 8; ++i) Frame();
    const std::vector<float> after = Frame();
    EXPECT_NEAR(Db(after[after.size() - 1]), 3.01, 0.2) << "the right ear";
    EXPECT_LT(after[after.size() - 2], 1e-4f) << "the left ear";
    // No step from one sample to the next bigger than the turn itself needs.
    float step = 0.0f;
    for (std::size_t i = 2; i < heard.size(); ++i) step = std::max(step, std::fabs(heard[i] - heard[i - 2]));
    EXPECT_LT(step, 0.25f * 1.5f / static_cast<float>(kRate / 30)) << "a click";
}

}  // namespace
