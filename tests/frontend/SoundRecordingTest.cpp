// Scripted nights recorded as a player hears them (the game's sound written
// on the game clock, as --record-audio does) and measured: the ambience under
// the warnings, the warnings over it, the attacks over everything, the
// screens between the levels, the master fade and the mix's ceiling.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Core/Others/StaticGameOver.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "Levels/Level2/Enemies/PhantomQuibbet.h"
#include "Levels/Level2/Enemies/Quibbet.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Scenes/Scenes.h"
#include "engine/Assets.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/SoundTable.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Timeline/PlayableDirector.h"
#include "frontend/ClipSynth.h"
#include "frontend/ScreensTable.h"
#include "frontend/SoundOutput.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/GameProcess.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"
#include "support/WavLevels.h"

namespace {

using Level1 = Gloamwick::Level1::GameController;
using Level2 = Gloamwick::Level2::GameController;

// The fade from black climbs 1 dB a frame from -80 dB: 80 frames at 31 fps.
constexpr double kFadeDone = 80.0 / 31.0 + 0.2;

class RecordedNight : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    // "Pre Load", then `scene`, every frame's sound into the recording;
    // `tune` runs once the scene is built, before anything in it starts.
    void Open(const std::string& scene, const std::function<void()>& tune,
              const std::filesystem::path& assets = engine::AssetsDir()) {
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        Gloamwick::testing::MarkStartUpWindowsSeen();
        sound = std::make_unique<frontend::SoundOutput>(
            frontend::SoundOutput::Options{.device = false, .record = File(), .assets = assets});
        t.engine().draw = [this] {
            sound->Frame();
            WatchAttacks();
        };
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), scene);
        tune();
        t.Step();
    }

    std::filesystem::path File() const { return t.dataDir() / "night.wav"; }

    gametest::Recording Stop() {
        EXPECT_TRUE(sound->Finish());
        auto recording = gametest::ReadWav(File());
        EXPECT_TRUE(recording.has_value());
        return recording.value_or(gametest::Recording{});
    }

    // When each sound of a clip whose name starts with `clip` began, on any
    // source of the scene.
    static std::vector<double> Onsets(const std::string& clip) {
        std::vector<double> at;
        for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
            for (const auto& played : source->played())
                if (played.clip.starts_with(clip)) at.push_back(played.startTime);
        std::sort(at.begin(), at.end());
        return at;
    }

    // The first frame an attack sequence played in.
    void WatchAttacks() {
        if (attackAt >= 0.0) return;
        for (const auto* director : engine::FindObjectsOfType<engine::PlayableDirector>())
            if (director->state() == engine::PlayState::Playing && director->playableAsset &&
                director->playableAsset->name().find("Jumpscare") != std::string::npos)
                attackAt = engine::Time::timeAsDouble();
    }

public:
    // At the computer, the cells charged through their buttons until the
    // progress reads `target`, and back to the desk.
    void ChargeTo(int target) {
        auto& game = *engine::FindObjectOfType<Level1>();
        engine::testing::Click(t, "To PC");
        ASSERT_TRUE(t.RunUntil([&] { return !game.player().isMoving(); }, 5.0));
        for (int cell = 1; game.pc().pTotal() < target && cell <= 4; ++cell) {
            const std::string name = "Cell " + std::to_string(cell);
            engine::testing::Press(t, name);
            t.RunUntil([&] { return game.pc().pTotal() >= target || game.pc().cells[cell - 1]->completed(); }, 30.0);
            engine::testing::Release(t, name);
        }
        ASSERT_GE(game.pc().pTotal(), target);
    }

protected:
    engine::testing::TestEngine t{31.0};
    std::unique_ptr<frontend::SoundOutput> sound;
    double attackAt = -1.0;
};

// ---- What the player is told to listen for stands out of the room.

Level1& Office() { return *engine::FindObjectOfType<Level1>(); }

