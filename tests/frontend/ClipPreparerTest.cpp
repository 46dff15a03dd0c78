// The stand-in sounds are made ahead: every sound a scene plays is asked for
// before it is first heard, a mix that waits for them is the mix made
// without them, and one that does not wait is silent only until its sound
// is made, then heard from where it is by then.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenes/Scenes.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/ClipPreparer.h"
#include "frontend/SoundMixer.h"
#include "frontend/Voice.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/TestEngine.h"

namespace {

constexpr int kRate = 48000;

TEST(ClipPreparerTest, EverySoundAScenePlaysIsAskedForBeforeItIsFirstHeard) {
    Gloamwick::Scenes::RegisterAll();
    // The scenes that open with their own sound: music, a room's air, a
    // video's track, and what plays while they run on their own.
    const char* scenes[] = {"Main Menu", "Loading Screen", "Level 1",          "Level 2",
                            "Level 3",   "Final Trailer",  "TamselGames Intro"};
    // One for the run, as the game has: the videos' tracks are made once.
    frontend::ClipPreparer preparer(kRate, engine::AssetsDir());
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        engine::testing::TestEngine t(30.0);
        engine::Random::InitState(99);
        Gloamwick::testing::MarkStartUpWindowsSeen();
        std::vector<std::string> late;
        int heard = 0;
        t.engine().draw = [&] {
            preparer.Gather();
            // Everything asked for so far made: a sound missing now was
            // never asked for before its first frame.
            preparer.WaitAll();
            for (const frontend::Voice& v : frontend::CollectVoices()) {
                ++heard;
                if (!preparer.Get(v.clip, v.length, v.loops, false))
                    late.push_back(v.clip + " at " + std::to_string(engine::Time::timeAsDouble()));
            }
        };
        t.engine().LoadFirstScene("Pre Load");
        const std::string name = scene;
        t.engine().BeforeNextSceneLoad([name] { engine::SceneManager::LoadScene(name); });
        t.RunSeconds(12.0);
        EXPECT_GT(heard, 0);
        EXPECT_TRUE(late.empty()) << late.front();
    }
}

TEST(ClipPreparerTest, AMixThatWaitsIsTheMixMadeWithoutAndOneThatDoesNotIsSilentUntilItsSoundIsMade) {
    engine::testing::TestEngine t(30.0);
    const std::vector<frontend::Voice> voices = {
        {1, "Menu Music", 0.0, 8.0, true, 0.4f},
        {2, "Grumbo Laugh 1", 0.0, 1.5, false, 0.4f},
    };
    constexpr int kChunk = 1600;
    const auto mix = [&](frontend::SoundMixer& mixer, const std::function<void()>& between) {
        std::vector<std::vector<float>> chunks;
        for (int i = 0; i < 20; ++i) {
            mixer.Update(voices);
            std::vector<float> out(2 * kChunk);
            mixer.Render(out.data(), kChunk);
            chunks.push_back(std::move(out));
            if (i == 0) between();
        }
        return chunks;
    };
    frontend::SoundMixer plain(kRate);
    const auto expected = mix(plain, [] {});

    frontend::ClipPreparer waited(kRate, "/nonexistent");
    frontend::SoundMixer waiting(kRate);
    waiting.SetPreparer(&waited, true);
    EXPECT_EQ(mix(waiting, [] {}), expected);

    // Asked for in the first frame: not made by then, whatever the threads
    // do, for the question and the queueing are one step.
    frontend::ClipPreparer ahead(kRate, "/nonexistent");
    frontend::SoundMixer live(kRate);
    live.SetPreparer(&ahead, false);
    const auto chunks = mix(live, [&] { ahead.WaitAll(); });
    ASSERT_EQ(chunks.size(), expected.size());
    EXPECT_EQ(chunks[0], std::vector<float>(2 * kChunk, 0.0f));
    bool sounds = false;
    for (float s : expected[0]) sounds = sounds || s != 0.0f;
    EXPECT_TRUE(sounds) << "the first chunk is not silent when its sound is there";
    for (std::size_t i = 1; i < chunks.size(); ++i) EXPECT_EQ(chunks[i], expected[i]) << "chunk " << i;
}

}  // namespace
