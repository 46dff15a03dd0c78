/*
 * Opens the main menu's achievements screen by clicks and checks its tiles and the sign-in and
 * online buttons. Each test first stores achievement records or installs a scripted services
 * client, then calls OpenMainMenu, so that the start-up services already meet them. After that the
 * screen is found by name and a tile by its achievement's id, and the results are compared with
 * the list held by GPGSManager. The services client is set through a static call, so every test
 * ends by resetting it while the fixture's engine still exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Others/TrophyyUtils.h"
#include "Core/UIGradient/UIGradient.h"
#include "Levels/MainMenu/AchievementsMenu.h"
#include "Levels/MainMenu/Trophy.h"
#include "engine/Animator.h"
#include "engine/GameServices.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;
using engine::testing::Click;
using Gloamwick::OtherLevels::AchievementsMenu;
using Gloamwick::OtherLevels::Trophy;

namespace {

// Both ids are looked up again through Tile(), so they have to match the manager's ids letter for
// letter, punctuation included.
constexpr const char* kUnlocked = R"([{"id":"I Don't Want Pizza!","status":3},{"id":"AUCH!","status":3}])";

class AchievementsScreenTest : public MenuScreenTest {
protected:
    void TearDown() override { GameServices::SetClient(nullptr); }

    // The ASSERT leaves only this helper when it fails; the calling test goes on and reports its
    // own failures after it.
    void ShowAchievements() {
        Click(t, "Achievements");
        ASSERT_TRUE(Shown("Achievements Screen"));
    }
    // Dereferences without a check, so the main menu has to be loaded before the first call.
    AchievementsMenu& screen() { return *Named("Achievements Screen")->GetComponent<AchievementsMenu>(); }
    // Searches the tiles in order, skipping empty entries. A missing id throws instead of
    // returning null, so the test fails with the id in its message and does not crash on a null
    // tile.
    Trophy& Tile(const std::string& id) {
        for (const auto& tile : screen().trophyes)
            if (tile && tile->GetComponent<Trophy>()->achievement->GetId() == id) return *tile->GetComponent<Trophy>();
        throw std::runtime_error("no tile for " + id);
    }
    // Returns the shared client so that a test can change its answers after installing it. Call
    // this before OpenMainMenu if the start-up sign-in is to meet the scripted answers.
    std::shared_ptr<ScriptedGameServicesClient> Scripted() {
        auto client = std::make_shared<ScriptedGameServicesClient>();
        GameServices::SetClient(client);
        return client;
    }
};

TEST_F(AchievementsScreenTest, OneTilePerAchievementInTheManagersOrderAndReopeningNeverAddsAny) {
    OpenMainMenu(t, Stored().Achievements(kUnlocked));
    const auto& list = GPGSManager::Instance()->GetAchievements();
    // Ends the test here if the list has another length, since the count of living tiles at the
    // end is compared with the same 13.
    ASSERT_EQ(list.size(), 13u);
    for (int opened = 0; opened < 2; ++opened) {
        ShowAchievements();
        ASSERT_EQ(screen().trophyes.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Compares the pointers, so a tile has to refer to the manager's own achievement at
            // the same index and not merely to one that looks alike.
            EXPECT_EQ(screen().trophyes[i]->GetComponent<Trophy>()->achievement, list[i]) << i;
            EXPECT_EQ(screen().trophyes[i]->parent(), screen().content.get());
        }
        // Closing the screen makes the second pass a real reopening, which is the moment when a
        // second set of tiles could appear.
        Click(t, BackOf("Achievements Screen"));
    }
    int tiles = 0;
    // Adds one for each living child. The list of tiles could hold 13 while the content still held
    // the old ones too, and that would give 26 here.
    for (GameObject* child : screen().content->children()) tiles += child->IsAlive();
    EXPECT_EQ(tiles, 13) << "the first tiles are gone";
}

TEST_F(AchievementsScreenTest, TilesShowStatusAndRarity) {
    OpenMainMenu(t, Stored().Achievements(kUnlocked));
    ShowAchievements();
    const Color grey = ToColor(Color32{50, 50, 50, 255});
    const Color dimText = ToColor(Color32{169, 165, 156, 255});

    // Completed and rare: its rarity's colours, white texts, the special look.
    Trophy& rare = Tile("I Don't Want Pizza!");
    // The rare colours are written out as numbers, so a changed rarity table is noticed here; the
    // common tile below takes its expected colour from the table itself.
    EXPECT_EQ(rare.trophyGradient->m_color1, ToColor(Color32{255, 145, 255, 255}));
    EXPECT_EQ(rare.trophyGradient->m_color2, ToColor(Color32{135, 0, 165, 255}));
    EXPECT_TRUE(rare.imageAniamtor->GetBool("isSpecial"));
    EXPECT_EQ(rare.title->text(), "I Don't Want Pizza!");
    EXPECT_EQ(rare.title->color(), Color::white);
    EXPECT_EQ(rare.trophyImage->color(), Color::white);
    ASSERT_NE(rare.trophyImage->sprite(), nullptr);
    EXPECT_EQ(rare.trophyImage->sprite(), rare.achievement->GetImage()) << "its own picture";
    // The sprite's name is checked as well, because the comparison before it would also hold if
    // the achievement itself returned a wrong picture.
    EXPECT_EQ(rare.trophyImage->sprite()->name(), "IDontWantPizza");
    EXPECT_FLOAT_EQ(rare.trophyImage->pixelsPerUnitMultiplier(), 1.0f);
    const auto common = TrophyUtils::ReturnDataByRarity(Achievement::Rarity::Common);
    EXPECT_EQ(Tile("AUCH!").trophyGradient->m_color1, ToColor(common.color1));

    // Locked, hidden and hidden with its description: a grey tile and picture.
    struct Case {
        const char* id;
        const char* title;
        // When false, the description has to be the question marks instead of the achievement's
        // own text.
        bool descriptionShown;
        // True expects the tile's lockedImage, false its hiddenImage.
        bool lockedPicture;
    };
    // None of the three is in kUnlocked. The first shows its title and description with the locked
    // picture, the second hides both, and the third hides the title but tells its description, yet
    // still has the hidden picture.
    for (const Case c : {Case{"This Begins", "This Begins", true, true}, Case{"No More Fans", "??????", false, false},
                         Case{"This Sounds Familiar...", "??????", true, false}}) {
        SCOPED_TRACE(c.id);
        Trophy& tile = Tile(c.id);
        EXPECT_EQ(tile.title->text(), c.title);
        if (c.descriptionShown)
            EXPECT_EQ(tile.description->text(), tile.achievement->GetDescription());
        else
            EXPECT_EQ(tile.description->text(), "??????");
        EXPECT_EQ(tile.trophyImage->sprite(), c.lockedPicture ? tile.lockedImage : tile.hiddenImage);
        EXPECT_EQ(tile.trophyGradient->m_color1, grey);
        EXPECT_EQ(tile.trophyGradient->m_color2, ToColor(Color32{49, 49, 49, 255}));
        // The words dimmed, not greyed into the tile: they must still read.
        EXPECT_EQ(tile.title->color(), dimText);
        EXPECT_EQ(tile.description->color(), dimText);
        EXPECT_EQ(tile.trophyImage->color(), dimText) << "the picture muted, not lost in the tile";
        // Half of the 1.0 that the completed tile has, so the placeholder pictures are drawn at
        // another scale than an achievement's own picture.
        EXPECT_FLOAT_EQ(tile.trophyImage->pixelsPerUnitMultiplier(), 0.5f);
        EXPECT_FALSE(tile.imageAniamtor->GetBool("isSpecial"));
    }
}

// No client is installed here, so the press is answered by the offline client, whose refusal line
// is counted.
TEST_F(AchievementsScreenTest, OfflineTheSignInButtonShowsAndAPressIsRefusedWithALogLine) {
    OpenMainMenu(t);
    ShowAchievements();
    EXPECT_TRUE(Shown("Sign In"));
    EXPECT_FALSE(Shown("Online Achievements"));
    // Clearing the log first makes the count of one belong to the press alone, whatever the
    // start-up has written.
    t.log().Clear();
    Click(t, "Sign In");
    t.RunFrames(5);
    EXPECT_EQ(t.log().Count(OfflineGameServicesClient::kRefusedLine), 1);
    EXPECT_EQ(GPGSManager::Instance()->loginStatus(), GPGSManager::LoginStatus::Disconnected);
    EXPECT_TRUE(Shown("Sign In"));
}

TEST_F(AchievementsScreenTest, SignedInAtTheStartTheMenuSynchronisesAndOffersTheOnlineScreen) {
    auto client = Scripted();
    // The answers are set before the menu opens, because the sign-in and the first synchronisation
    // happen during the start-up.
    client->authenticated = true;
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    OpenMainMenu(t);
    ShowAchievements();
    EXPECT_FALSE(Shown("Sign In"));
    ASSERT_TRUE(Shown("Online Achievements"));
    // One synchronisation from the manager's sign-in, one from the menu's check.
    EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), "LoadAchievements"), 2);
    Click(t, "Online Achievements");
    EXPECT_EQ(client->showCount, 1);
}

// Two sign-ins take place: the one at start-up, which has to be over before the screen opens, and
// the one the player asks for, whose result has to reach the buttons without the screen being
// reopened.
TEST_F(AchievementsScreenTest, ButtonsFollowASignInThatEndsLater) {
    auto client = Scripted();
    client->delayFrames = 3;
    OpenMainMenu(t);
    t.RunFrames(10);  // the start-up sign-in has been cancelled
    ASSERT_EQ(GPGSManager::Instance()->loginStatus(), GPGSManager::LoginStatus::Disconnected);
    ShowAchievements();
    ASSERT_TRUE(Shown("Sign In"));
    // The scripted results change only after the start-up. The silent try is still cancelled, so
    // the connection can come only from the interactive answer.
    client->silentResults = {SignInStatus::Canceled};
    client->interactiveResults = {SignInStatus::Success};
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    Click(t, "Sign In");
    EXPECT_TRUE(Shown("Sign In")) << "the player still has to answer";
    EXPECT_FALSE(Shown("Online Achievements"));
    // Stops in the first frame that reports the connection, so the buttons may not have followed
    // yet; the step after it gives the menu a frame to do so.
    ASSERT_TRUE(
        t.RunUntil([] { return GPGSManager::Instance()->loginStatus() == GPGSManager::LoginStatus::Connected; }, 2.0));
    t.Step();
    EXPECT_FALSE(Shown("Sign In"));
    EXPECT_TRUE(Shown("Online Achievements")) << "while the screen stays open";
}

}  // namespace