struct Warning {
    const char* what;
    const char* scene;
    const char* clip;
    std::function<void()> alone;                // the visitor alone, coming soon
    std::function<void(RecordedNight&)> bring;  // what lets him come
    // Measured this long after the onset: a sound that swells as he nears
    // is heard long before he strikes, not at its first faint sample.
    double after = 0.0;
};

class Warnings : public RecordedNight, public ::testing::WithParamInterface<Warning> {};

TEST_P(Warnings, EachWarningStandsTenDbOverTheAmbienceAtItsOnset) {
    const Warning& w = GetParam();
    Open(w.scene, w.alone);
    // The room alone, once the fade from black is over.
    t.RunSeconds(5.0 - engine::Time::timeAsDouble());
    w.bring(*this);
    ASSERT_TRUE(t.RunUntil([&] { return !Onsets(w.clip).empty(); }, 60.0)) << w.what;
    t.RunSeconds(1.0 + w.after);
    const std::vector<double> onsets = Onsets(w.clip);
    const gametest::Recording night = Stop();

    const double ambience = night.Db(kFadeDone, 5.0);
    EXPECT_GT(ambience, -50.0) << "the room is heard";
    EXPECT_LT(ambience, -30.0) << "the room stays under everything";
    for (double onset : onsets) {
        const double at = onset + w.after;
        const double warning = night.Loudest(at, at + 0.4).db;
        std::printf("[level] %s at %.2f s: %.1f dBFS over an ambience of %.1f dBFS (%+.1f dB)\n", w.what, at, warning,
                    ambience, warning - ambience);
        EXPECT_GE(warning - ambience, 10.0) << w.what << " at " << at << " s";
    }
    EXPECT_EQ(night.FullScale(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Visitors, Warnings,
                         ::testing::Values(Warning{"Grumbo's laugh", "Level 1", "Grumbo Laugh",
                                                   [] {
                                                       Office()._pc->chargeDelay = 0.001f;
                                                       Office()._grumbo->timeForSpawn = 2.0f;
                                                       Office()._ruskel->active = false;
                                                       Office()._vantrel->active = false;
                                                   },
                                                   [](RecordedNight& n) { n.ChargeTo(20); }},
                                           // His first steps are his softest: played at 0.4 of their volume.
                                           Warning{"Ruskel's steps", "Level 1", "Ruskel Steps",
                                                   [] {
                                                       Office()._pc->chargeDelay = 0.001f;
                                                       Office()._ruskel->timeForSpawn = 2.0f;
                                                       Office()._ruskel->timeForAttack = 12.0f;
                                                       Office()._ruskel->hintSounds = 4;
                                                       Office()._grumbo->active = false;
                                                       Office()._vantrel->active = false;
                                                   },
                                                   [](RecordedNight& n) { n.ChargeTo(40); }},
                                           Warning{"the door being forced", "Level 1", "Door Forcing",
                                                   [] {
                                                       Office()._grumbo->active = false;
                                                       Office()._ruskel->active = false;
                                                       Office()._vantrel->active = false;
                                                   },
                                                   [](RecordedNight&) { Office()._vantrel->active = true; }},
                                           // His tapping swells as he crawls nearer: heard a quarter of his way in.
                                           Warning{"Quibbet in the vent", "Level 2", "Quibbet In The Vent",
                                                   [] {
                                                       auto& vent = *engine::FindObjectOfType<Level2>();
                                                       vent.phantomQuibbet.active = false;
                                                       vent.quibbet.timeSpawn = 6.0f;
                                                       vent.quibbet.timeAttack = 30.0f;
                                                   },
                                                   [](RecordedNight&) {}, 7.5},
                                           // Played at 0.05 of their volume, under the quietest room.
                                           Warning{
                                               "Drossa's steps", "Level 3", "Drossa Step",
                                               [] { engine::FindObjectOfType<Level3::Drossa>()->maxTimeSpawn = 6.0f; },
                                               [](RecordedNight&) {}}),
                         [](const auto& tested) {
                             std::string name = tested.param.clip;
                             std::erase(name, ' ');
                             return name;
                         });

struct Attack {
    const char* who;
    std::function<void(Level1&)> alone;
    std::function<void(RecordedNight&)> bring;
};

class Level1Attacks : public RecordedNight, public ::testing::WithParamInterface<Attack> {};

TEST_P(Level1Attacks, TheJumpscareIsTheLoudestMomentOfTheNight) {
    const Attack& a = GetParam();
    Open("Level 1", [&] {
        auto& game = *engine::FindObjectOfType<Level1>();
        game._pc->chargeDelay = 0.001f;
        a.alone(game);
    });
    t.RunSeconds(3.0);
    a.bring(*this);
    ASSERT_TRUE(t.RunUntil([&] { return attackAt >= 0.0; }, 90.0)) << a.who;
    ASSERT_TRUE(t.RunUntil([] { return StaticGameOver::Instance()->GameOverMenu->activeSelf(); }, 20.0));
    const gametest::Recording night = Stop();

    const auto attack = night.Loudest(attackAt, attackAt + 2.0);
    // The frame the attack starts in is mixed over the step that led to it.
    const auto before = night.Loudest(0.0, attackAt - 1.0 / 31.0);
    const auto whole = night.Loudest(0.0, night.Seconds());
    std::printf("[level] %s's jumpscare: %.1f dBFS at %.2f s; loudest before it %.1f dBFS at %.2f s\n", a.who,
                attack.db, attack.at, before.db, before.at);
    EXPECT_GE(attack.db, -12.0);
    EXPECT_GE(attack.db - before.db, 3.0) << "louder than anything before it";
    EXPECT_GE(whole.at, attackAt - 0.01);
    EXPECT_LE(whole.at, attackAt + 2.0);
    EXPECT_EQ(night.FullScale(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Attackers, Level1Attacks,
                         ::testing::Values(Attack{"Grumbo",
                                                  [](Level1& g) {
                                                      g._grumbo->timeForSpawn = 2.0f;
                                                      g._grumbo->timeForAttack = 5.0f;
                                                      g._ruskel->active = false;
                                                      g._vantrel->active = false;
                                                  },
                                                  [](RecordedNight& n) { n.ChargeTo(20); }},
                                           // The door gives way, the power fails, and he comes in the dark.
                                           Attack{"Vantrel",
                                                  [](Level1& g) {
                                                      g._vantrel->timeToOpen = 6.0f;
                                                      g._grumbo->active = false;
                                                      g._ruskel->active = false;
                                                  },
                                                  [](RecordedNight&) {}}),
                         [](const auto& tested) { return std::string(tested.param.who); });

TEST_F(RecordedNight, TheMasterFadeIsHeardAsARampUpToTheRoom) {
    Open("Level 1", [] {
        auto& game = *engine::FindObjectOfType<Level1>();
        game._grumbo->active = false;
        game._ruskel->active = false;
        game._vantrel->active = false;
    });
    t.RunSeconds(6.0);
    const gametest::Recording night = Stop();

    // Stretches of 5 frames: the fade gives each 5 dB more than the last,
    // until the room plays at its own level.
    const double frame = 1.0 / 31.0;
    std::vector<double> levels;
    for (int k = 0; k < 16; ++k) levels.push_back(night.Db((1 + 5 * k) * frame, (6 + 5 * k) * frame));
    // Measured where it rises out of the 16-bit floor.
    for (std::size_t k = 7; k + 1 < levels.size(); ++k) {
        EXPECT_GT(levels[k] - levels[k - 1], 2.5) << "stretch " << k;
        EXPECT_LT(levels[k] - levels[k - 1], 7.5) << "stretch " << k;
    }
    const double room = night.Db(kFadeDone, 6.0);
    std::printf("[level] fade: %.1f, %.1f, %.1f ... %.1f dBFS, then the room at %.1f dBFS\n", levels[7], levels[8],
                levels[9], levels[14], room);
    EXPECT_NEAR(levels[15], room, 3.0);
}

// A file named after a clip takes its stand-in's place.
TEST_F(RecordedNight, ASoundFileUnderTheAssetsReplacesTheStandIn) {
    engine::testing::TempDir assets;
    {
        frontend::WavWriter file(assets.path() / "Office Ambience.wav", frontend::SoundOutput::kRate);
        std::vector<float> tone(2 * frontend::SoundOutput::kRate);
        for (std::size_t f = 0; f < tone.size() / 2; ++f)
            tone[2 * f] = tone[2 * f + 1] =
                0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * f / 48000.0));
        file.Write(tone.data(), static_cast<int>(tone.size() / 2));
        ASSERT_TRUE(file.Close());
    }
    Open(
        "Level 1",
        [] {
            auto& game = *engine::FindObjectOfType<Level1>();
            game._grumbo->active = false;
            game._ruskel->active = false;
            game._vantrel->active = false;
        },
        assets.path());
    t.RunSeconds(6.0);
    const gametest::Recording night = Stop();
    // A sine of 0.25 is 0.177 root mean square: -15 dBFS, the file's and not the stand-in's.
    EXPECT_NEAR(night.Db(kFadeDone, 6.0), -15.05, 1.0);
}

// ---- Level 2: the catch is heard, not cut to silence.

TEST_F(RecordedNight, Level2TheCatchIsHeard) {
    Open("Level 2", [] {
        auto& game = *engine::FindObjectOfType<Level2>();
        game.phantomQuibbet.active = false;
        game.quibbet.timeSpawn = 1.0f;
        game.quibbet.timeAttack = 3.0f;
    });
    auto& game = *engine::FindObjectOfType<Level2>();
    ASSERT_TRUE(t.RunUntil([&] { return game.isGameOver(); }, 60.0));
    const double caught = engine::Time::timeAsDouble();
    t.RunSeconds(2.5);
    const gametest::Recording night = Stop();

    const auto scream = night.Loudest(caught, caught + 2.0);
    const auto before = night.Loudest(0.0, caught - 1.0 / 31.0);
    std::printf("[level] level 2's catch: %.1f dBFS at %.2f s; loudest before it %.1f dBFS\n", scream.db, scream.at,
                before.db);
    EXPECT_GE(scream.db, -12.0);
    EXPECT_GE(scream.db - before.db, 3.0);
    // No stretch of a quarter second after the catch falls silent.
    for (double at = caught; at + 0.25 <= caught + 1.5; at += 0.25)
        EXPECT_GT(night.Db(at, at + 0.25), -30.0) << "at " << at - caught << " s after the catch";
    EXPECT_EQ(night.FullScale(), 0u);
}

// ---- The menu: every button clicks, the level list's "Play" as well
// (the list rebinds its buttons each time it is shown).

TEST_F(RecordedNight, TheLevelListsPlayButtonsClickLikeEveryOtherButton) {
    Open("Main Menu", [] {});
    t.RunSeconds(kFadeDone);
    engine::testing::Click(t, "Levels");
    t.RunSeconds(0.5);
    ASSERT_EQ(Onsets("Menu Click").size(), 1u) << "the menu's own button";
    engine::testing::Click(t, "Play Level 1");
    t.Step();
    const std::vector<double> clicks = Onsets("Menu Click");
    EXPECT_EQ(clicks.size(), 2u) << "the level's Play button";
    // And it still leaves for the level.
    EXPECT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Loading Screen"; }, 10.0));
    Stop();
}

// ---- The careful night of screens.table's "level1-win", as a player with
// headphones hears it.

// Loud moments (50 ms stretches at least 6 dB over the night's middle level)
// heard at least 6 dB louder in one ear than in the other.
struct Sides {
    int loud = 0;
    int left = 0;
    int right = 0;
};

Sides CountSides(const gametest::Recording& night) {
    const auto span = static_cast<std::size_t>(night.rate / 20);
    std::vector<std::array<double, 3>> windows;  // left, right, both: mean squares
    for (std::size_t f = 0; f + span <= night.Frames(); f += span) {
        double l = 0.0, r = 0.0;
        for (std::size_t i = f; i < f + span; ++i) {
            l += static_cast<double>(night.pcm[2 * i]) * night.pcm[2 * i];
            r += static_cast<double>(night.pcm[2 * i + 1]) * night.pcm[2 * i + 1];
        }
        windows.push_back({l / span, r / span, (l + r) / (2.0 * span)});
    }
    const auto db = [](double ms) { return ms > 0.0 ? 10.0 * std::log10(ms / (32768.0 * 32768.0)) : -200.0; };
    std::vector<double> levels;
    for (const auto& w : windows) levels.push_back(db(w[2]));
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
    const double middle = levels[levels.size() / 2];
    Sides sides;
    for (const auto& w : windows) {
        if (db(w[2]) < middle + 6.0) continue;
        ++sides.loud;
        if (db(w[0]) - db(w[1]) >= 6.0) ++sides.left;
        if (db(w[1]) - db(w[0]) >= 6.0) ++sides.right;
    }
    return sides;
}

// One recording minus another of the same night: what the sounds silenced
// in the second added to the first.
gametest::Recording Minus(const gametest::Recording& a, const gametest::Recording& b) {
    gametest::Recording d = a;
    for (std::size_t i = 0; i < std::min(a.pcm.size(), b.pcm.size()); ++i)
        d.pcm[i] = static_cast<std::int16_t>(std::clamp(a.pcm[i] - b.pcm[i], -32767, 32767));
    return d;
}

class CarefulNight : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    struct Heard {
        std::string clip;
        double at;
    };
    struct Night {
        gametest::Recording sound;
        std::vector<Heard> started;  // every sound of every source, as it began
    };

    // The winning night, with 3D sound on or off, with the clips of
    // `silenced` replaced by silent files.
    Night Record(bool sound3D, const std::vector<std::string>& silenced = {}) {
        std::string error;
        const auto states = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
        const auto row =
            std::find_if(states.begin(), states.end(), [](const auto& s) { return s.name == "level1-win"; });
        EXPECT_NE(row, states.end()) << error;
        if (row == states.end()) return {};
        screens::State state = *row;
        if (!sound3D) {
            auto store = nlohmann::json::parse(state.data);
            store["Settings"]["string"] =
                R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":false})";
            state.data = store.dump();
        }
        engine::testing::TempDir files;
        for (const std::string& clip : silenced) {
            frontend::WavWriter silence(files.path() / (clip + ".wav"), frontend::SoundOutput::kRate);
            const std::vector<float> nothing(2 * frontend::SoundOutput::kRate, 0.0f);
            silence.Write(nothing.data(), frontend::SoundOutput::kRate);
            EXPECT_TRUE(silence.Close());
        }
        Night night;
        const auto wav = files.path() / "night.wav";
        std::unique_ptr<frontend::SoundOutput> sound;
        std::set<std::tuple<const void*, std::string, double>> seen;
        EXPECT_TRUE(screens::Play(t, state, error, [&] {
            sound = std::make_unique<frontend::SoundOutput>(
                frontend::SoundOutput::Options{.device = false, .record = wav, .assets = files.path()});
            t.engine().draw = [&] {
                sound->Frame();
                for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
                    for (const auto& h : source->HeardNow())
                        if (seen.emplace(source, h.clip->name(), h.startTime).second)
                            night.started.push_back({h.clip->name(), h.startTime});
            };
        })) << error;
        EXPECT_TRUE(std::any_of(night.started.begin(), night.started.end(), [](const Heard& h) {
            return h.clip == "Win";
        })) << "the night was won";
        t.engine().draw = nullptr;
        EXPECT_TRUE(sound->Finish());
        sound.reset();
        night.sound = gametest::ReadWav(wav).value_or(gametest::Recording{});
        EXPECT_GT(night.sound.Frames(), 0u);
        return night;
    }

    static std::vector<double> OnsetsOf(const Night& night, const std::vector<std::string>& clips) {
        std::vector<double> at;
        for (const Heard& h : night.started)
            if (std::find(clips.begin(), clips.end(), h.clip) != clips.end()) at.push_back(h.at);
        return at;
    }

    engine::testing::TestEngine t{screens::kFps};
};

TEST_F(CarefulNight, With3DSoundTheVisitorsAreHeardFromTheirSides) {
    const Sides on = CountSides(Record(true).sound);
    const Sides off = CountSides(Record(false).sound);
    std::printf("[level] 3D sound on: %d loud moments, %d louder left by 6 dB, %d louder right\n", on.loud, on.left,
                on.right);
    std::printf("[level] 3D sound off: %d loud moments, %d louder left by 6 dB, %d louder right\n", off.loud, off.left,
                off.right);
    EXPECT_GT(on.left, 0);
    EXPECT_GT(on.right, 0);
    EXPECT_LE(2 * (off.left + off.right), on.left + on.right);
}

// Each of the player's own moves is heard over the room in the second after
// the click, and each visitor's warning 6 dB over everything already playing
// as it begins: the night recorded whole, and again with some of its sounds
// silenced, so each is measured apart from the rest.
TEST_F(CarefulNight, TheFeedbackIsHeardOverTheRoomAndTheWarningsOverEverything) {
    const std::vector<std::string> moves = {"Turn", "Turn Back", "Chair"};
    const std::vector<std::string> warnings = {"Grumbo Laugh 1", "Grumbo Laugh 2", "Ruskel Steps"};
    const std::set<std::string> room = {"Office Ambience", "Fan Loop", "Door Forcing"};
    const Night whole = Record(true);
    std::vector<std::string> allButTheRoom;
    for (const Heard& h : whole.started)
        if (!room.contains(h.clip) &&
            std::find(allButTheRoom.begin(), allButTheRoom.end(), h.clip) == allButTheRoom.end())
            allButTheRoom.push_back(h.clip);
    const Night noMoves = Record(true, moves);
    const Night roomAlone = Record(true, allButTheRoom);
    const Night noWarnings = Record(true, warnings);

    const gametest::Recording moved = Minus(whole.sound, noMoves.sound);
    int heardMoves = 0;
    for (double at : OnsetsOf(whole, moves)) {
        if (at < kFadeDone) continue;  // under the fade from black
        const double cue = moved.Loudest(at, at + 1.0).db;
        const double air = roomAlone.sound.Db(at, at + 1.0);
        if (heardMoves++ < 4)
            std::printf("[level] a move at %.2f s: %.1f dBFS over a room of %.1f dBFS\n", at, cue, air);
        EXPECT_GE(cue, air) << "the move at " << at << " s";
    }
    EXPECT_GE(heardMoves, 10);

    // What already plays as it begins: the player's answer to it comes after.
    const gametest::Recording warned = Minus(whole.sound, noWarnings.sound);
    int heardWarnings = 0;
    for (double at : OnsetsOf(whole, warnings)) {
        const double warning = warned.Loudest(at, at + 0.4).db;
        const double rest = noWarnings.sound.Loudest(at - 0.3, at + 0.05).db;
        std::printf("[level] a warning at %.2f s: %.1f dBFS over the rest's %.1f dBFS (%+.1f dB)\n", at, warning, rest,
                    warning - rest);
        EXPECT_GE(warning - rest, 6.0) << "the warning at " << at << " s";
        ++heardWarnings;
    }
    EXPECT_GE(heardWarnings, 4);
}

// Every sound any screen of the catalogue plays (the three winning nights
// among them) has its entry in the sound table, played at a volume the
// table gives it: the stand-in is made for the loudness it is really heard at.
TEST(SoundTableCoverage, EveryClipTheGamePlaysHasAStandInMadeForItsVolume) {
    Gloamwick::Scenes::RegisterAll();
    std::string error;
    const auto states = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
    ASSERT_FALSE(states.empty()) << error;
    engine::testing::TestEngine t{screens::kFps};
    std::map<std::string, std::pair<float, float>> played;  // softest and loudest
    for (const screens::State& state : states) {
        ASSERT_TRUE(screens::Play(t, state, error, [&] {
            t.engine().draw = [&] {
                for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
                    for (const auto& h : source->HeardNow()) {
                        auto [it, fresh] = played.try_emplace(h.clip->name(), h.volume, h.volume);
                        it->second = {std::min(it->second.first, h.volume), std::max(it->second.second, h.volume)};
                    }
            };
        })) << error;
        t.engine().draw = nullptr;
    }
    ASSERT_GE(played.size(), 30u);
    for (const auto& [clip, volumes] : played) {
        const engine::SoundEntry* entry = engine::SoundTable::Current().Find(clip);
        ASSERT_NE(entry, nullptr) << clip << " has no entry in Resources/Sounds.json";
        EXPECT_TRUE(frontend::HasRecipe(entry->recipe)) << clip;
        EXPECT_GE(volumes.first, entry->softest - 1e-4f) << clip << " is played softer than the table says";
        EXPECT_LE(volumes.second, entry->loudest + 1e-4f) << clip << " is played louder than the table says";
        // A sound played only at its volume is made for exactly that one.
        if (entry->softest == entry->loudest) {
            EXPECT_NEAR(volumes.first, entry->volume, 1e-4f) << clip;
        }
    }
}

// ---- The screens before a level, recorded by the real executable.

class RecordedStart : public ::testing::TestWithParam<int> {};

TEST_P(RecordedStart, IntroWarningMenuAndLoadingAreHeardOnTheGameClock) {
    const int fps = GetParam();
    engine::testing::TempDir dir;
    Gloamwick::testing::WriteStartUpWindowsSeen(dir.path() / "data");
    const auto script = dir.path() / "script.txt";
    std::ofstream(script) << "20 click New Game\n";
    const auto wav = dir.path() / "start.wav";
    const auto run = engine::testing::RunGameProcess(
        engine::testing::kEnglishSystem, "--headless --verbose --seed 5 --seconds 28 --fps " + std::to_string(fps) +
                                             " --data-dir " + (dir.path() / "data").string() + " --input " +
                                             script.string() + " --record-audio " + wav.string());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto recording = gametest::ReadWav(wav);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->channels, 2);
    EXPECT_EQ(recording->rate, 48000);
    // Exactly the game's 28 seconds, however many frames made them.
    EXPECT_EQ(recording->Frames(), 28u * 48000u);
    EXPECT_EQ(recording->FullScale(), 0u);

    // Each screen from its load to the next, as the trace times them.
    std::vector<std::pair<std::string, double>> loads;
    const std::regex line(R"(engine: ([0-9.]+) scene loaded: ([^\n]+))");
    for (auto it = std::sregex_iterator(run.err.begin(), run.err.end(), line); it != std::sregex_iterator(); ++it)
        loads.emplace_back((*it)[2].str(), std::stod((*it)[1].str()));
    loads.emplace_back("", 28.0);
    std::vector<std::string> heard;
    for (std::size_t i = 0; i + 1 < loads.size(); ++i) {
        const auto& [scene, from] = loads[i];
        if (scene == "Pre Load" || scene == "Pre Main Menu") continue;  // a frame, and a black half second
        // Past the fade from black, which every one of them opens with.
        const double start = scene == "TamselGames Intro" ? from + 1.0 : from + kFadeDone;
        const double db = recording->Db(start, loads[i + 1].second);
        std::printf("[level] %s: %.1f dBFS\n", scene.c_str(), db);
        EXPECT_GT(db, -42.0) << scene << " is heard";
        heard.push_back(scene);
    }
    for (const char* scene : {"TamselGames Intro", "Warning Message", "Main Menu", "Loading Screen"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), scene), heard.end()) << scene << " was reached";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RecordedStart, ::testing::Values(24, 31));

}  // namespace
