/*
 * Plays the main menu's own buttons: New Game with its question, Continue, Quit and the hard mode
 * switch. Open writes the progress and runs the start-up scene before the menu, so StartGame finds
 * the data as a returning player has it. The tests then click or change the progress in memory and
 * look at three places: the data held by SaveDataManager, the stored text and the "SceneToLoad"
 * record. The change to the loading scene follows later, after a fade, and is awaited with
 * ReachesLoadingScene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Levels/MainMenu/StartGame.h"
#include "Scenes/Scenes.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::TestEngine;
using Gloamwick::OtherLevels::StartGame;

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    // The asset folder is set for the whole process, so it is reset after each test and does not
    // reach the next one.
    void TearDown() override { SetAssetsDirForTesting({}); }

    // The game as a returning player meets it: progress as stored, then the menu.
    void Open(int savedLevel, bool secret = false) {
        // The captions are compared word for word, so the language is fixed before any scene runs.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        SaveDataManager::SaveData data;
        data.SavedLevelNormal = savedLevel;
        data.easterEggs.Quibbet = secret;
        // Written before "Pre Load" runs, because the progress is loaded from this record during
        // the start-up.
        PlayerPrefs::SetString("SaveData", data.ToJson());
        Gloamwick::testing::MarkStartUpWindowsSeen();
        t.engine().LoadFirstScene("Pre Load");
        // Asks for the menu ahead of the next scene change, so a single step leads from "Pre Load"
        // into it.
        t.engine().BeforeNextSceneLoad([] { SceneManager::LoadScene("Main Menu"); });
        t.Step();
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "Main Menu");
        // One more frame for the menu itself, in which its buttons and captions take the state of
        // the progress.
        t.Step();
    }
    StartGame& menu() { return *FindObjectOfType<StartGame>(); }
    bool ContinueShown() { return menu().continueButton->gameObject()->activeSelf(); }
    SaveDataManager::SaveData& progress() { return SaveDataManager::Instance()->saveData; }
    // Runs until the hand-off has asked for the loading scene.
    bool ReachesLoadingScene() {
        // The limit is generous because the menu fades out before the scene changes; the run ends
        // as soon as the scene is there.
        return t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Loading Screen"; }, 10.0);
    }

    TestEngine t{31.0};
};

// Level 1 without a secret means there is nothing to lose, so no question is asked and the request
// is written by the first click.
TEST_F(MainMenuTest, FreshGameHidesContinueAndStartsLevelOneWithoutAsking) {
    Open(1);
    EXPECT_FALSE(ContinueShown());
    EXPECT_EQ(menu().continueButtonTxT->text(), "Continue");
    Click(t, "New Game");
    EXPECT_FALSE(menu().confirmNewGame->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 1");
    EXPECT_TRUE(ReachesLoadingScene());
}

TEST_F(MainMenuTest, FoundSecretAsksFirstAndConfirmingThrowsEverythingAway) {
    // Still level 1: the found secret alone counts as progress that has to be asked about.
    Open(1, true);
    Click(t, "New Game");
    ASSERT_TRUE(menu().confirmNewGame->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("SceneToLoad"));
    Click(t, "Confirm New Game");
    EXPECT_FALSE(progress().easterEggs.Quibbet);
    EXPECT_EQ(progress().SavedLevelNormal, 1);
    // Compares the stored text with that of fresh data, so the reset has to have reached the store
    // and not only the memory.
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), SaveDataManager::SaveData{}.ToJson());
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 1");
    EXPECT_TRUE(ReachesLoadingScene());
}

TEST_F(MainMenuTest, CancellingANewGameKeepsTheProgressAndTheMenuUsable) {
    Open(2, true);
    // Taken before the click, to show that neither the question nor the cancelling writes a new
    // record.
    const std::string stored = PlayerPrefs::GetString("SaveData");
    Click(t, "New Game");
    ASSERT_TRUE(menu().confirmNewGame->activeSelf());
    Click(t, "Cancel");
    EXPECT_FALSE(menu().confirmNewGame->activeSelf());
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    EXPECT_TRUE(progress().easterEggs.Quibbet);
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), stored);
    EXPECT_FALSE(PlayerPrefs::HasKey("SceneToLoad"));
    // The panel no longer covers the menu: Continue takes the click.
    Click(t, "Continue");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 2");
    EXPECT_EQ(progress().SavedLevelNormal, 2);
    EXPECT_TRUE(ReachesLoadingScene());
}

TEST_F(MainMenuTest, SavedLevelThreeIsContinuedThroughTheLoadingScene) {
    Open(3);
    ASSERT_TRUE(ContinueShown());
    // The level stands behind the caption in smaller type, inside a size tag that belongs to the
    // same text.
    EXPECT_EQ(menu().continueButtonTxT->text(), "Continue<size=12> [Level 3]</size>");
    Click(t, "Continue");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 3");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Main Menu") << "the menu fades out first";
    EXPECT_TRUE(ReachesLoadingScene());
}

TEST_F(MainMenuTest, CaptionFollowsTheLanguageOnTheNextFrame) {
    Open(2);
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
    t.Step();
    EXPECT_EQ(menu().continueButtonTxT->text(), "Continuar<size=12> [Nivel 2]</size>");
}

TEST_F(MainMenuTest, AStoredLevelThatNamesNoLevelOffersNoContinue) {
    Open(2);
    ASSERT_TRUE(ContinueShown());
    // The values on both sides of 1 to 3. They are set in memory while the menu runs, so the
    // button has to disappear within the next frame without a new scene.
    for (int level : {0, 4, 99}) {
        progress().SavedLevelNormal = level;
        t.Step();
        EXPECT_FALSE(ContinueShown()) << level;
    }
}

TEST_F(MainMenuTest, NewGameWhileAHandOffRunsKeepsTheProgress) {
    Open(3, true);
    Click(t, "Continue");
    // Makes sure that the hand-off has begun; otherwise the confirmation below would be an
    // ordinary new game and reset the progress.
    ASSERT_TRUE(LoadingScreen::Instance()->invoked);
    // Called directly and not by a click, so the refusal is tested in the method itself, whatever
    // the menu still lets through. The request for level 3 has to stay as well.
    menu().ConfirmNewGame();
    EXPECT_EQ(progress().SavedLevelNormal, 3);
    EXPECT_TRUE(progress().easterEggs.Quibbet);
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 3");
}

TEST_F(MainMenuTest, HardModeCannotBeSwitchedOn) {
    Open(1);
    menu().SetHardMode(true);
    // The frame lets the menu update its icon, so that a mode that had been switched on would
    // show.
    t.Step();
    EXPECT_FALSE(menu().hardMode());
    EXPECT_FALSE(menu().hardIcon->activeSelf());
}

TEST_F(MainMenuTest, QuitFadesToBlackThenQuits) {
    Open(1);
    Click(t, "Quit");
    EXPECT_FALSE(Application::IsQuitRequested());
    // The quit has to come between 2.5 and 3.5 seconds after the click: the first check falls
    // before the end of the fade, the second after it.
    t.RunSeconds(2.5);
    EXPECT_FALSE(Application::IsQuitRequested()) << "not before the fade is over";
    t.RunSeconds(1.0);
    EXPECT_TRUE(Application::IsQuitRequested());
}

// Builds its own engine and a small translation file, since the texts of the game cannot be
// counted on to hold carriage returns.
TEST(MainMenuCaptionTest, CarriageReturnsOfTheTranslationsDoNotShow) {
    engine::testing::TempDir assets;
    std::filesystem::create_directories(assets.path() / "Localization");
    std::ofstream(assets.path() / "Localization" / "Default.json")
        << R"({"b_continue": {"en": "Go on\r\n", "es": "Seguir\r"}, "level": {"en": "\rNight", "es": "Noche"}})";
    // Set before the engine is created and the scenes are loaded, so that the captions come from
    // the file just written.
    SetAssetsDirForTesting(assets.path());
    Gloamwick::Scenes::RegisterAll();
    TestEngine t;
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    // A record with only the level is enough; Continue is offered for level 2, and that brings
    // both translated texts into one caption.
    PlayerPrefs::SetString("SaveData", R"({"SavedLevelNormal":2})");
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { SceneManager::LoadScene("Main Menu"); });
    t.RunFrames(2);
    // Only the carriage returns go: "Go on\r\n" keeps its line break and becomes "Go on\n", and
    // "\rNight" becomes "Night".
    EXPECT_EQ(FindObjectOfType<StartGame>()->continueButtonTxT->text(), "Go on\n<size=12> [Night 2]</size>");
    SetAssetsDirForTesting({});
}

}  // namespace
