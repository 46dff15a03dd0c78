/*
 * Plays whole visits to the "Loading Screen" scene in a test engine and checks what a player would
 * get: the stay, the progress texts, the scene reached and the picture shown. Visit walks the
 * route in, from "Pre Load" with a stored name to the first moment of the loading scene, and notes
 * the time in began. The tests then advance frames through t and read the log, PlayerPrefs and the
 * active scene. The suite set-up must come first, since it registers the scenes these loads ask
 * for by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Levels/LoadingScreen/LoadingScreenInstance.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GC.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using Gloamwick::OtherLevels::LoadingScreenInstance;

namespace {

// The builder captures name by value because it runs when the scene is loaded, after this
// reference parameter has gone.
void RegisterStandIn(const std::string& name) {
    // Only where the game has no such scene yet, so the real one wins.
    if (!SceneManager::HasScene(name))
        SceneManager::RegisterScene(name, [name] { GameObject::Create(name + " marker"); });
}

class LoadingScreenSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The game's own scenes go in first; the HasScene check in RegisterStandIn depends on that
        // order.
        Gloamwick::Scenes::RegisterAll();
        RegisterStandIn("Pre Main Menu");
        RegisterStandIn("Main Menu");
        SceneManager::RegisterScene("Loading Target", [] { GameObject::Create("target marker"); });
    }
    void SetUp() override { SceneManager::SetBackgroundLoadSeconds(0.5); }

    // From the start-up scene into the loading scene, as the hand-off does.
    void Visit(const char* stored) {
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
        // Stored after the start-up frame and before the load is asked for, because the visit
        // consumes the key as it begins. A null pointer leaves the key unset.
        if (stored) PlayerPrefs::SetString("SceneToLoad", stored);
        SceneManager::LoadScene("Loading Screen");
        t.Step();
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "Loading Screen");
        t.Step();  // the visit begins when the scene starts, before its first frame
        began = Time::timeAsDouble();
    }
    LoadingScreenInstance* Instance() { return FindObjectOfType<LoadingScreenInstance>(); }

    TestEngine t{31.0};
    double began = 0.0;
};

TEST_F(LoadingScreenSceneTest, FullVisitKeepsItsMinimumStayAndShowsTheProgressTexts) {
    Visit("Loading Target");
    EXPECT_FALSE(PlayerPrefs::HasKey("SceneToLoad")) << "consumed at the start of the visit";
    EXPECT_EQ(Instance()->sceneName, "Loading Target");
    EXPECT_GE(GC::CollectCount(), 1);
    EXPECT_EQ(t.log().Count("Descargando assets no usados...", LogType::Log), 1);
    EXPECT_EQ(t.log().Count("Preparando pantalla de carga...", LogType::Log), 1);
    const float fadeLength = FindObjectOfType<FadeSystem>()->GetFadeInLength();

    std::vector<std::string> texts;
    // Held as a Ref, since the label goes away with its scene while the loop below is still
    // running; the lambda tests it before reading.
    Ref<Text> label = Instance()->percentageTxT;
    const bool arrived = t.RunUntil(
        [&] {
            // A text is added only when it differs from the last one, so a value shown for many
            // frames appears once.
            if (label && (texts.empty() || texts.back() != label->text())) texts.push_back(label->text());
            return SceneManager::GetActiveSceneName() == "Loading Target";
        },
        60.0);
    ASSERT_TRUE(arrived);
    const double stay = Time::timeAsDouble() - began;
    // With a 3 s fade the stay must be at least 6 + 3 + 3 + 1 = 13 s and less than 14 s.
    EXPECT_GE(stay, 6.0 + 3.0 + fadeLength + 1.0);
    EXPECT_LT(stay, 6.0 + 3.0 + fadeLength + 1.0 + 0.5 + 0.5) << "no more than the background load on top";

    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2], "90%");
    EXPECT_EQ(texts.back(), "100%");
    // Written as i + 2 < size to leave out the closing "90%" and "100%" without subtracting from
    // an unsigned size. With five texts, i runs from 0 to 2.
    for (std::size_t i = 0; i + 2 < texts.size(); ++i) {
        const std::string& s = texts[i];
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back(), '%') << s;
        // std::stoi stops at the percent sign, so "45%" gives 45.
        const int value = std::stoi(s);
        EXPECT_LT(value, 90) << "a computed value never reaches 90";
    }
    EXPECT_EQ(t.log().Count("Iniciando el cargado del nivel...", LogType::Log), 1);
    EXPECT_EQ(t.log().Count("¡Nivel cargado!", LogType::Log), 1);
    float master = 0.0f;
    auto mixer = AudioMixer::Load("Audio/Master");
    ASSERT_TRUE(mixer);
    ASSERT_TRUE(mixer->GetFloat("Master", master));
    EXPECT_EQ(master, -80.0f) << "the next scene starts silent";
}

TEST_F(LoadingScreenSceneTest, NothingLoadsBeforeSixSecondsHavePassed) {
    Visit("Loading Target");
    // The two runs bracket the limit: nothing is logged by 5.9 s, and the load has begun by 6.1 s.
    t.RunSeconds(5.9);
    EXPECT_EQ(t.log().Count("Iniciando el cargado del nivel..."), 0);
    t.RunSeconds(0.2);
    EXPECT_EQ(t.log().Count("Iniciando el cargado del nivel..."), 1);
}

TEST_F(LoadingScreenSceneTest, WithoutAStoredNameThePreMainMenuIsLoaded) {
    Visit(nullptr);
    EXPECT_EQ(Instance()->sceneName, "Pre Main Menu");
    EXPECT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Pre Main Menu"; }, 30.0));
}

TEST_F(LoadingScreenSceneTest, AStoredNameThatIsNoSceneFallsBackToTheMainMenu) {
    Visit("Level 99");
    EXPECT_TRUE(t.log().Contains("Level 99"));
    EXPECT_GE(t.log().CountType(LogType::Error), 1);
    // The unknown name is replaced in sceneName itself, so the later load needs no second check.
    EXPECT_EQ(Instance()->sceneName, "Main Menu");
    EXPECT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Main Menu"; }, 30.0));
}

TEST_F(LoadingScreenSceneTest, TheBackgroundIsDrawnFromThePictures) {
    // Queued before the visit because the picture is drawn during it; the queued 2 yields
    // "loading_3".
    Random::QueueInt(2);
    Visit("Loading Target");
    const auto sprite = Instance()->background->sprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "loading_3");
    EXPECT_EQ(Instance()->loadingScreens.size(), 3u);
}

}  // namespace
