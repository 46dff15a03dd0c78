// The window's sound path: the engine's sources and the master mixer
// rendered into a buffer frame by frame, as the sound card would hear them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Scenes/SceneFade.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "frontend/ClipSynth.h"
#include "frontend/Sound.h"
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
        for (std::size_t b = a + 1; b < clips.size(); ++b) EXPECT_NE(rendered[a], rendered[b]) << clips[a] << " " << clips[b];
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
    [](const auto& info) { return info.index == 0 ? std::string("EveryAttack") : std::string("AttackOverSlamAndLaugh"); });

// Each stand-in as the game plays it, at the volume the game gives it: never
// at full scale, a loop that wraps without a step, and the player's own
// cues heard over the room they play in.
struct Heard {
    const char* clip;
    double length;
    bool loops;
    float volume;  // as the game plays it
};

class StandIns : public ::testing::TestWithParam<Heard> {};

TEST_P(StandIns, HeardOverTheRoomNeverAtFullScale) {
    const Heard& h = GetParam();
    const std::vector<float> s = frontend::RenderStandIn(h.clip, h.length, h.loops, kRate);
    ASSERT_EQ(s.size(), 2u * static_cast<std::size_t>(h.length * kRate));
    EXPECT_EQ(s, frontend::RenderStandIn(h.clip, h.length, h.loops, kRate)) << "the same every time";
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_LT(peak, frontend::SoundMixer::kCeiling);

    const double room = frontend::LevelDb(frontend::RenderStandIn("Office Ambience", 12.0, true, kRate), kRate);
    const double heard = frontend::LevelDb(s, kRate, 0.05) + 20.0 * std::log10(h.volume);
    EXPECT_GE(heard - room, 6.0) << h.clip << " at volume " << h.volume;
    if (h.loops) {
        // The last sample leads into the first as any two neighbours do.
        double step = 0.0;
        for (std::size_t i = 2; i < s.size(); i += 2) step = std::max(step, static_cast<double>(std::fabs(s[i] - s[i - 2])));
        EXPECT_LE(std::fabs(s.front() - s[s.size() - 2]), step + 1e-6) << h.clip;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, StandIns,
    ::testing::Values(Heard{"Turn", 0.4, false, 1.0f}, Heard{"Turn Back", 0.4, false, 1.0f},
                      Heard{"Chair", 0.6, false, 1.0f}, Heard{"Flashlight", 0.3, false, 0.7f},
                      Heard{"Charge", 0.1, false, 0.05f}, Heard{"Cell Complete", 0.6, false, 0.05f},
                      Heard{"Shock", 1.0, false, 0.2f}, Heard{"Fan Click", 0.2, false, 0.5f},
                      Heard{"Menu Click", 0.12, false, 1.0f}, Heard{"Door Forcing", 3.0, true, 1.0f},
                      Heard{"Quibbet In The Vent", 3.0, true, 1.0f}, Heard{"Menu Music", 25.6, true, 1.0f},
                      Heard{"Wish", 0.4, false, 0.1f}, Heard{"Light On", 0.2, false, 0.2f},
                      Heard{"Drossa Step 1", 0.4, false, 0.05f}),
    [](const auto& info) {
        std::string name = info.param.clip;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
