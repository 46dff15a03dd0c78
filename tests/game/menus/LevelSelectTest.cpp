/*
 * Checks which entries of the level list are unlocked for a stored level, how they look and what
 * their play buttons request. The tests open the menu, then the list through OpenLevels, and read
 * the entries from the SelectLevelMenu component. A started level is seen first in the
 * "SceneToLoad" record and then as the loading scene. The language and the developer build are
 * varied as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Levels/MainMenu/SelectLevelMenu.h"
#include "engine/Localization.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;
using engine::testing::Click;
using Gloamwick::OtherLevels::SelectLevelMenu;

namespace {

SelectLevelMenu& List() { return *Named("Level Select")->GetComponent<SelectLevelMenu>(); }

// Each unlocked flag adds 1, so the result lies between 0 and the number of entries.
int UnlockedCount() {
    int n = 0;
    for (const auto& item : List().levels) n += item.unlocked;
    return n;
}

void OpenLevels(engine::testing::TestEngine& t) {
    Click(t, "Levels");
    ASSERT_TRUE(Shown("Level Select"));
    t.Step();  // the list starts in the frame after its first showing
}

class LevelSelectTest : public MenuScreenTest {};

TEST_F(LevelSelectTest, SavedLevelTwoUnlocksTwoEntriesAndPlaysLevelTwoThroughTheLoadingScene) {
    OpenMainMenu(t, Stored().Level(2));
    OpenLevels(t);
    const auto& levels = List().levels;
    ASSERT_EQ(levels.size(), 3u);
    const float grey = 100.0f / 255.0f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& item = levels[i];
        // With level 2 stored, entries 0 and 1 are open and entry 2 is locked.
        const bool open = i < 2;
        SCOPED_TRACE(item.sceneName);
        EXPECT_EQ(item.unlocked, open);
        EXPECT_EQ(item.titleUI->text(), open ? item.levelName.english : "??????");
        EXPECT_EQ(item.imageUI->sprite(), open ? item.levelImage : item.lockedImage);
        EXPECT_EQ(item.imageUI->color(), open ? Color(1, 1, 1, 1) : Color(grey, grey, grey, 1));
        EXPECT_EQ(item.playUI->gameObject()->activeSelf(), open);
    }
    // 100 / 255 as a written-out number, which checks the colour apart from the expression used in
    // the loop.
    EXPECT_FLOAT_EQ(levels[2].imageUI->color().r, 0.39215687f);

    // The button is inactive, so the click has to leave no request behind; the click on level 2
    // then proves that the record is written when a button works.
    Click(t, "Play Level 3");
    EXPECT_FALSE(PlayerPrefs::HasKey("SceneToLoad")) << "a locked level has no play button";
    Click(t, "Play Level 2");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 2");
    EXPECT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Loading Screen"; }, 10.0));
}

TEST(LevelSelectRangeTest, TheListReachesNoFurtherThanItsLevelsWhateverTheStoredLevel) {
    // Plain tests have no fixture to register the scenes, so it is done here once for all the
    // cases.
    Gloamwick::Scenes::RegisterAll();
    struct Case {
        int saved;
        int unlocked;
    };
    // The number of open entries is the stored level held between 0 and 3: 99 opens 3, and both 0
    // and -4 open none.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{99, 3}, Case{0, 0}, Case{-4, 0}}) {
        // A fresh engine for each case, so that neither the list nor the stored data of the case
        // before carries over.
        engine::testing::TestEngine run;
        OpenMainMenu(run);
        // Set in memory: the store itself no longer loads a level outside
        // 1..3, but the list must hold even when a caller sets one.
        SaveDataManager::Instance()->saveData.SavedLevelNormal = c.saved;
        OpenLevels(run);
        EXPECT_EQ(UnlockedCount(), c.unlocked) << "stored level " << c.saved;
        EXPECT_EQ(List().levels.size(), 3u);
    }
}

TEST_F(LevelSelectTest, EveryShowingRedrawsInTheLanguageOfTheMomentAndAttachesPlayOnce) {
    OpenMainMenu(t, Stored().Level(3));
    // Three showings before the one that is checked: a listener attached at each showing would
    // make the count 4 instead of 1, and one click would start the level several times.
    for (int shown = 0; shown < 3; ++shown) {
        OpenLevels(t);
        Click(t, BackOf("Level Select"));
        ASSERT_FALSE(Shown("Level Select"));
    }
    // Changed while the list is hidden, so the Spanish titles can only come from the redraw at the
    // next showing.
    SettingsManager::Instance()->SetLanguage(SettingsManager::Settings::Language::Spanish);
    OpenLevels(t);
    for (const auto& item : List().levels) {
        EXPECT_EQ(item.titleUI->text(), item.levelName.spanish);
        EXPECT_EQ(item.playUI->onClick.ListenerCount(), 1u) << item.sceneName;
    }
    EXPECT_EQ(List().levels[2].titleUI->text(), "La última puerta");
    Click(t, "Play Level 1");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 1");
}

TEST_F(LevelSelectTest, ADeveloperBuildUnlocksEveryEntry) {
    DevBuild dev;
    // Level 1 would unlock a single entry in a release build, so the count of 3 comes from the
    // developer build.
    OpenMainMenu(t, Stored().Level(1));
    OpenLevels(t);
    EXPECT_EQ(UnlockedCount(), 3);
    Click(t, "Play Level 3");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 3");
}

}  // namespace
