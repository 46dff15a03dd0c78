/*
 * Checks the developer panel in a release build, where it has to stay hidden and inert, and in a
 * developer build, where it forces a scene or wipes the stored data. A DevBuild object switches
 * the build kind and has to be made before OpenMainMenu. Scene requests are read from the
 * "SceneToLoad" record, which shows them before the loading scene appears. The last test holds
 * back a synchronisation and releases it only after the wipe.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/MainMenu/DevMenu.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameServices.h"
#include "engine/PlayerPrefs.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;
using engine::testing::Choose;
using engine::testing::Click;
using Gloamwick::OtherLevels::DevMenu;

namespace {

class DevMenuTest : public MenuScreenTest {
protected:
    void TearDown() override { GameServices::SetClient(nullptr); }
    DevMenu& dev() { return *FindObjectOfType<DevMenu>(); }
    // A forced level leaves this key behind at once, so its absence shows that nothing was
    // requested without waiting for a scene change.
    bool Requested() { return PlayerPrefs::HasKey("SceneToLoad"); }
};

TEST_F(DevMenuTest, AReleaseBuildHidesThePanelAndEveryOperationDoesNothing) {
    OpenMainMenu(t, Stored().Level(3));
    EXPECT_FALSE(Shown("Dev Menu"));
    Click(t, "Dev Menu");
    EXPECT_FALSE(Shown("Developer Panel"));
    // Shown by other means, it stays inert and hides again when re-enabled.
    dev().devMenu->SetActive(true);
    // In a developer build entry 2 is "Level 3"; here the choice has to stay at "Level 1".
    dev().SelectForceLevel(2);
    EXPECT_EQ(dev().forceLevel, "Level 1");
    dev().ForceLevel();
    dev().DeleteData();
    t.Step();
    EXPECT_FALSE(Requested());
    // The test starts from level 3 because a wipe puts the level back to 1, so a deletion that ran
    // would show here.
    EXPECT_EQ(SaveDataManager::Instance()->saveData.SavedLevelNormal, 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("SaveData"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Main Menu");
    dev().SetEnabled(false);
    dev().SetEnabled(true);
    EXPECT_FALSE(Shown("Dev Menu"));
}

TEST_F(DevMenuTest, ADeveloperBuildForcesTheChosenSceneThroughTheLoadingScene) {
    DevBuild build;
    OpenMainMenu(t);
    ASSERT_TRUE(Shown("Dev Menu"));
    Click(t, "Dev Menu");
    ASSERT_TRUE(Shown("Developer Panel"));
    Choose(t, "Force Level", 3);
    EXPECT_EQ(dev().forceLevel, "Thanks For Playing");
    // Either side of the list of scenes. Such an index empties the choice, and ForceLevel with an
    // empty choice writes no request.
    for (int outside : {5, -1}) {
        dev().SelectForceLevel(outside);
        EXPECT_EQ(dev().forceLevel, "") << outside;
        dev().ForceLevel();
        EXPECT_FALSE(Requested()) << outside;
    }
    Choose(t, "Force Level", 2);
    // Other clicks have played sounds already, so the press on "Go" is measured as one more than
    // the count before it.
    const auto sounds = SingleSound2D::Instance()->output->played().size();
    Click(t, "Go");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 3");
    EXPECT_EQ(SingleSound2D::Instance()->output->played().size(), sounds + 1);
    EXPECT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Loading Screen"; }, 10.0));
}

TEST_F(DevMenuTest, ForceLevelWithoutAChoiceGoesToTheFirstLevel) {
    DevBuild build;
    OpenMainMenu(t);
    Click(t, "Dev Menu");
    Click(t, "Go");
    EXPECT_EQ(PlayerPrefs::GetString("SceneToLoad"), "Level 1");
}

TEST_F(DevMenuTest, DeleteDataWipesTheStoreRestartsAndNoSynchronisationWritesAfterIt) {
    DevBuild build;
    auto client = std::make_shared<ScriptedGameServicesClient>();
    client->authenticated = true;
    client->holdLoads = true;  // the service has not answered yet
    // The same achievement is in the stored record and in the held answer, so an answer that still
    // counted after the wipe would bring the "Achievements" record back.
    client->onlineAchievements = std::vector<OnlineAchievement>{{"AUCH!", true}};
    GameServices::SetClient(client);
    OpenMainMenu(t, Stored().Level(3).Achievements(R"([{"id":"AUCH!","status":3}])"));
    // A key outside the progress and achievement records, to show that the wipe reaches the whole
    // store.
    PlayerPrefs::SetString("DisableBetaWarning", "1");
    client->authenticated = false;  // the wiped game starts signed out

    Click(t, "Dev Menu");
    Click(t, "Delete Data");
    EXPECT_FALSE(PlayerPrefs::HasKey("DisableBetaWarning"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Achievements"));
    EXPECT_EQ(SaveDataManager::Instance()->saveData.SavedLevelNormal, 1);
    // The wipe does not leave the progress record empty: the defaults are written back, with level
    // 1.
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), SaveDataManager::SaveData{}.ToJson());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Pre Load");

    // The held answer arrives only now, after the wipe, and the ten frames give it time to do its
    // work before the records are checked.
    client->ReleaseLoads();
    t.RunFrames(10);
    EXPECT_FALSE(PlayerPrefs::HasKey("Achievements")) << "the old synchronisation ended with the wipe";
    for (const auto& a : GPGSManager::Instance()->GetAchievements())
        EXPECT_NE(a->GetStatus(), Achievement::Status::Completed) << a->GetId();
}

}  // namespace
