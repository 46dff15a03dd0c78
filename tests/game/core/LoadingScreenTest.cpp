/*
 * Checks the hand-off made by LoadingScreen::Play: store the level name, fade if asked, then
 * request the loading scene. A small menu scene supplies the service, an optional overlay and a
 * driver, and passes them out through the file's global pointers. Begin loads that scene and
 * copies the pointers into the fixture. Step then advances one frame at a time and leaves in last
 * a snapshot taken just before the frame's scene load, since the overlay cannot be inspected once
 * its scene is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Others/FadeSystem.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneServices.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Image.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Runs a piece of test code inside the Update of the next frame, so that calls
// really happen within one frame, as from a menu button.
struct DuringFrame : Behaviour {
    std::function<void()> work;
    void Update() override {
        // The work is moved out and the member cleared before the call, so it runs once, and work
        // that sets new work has it kept for the next frame. The explicit clearing matters because
        // a moved-from std::function is not guaranteed to be empty.
        if (auto w = std::move(work)) {
            work = nullptr;
            w();
        }
    }
};

// Scene builders take no arguments, so this flag carries the choice into BuildMenu and must be set
// before the scene is loaded. The pointers below it carry the built objects back out.
bool g_withFade = true;
LoadingScreen* g_loading = nullptr;
FadeSystem* g_fade = nullptr;
DuringFrame* g_driver = nullptr;

// A scene that asks for a level: the start-up holder's hand-off service, kept
// across loads as in "Pre Load", and the scene's own overlay.
void BuildMenu() {
    auto* holder = GameObject::Create("SingeltonsManager");
    Object::DontDestroyOnLoad(holder);
    g_loading = Gloamwick::Scenes::BuildLoadingScreen(holder);
    // Set to null when no overlay is built, so a pointer from an earlier test is not picked up by
    // Begin.
    g_fade = g_withFade
                 ? Gloamwick::Scenes::BuildFadeSystem(GameObject::Create("Canvas"), FadeSystem::PlayOnStart::None)
                 : nullptr;
    g_driver = GameObject::Create("Driver")->AddComponent<DuringFrame>();
}

// What was true at the end of the frame, just before its scene load applied.
struct AtLoad {
    int frame = 0;
    std::string key;      // in memory
    std::string diskKey;  // in prefs.json
    std::optional<float> master;
    // Stays at -1, which is no valid alpha, when there was no overlay to read.
    float alpha = -1.0f;
};

// Expected length of the fade-in clip in seconds; at 32 frames per second it amounts to 96 frames.
constexpr float kFadeInLength = 3.0f;

class LoadingScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Hand-off Menu", BuildMenu);
        // The loading scene itself belongs to another part of the game; when
        // it is not registered in this run, an empty stand-in will do.
        if (!SceneManager::HasScene(LoadingScreen::kLoadingScene))
            SceneManager::RegisterScene(LoadingScreen::kLoadingScene, [] { GameObject::Create("Stand-in"); });
    }

    void SetUp() override { g_withFade = true; }

    // The default of 32 frames per second makes a frame exactly 1/32 s in binary floating point,
    // so frame counts over whole seconds come out exact.
    void Begin(bool withFade = true, double fps = 32.0) {
        g_withFade = withFade;
        t.SetFps(fps);
        mixer = AudioMixer::Load("Audio/Master");
        ASSERT_NE(mixer, nullptr);
        t.engine().LoadFirstScene("Hand-off Menu");
        loading = g_loading;
        // Unlike the service, the overlay dies with the menu scene. The Ref then reads as null,
        // which lets Step and the tests ask whether it is still there.
        fade = g_fade ? Ref<FadeSystem>(g_fade) : Ref<FadeSystem>();
        loading->Initialize();  // as the start-up holder does
        t.Step();               // the overlay starts
        ASSERT_EQ(LoadingScreen::Instance(), loading);
    }

    // Reads the file itself, because PlayerPrefs would also show a value that was set but not yet
    // saved. The bracketed results tell a missing file, a missing key and an entry without its
    // "string" member apart in a failure message.
    std::string DiskKey() const {
        std::ifstream in(t.dataDir() / "prefs.json");
        if (!in) return "<no file>";
        // With exceptions turned off, unparsable text gives a discarded value, which fails the
        // is_object test below and is reported as absent.
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("SceneToLoad")) return "<absent>";
        return json["SceneToLoad"].value("string", "<not a string>");
    }
    // The hand-off's own warnings; the loading scene may log its own.
    int Ignored() { return Warnings("se ignora la peticion"); }
    int NoFade() { return Warnings("sin fundido"); }
    int Warnings(const std::string& fragment) {
        int n = 0;
        // The comparison binds before the addition, so each matching warning adds 1 and any other
        // line adds 0.
        for (const auto& l : t.log().lines)
            n += l.type == LogType::Warning && l.message.find(fragment) != std::string::npos;
        return n;
    }
    std::string Key() const {
        return PlayerPrefs::HasKey("SceneToLoad") ? PlayerPrefs::GetString("SceneToLoad") : "<absent>";
    }

    // Steps one frame, noting the state at its scene-load stage; true when
    // that frame loaded "Loading Screen".
    bool Step() {
        // Registered again for each step, as it covers only the next scene-load stage. The
        // snapshot replaces last every time, so after a load last describes the very frame that
        // made it.
        t.engine().BeforeNextSceneLoad([this] {
            AtLoad snapshot;
            snapshot.frame = Time::frameCount();
            snapshot.key = Key();
            snapshot.diskKey = DiskKey();
            float v = 0.0f;
            if (mixer->GetFloat("Master", v)) snapshot.master = v;
            if (fade) snapshot.alpha = fade->GetComponent<Image>()->color().a;
            last = snapshot;
        });
        // Comparing the scene before and after makes the result true only for the step that enters
        // the loading scene, not for later steps spent in it.
        const std::string before = SceneManager::GetActiveSceneName();
        t.Step();
        return before != LoadingScreen::kLoadingScene &&
               SceneManager::GetActiveSceneName() == LoadingScreen::kLoadingScene;
    }
    // Frames stepped until "Loading Screen" was loaded; -1 when it never was.
    int StepsUntilLoaded(int maxFrames = 400) {
        for (int i = 1; i <= maxFrames; ++i)
            if (Step()) return i;
        return -1;
    }

    TestEngine t;
    std::shared_ptr<AudioMixer> mixer;
    LoadingScreen* loading = nullptr;
    Ref<FadeSystem> fade;
    AtLoad last;
};

TEST_F(LoadingScreenTest, WithoutFadeTheKeyIsSavedAndTheLoadingSceneAskedForWithinTheCall) {
    Begin();
    // A different name is saved beforehand, so finding "Level 2" on disk proves that Play
    // overwrote and flushed it.
    PlayerPrefs::SetString("SceneToLoad", "Level 1");
    PlayerPrefs::Save();

    loading->Play("Level 2", false);
    EXPECT_FALSE(loading->invoked);
    EXPECT_EQ(Key(), "Level 2");
    EXPECT_EQ(DiskKey(), "Level 2") << "saved within the call";

    // The request is made inside Play but applied at the load stage of the next step, hence
    // exactly one frame.
    EXPECT_EQ(StepsUntilLoaded(1), 1);
    EXPECT_EQ(last.diskKey, "Level 2");
    EXPECT_TRUE(mixer->history().empty()) << "no fade, no volume change";
    EXPECT_FLOAT_EQ(*last.master, 0.0f);
    EXPECT_FLOAT_EQ(last.alpha, 1.0f) << "the overlay was left as it was";
    EXPECT_EQ(fade.get(), nullptr) << "the asking scene is gone";
    ASSERT_TRUE(LoadingScreen::Instance()) << "the service lives on with the holder";
    EXPECT_EQ(Ignored() + NoFade(), 0);
}

// Repeats the fade test at several frame rates, so the wait is shown to depend on elapsed time and
// not on a fixed number of frames.
class LoadingScreenFadeTest : public LoadingScreenTest, public ::testing::WithParamInterface<double> {};

TEST_P(LoadingScreenFadeTest, WithFadeTheKeyIsSavedFirstAndTheSceneAskedForAfterTheClipWithTheVolumeDown) {
    const double fps = GetParam();
    Begin(true, fps);
    const double calledAt = Time::timeAsDouble();
    loading->Play("Level 3", true);

    EXPECT_TRUE(loading->invoked);
    EXPECT_EQ(DiskKey(), "Level 3") << "saved before the fade starts";
    EXPECT_EQ(fade->anim->CurrentStateName(), "FadeIn");
    EXPECT_FLOAT_EQ(fade->anim->GetFloat("Speed"), 1.0f);
    float master = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("Master", master));
    // The first step of the volume ramp, from 0 to -1, is taken by Play itself and not by a later
    // frame.
    EXPECT_FLOAT_EQ(master, -1.0f) << "the ramp started within the call";

    const int frames = StepsUntilLoaded();
    // The first frame at which the clip's length has passed since the call.
    const int expected = static_cast<int>(std::ceil(kFadeInLength * fps - 1e-6));
    EXPECT_EQ(frames, expected);
    EXPECT_GE(Time::timeAsDouble() - calledAt + 1e-9, kFadeInLength);
    EXPECT_EQ(last.key, "Level 3");
    EXPECT_EQ(last.diskKey, "Level 3");
    EXPECT_FLOAT_EQ(last.alpha, 1.0f) << "black when the scene changes";
    ASSERT_TRUE(last.master.has_value());
    // The ramp has to reach its end before the clip does, otherwise the scene would change with
    // sound still playing.
    EXPECT_FLOAT_EQ(*last.master, -80.0f) << "silent when the scene changes";
    EXPECT_FALSE(LoadingScreen::Instance()->invoked);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LoadingScreenFadeTest, ::testing::Values(31.0, 61.0),
                         [](const auto& tested) { return std::to_string(static_cast<int>(tested.param)) + "fps"; });

TEST_F(LoadingScreenTest, PlayDuringTheFadeIsIgnoredWithAWarningAndTheFirstNameWins) {
    Begin();
    loading->Play("Level 2", true);
    // Moves ten frames into the fade, so both later calls arrive while invoked is still set.
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(Step());
    loading->Play("Level 3", true);
    loading->Play("Level 1", false);
    EXPECT_EQ(Ignored(), 2);
    EXPECT_EQ(Key(), "Level 2");

    // The 3 s wait is 96 frames at 32 per second and ten have been used, leaving 86. A restarted
    // wait would take the full 96 again.
    EXPECT_EQ(StepsUntilLoaded(), 96 - 10) << "the first fade's wait was not restarted";
    EXPECT_EQ(last.diskKey, "Level 2");
    // One ramp, never restarted.
    std::vector<float> values;
    for (const auto& c : mixer->history()) values.push_back(c.value);
    // One unbroken ramp from -1 to -80 in steps of 1 is 80 entries; a second ramp would add
    // entries or jump back up. The size is asserted first because back() needs a non-empty vector.
    ASSERT_EQ(values.size(), 80u);
    EXPECT_FLOAT_EQ(values.back(), -80.0f);
    for (std::size_t i = 1; i < values.size(); ++i) ASSERT_FLOAT_EQ(values[i], values[i - 1] - 1.0f);
}

struct EmptyNameCase {
    const char* label;
    // GoogleTest finds this friend through the argument's type and prints the label instead of the
    // raw bytes of the struct.
    friend void PrintTo(const EmptyNameCase& c, std::ostream* os) { *os << c.label; }
    // No value means the key is absent when Play is called; otherwise this name must survive the
    // ignored call.
    std::optional<std::string> previous;
    bool fadeIn;
};

class LoadingScreenEmptyNameTest : public LoadingScreenTest, public ::testing::WithParamInterface<EmptyNameCase> {};

TEST_P(LoadingScreenEmptyNameTest, IsIgnoredWithAWarningAndTheStoreIsLeftAlone) {
    const EmptyNameCase& c = GetParam();
    Begin();
    if (c.previous) {
        PlayerPrefs::SetString("SceneToLoad", *c.previous);
        PlayerPrefs::Save();
    }
    loading->Play("", c.fadeIn);
    EXPECT_FALSE(loading->invoked);
    EXPECT_EQ(Ignored(), 1);
    // 120 frames at 32 per second are 3.75 s, longer than the fade, so a load that was merely
    // delayed would also be caught.
    EXPECT_EQ(StepsUntilLoaded(120), -1);
    EXPECT_EQ(Key(), c.previous.value_or("<absent>"));
    EXPECT_EQ(fade->anim->CurrentStateName(), "Black") << "no fade either";
    EXPECT_TRUE(mixer->history().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreenEmptyNameTest,
                         ::testing::Values(EmptyNameCase{"NoKeyWithFade", std::nullopt, true},
                                           EmptyNameCase{"NoKeyWithoutFade", std::nullopt, false},
                                           EmptyNameCase{"KeptKeyWithFade", "Level 2", true},
                                           EmptyNameCase{"KeptKeyWithoutFade", "Level 2", false}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(LoadingScreenTest, TwoCallsWithoutFadeInOneFrameBothRunAndTheLaterNameStays) {
    Begin();
    std::vector<std::string> savedAfterEach;
    // Both calls run in the Update of one frame, ahead of its load stage, so the second comes
    // while the first request is still pending. Capturing by reference works because the Step
    // below runs the work before this function ends.
    g_driver->work = [&] {
        LoadingScreen::Instance()->Play("Level 2", false);
        savedAfterEach.push_back(DiskKey());
        LoadingScreen::Instance()->Play("Level 3", false);
        savedAfterEach.push_back(DiskKey());
    };
    EXPECT_TRUE(Step());
    EXPECT_EQ(savedAfterEach, (std::vector<std::string>{"Level 2", "Level 3"}));
    EXPECT_EQ(last.diskKey, "Level 3");
    // Play without a fade leaves invoked false, so the second call is not turned away as it would
    // be during a fade.
    EXPECT_EQ(Ignored(), 0) << "neither was seen busy";
}

struct NoOverlayCase {
    const char* label;
    friend void PrintTo(const NoOverlayCase& c, std::ostream* os) { *os << c.label; }
    bool fadeIn;
    // The warning is tied to a fade that was asked for and could not be given: one with fadeIn
    // set, none without it.
    int warnings;
};

class LoadingScreenNoOverlayTest : public LoadingScreenTest, public ::testing::WithParamInterface<NoOverlayCase> {};

TEST_P(LoadingScreenNoOverlayTest, GoesOnWithoutTheFade) {
    // The fixture's fade stays empty here, so Step leaves the snapshot's alpha at -1.
    Begin(/*withFade=*/false);
    loading->Play("Level 2", GetParam().fadeIn);
    EXPECT_FALSE(loading->invoked);
    EXPECT_EQ(NoFade(), GetParam().warnings);
    EXPECT_EQ(Ignored(), 0);
    EXPECT_EQ(StepsUntilLoaded(1), 1) << "asked for within the call";
    EXPECT_EQ(last.diskKey, "Level 2");
    EXPECT_TRUE(mixer->history().empty());
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreenNoOverlayTest,
                         ::testing::Values(NoOverlayCase{"AskedWithFade", true, 1},
                                           NoOverlayCase{"AskedWithoutFade", false, 0}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(LoadingScreenTest, HandOffIsFreeAgainOnceTheLoadingSceneWasAskedFor) {
    Begin();
    loading->Play("Level 2", true);
    // Also fails on -1, the result when the scene was never loaded.
    ASSERT_GT(StepsUntilLoaded(), 0);
    // The loading scene holds no overlay of the asking kind here; a request
    // without a fade must simply go through.
    LoadingScreen::Instance()->Play("Level 3", false);
    EXPECT_EQ(Key(), "Level 3");
    EXPECT_EQ(Ignored(), 0);
}

TEST_F(LoadingScreenTest, OnlyTheFirstLiveServiceTakesTheSlot) {
    Begin();
    auto* second = Gloamwick::Scenes::BuildLoadingScreen(nullptr);
    // Initialize on a second service changes nothing while the first one is alive.
    second->Initialize();
    EXPECT_EQ(LoadingScreen::Instance(), loading);

    Object::Destroy(loading->gameObject());
    // Checked without stepping a frame: the slot must read as empty directly after Destroy, so
    // that another service can take it at once.
    EXPECT_FALSE(LoadingScreen::Instance()) << "a destroyed service leaves the slot empty";
    second->Initialize();
    EXPECT_EQ(LoadingScreen::Instance(), second);
}

}  // namespace
