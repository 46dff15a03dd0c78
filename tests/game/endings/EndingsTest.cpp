// The two endings of the game, reached as the last level reaches them: by a
// direct load after a fade that left the volume at -80 dB.

#include <gtest/gtest.h>

#include <string>

#include "Core/Others/CinematicSystem.h"
#include "Levels/Endings/CreditsScreen.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace {

// Scenes are registered once for the whole suite, while each test gets its own engine in t.
class EndingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    // The Spanish locale is chosen before the first load, because the tests compare against
    // Spanish texts. The ending is then requested from a hook on the next scene load, so one step
    // is enough to be in it. A failed ASSERT in here returns from Enter only, not from the calling
    // test.
    void Enter(const std::string& ending) {
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("es"));
        t.engine().LoadFirstScene("Pre Load");
        // The name is captured by copy, so the callback does not depend on how long the caller's
        // string lives.
        t.engine().BeforeNextSceneLoad([ending] {
            engine::AudioMixer::Load("Audio/Master")->SetFloat("Master", -80.0f);
            engine::SceneManager::LoadScene(ending);
        });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), ending);
        // The volume is still exactly -80 after the first step, so a later 0 can only come from
        // the ending as it runs.
        ASSERT_EQ(Master(), -80.0f);
    }
    static float Master() {
        // The start value is neither -80 nor 0, so a read that leaves it untouched matches neither
        // comparison.
        float value = 1.0f;
        engine::AudioMixer::Load("Audio/Master")->GetFloat("Master", value);
        return value;
    }
    static bool In(const char* scene) { return engine::SceneManager::GetActiveSceneName() == scene; }

    engine::testing::TestEngine t;
};

TEST_F(EndingsTest, TheThanksScreenBringsTheVolumeBackAndLeavesForTheMenuAfterAWhile) {
    Enter("Thanks For Playing");
    ASSERT_TRUE(t.RunUntil([] { return Master() == 0.0f; }, 5.0));
    // rfind from position 0 returns 0 only when the text starts with these words.
    EXPECT_EQ(engine::GameObject::Find("Credits")->GetComponent<engine::Text>()->text().rfind("Un juego", 0), 0u);
    EXPECT_EQ(engine::GameObject::Find("Thanks Title")->GetComponent<engine::Text>()->text(), "¡Gracias por jugar!");
    const float stay = engine::FindObjectOfType<Gloamwick::Endings::CreditsScreen>()->stay;
    // Part of the stay has already gone by while the volume rose. If that took 2 seconds, this run
    // ends about 2 seconds before the stay is over.
    t.RunSeconds(stay - 4.0);
    EXPECT_TRUE(In("Thanks For Playing"));
    ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 10.0));
    EXPECT_GE(engine::Time::time(), stay);
    EXPECT_EQ(t.log().CountType(engine::LogType::Error) + t.log().CountType(engine::LogType::Exception), 0);
}

TEST_F(EndingsTest, ContinueOnTheThanksScreenLeavesAtOnceWithAFade) {
    Enter("Thanks For Playing");
    t.RunSeconds(3.0);
    engine::testing::Click(t, "Continue");
    // Taken after the click, so the 3 seconds already spent on the screen do not count.
    const float tapped = engine::Time::time();
    ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 10.0));
    EXPECT_LT(engine::Time::time() - tapped, 4.0f);
    EXPECT_GT(engine::Time::time() - tapped, 1.0f) << "it fades first";
}

TEST_F(EndingsTest, TheFinalTrailerPlaysWithTheVolumeBackThenGoesToTheMenu) {
    Enter("Final Trailer");
    auto* cinematic = engine::FindObjectOfType<CinematicSystem>();
    ASSERT_NE(cinematic, nullptr);
    ASSERT_TRUE(t.RunUntil([&] { return cinematic->playing; }, 5.0));
    EXPECT_EQ(cinematic->skipText->text(), "Mantén pulsada la pantalla para saltar");
    ASSERT_TRUE(t.RunUntil([] { return Master() == 0.0f; }, 5.0));
    // Ten more seconds with the volume already back show that the trailer's end leads to the menu,
    // not the end of the fade.
    t.RunSeconds(10.0);
    EXPECT_TRUE(In("Final Trailer"));
    ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 60.0));
}

TEST_F(EndingsTest, HoldingTheScreenSkipsTheFinalTrailer) {
    Enter("Final Trailer");
    auto* cinematic = engine::FindObjectOfType<CinematicSystem>();
    ASSERT_TRUE(t.RunUntil([&] { return cinematic->playing; }, 5.0));
    // The press is held until the menu appears. The previous test sees the trailer still running
    // after 10 seconds, so arriving within 3 must come from the skip.
    engine::testing::PressAt(t, {960.0f, 540.0f});
    ASSERT_TRUE(t.RunUntil([] { return In("Main Menu"); }, 3.0));
    engine::testing::Release(t);
}

}  // namespace
