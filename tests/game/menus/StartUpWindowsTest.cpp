/*
 * Opens the main menu as a player would and checks the windows that appear there by turns: the
 * test-build notice, the changelog and the version check. What was already seen is kept in the
 * preferences, so several tests restart the engine on the same data folder and look at what
 * returns. The changelog is also tested by itself, from parsing its text and building its lines to
 * the height and place of the entries on screen. Windows take their turn over frames, which is why
 * steps stand between a click and the next expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "Levels/MainMenu/BetaWarning.h"
#include "Levels/MainMenu/ChangelogItem.h"
#include "Levels/MainMenu/ChangelogWindow.h"
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "engine/Application.h"
#include "engine/GC.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Space/Transform.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "frontend/TextMeasure.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::FindAnyObject;
using engine::testing::TestEngine;
using Gloamwick::OtherLevels::BetaWarning;
using Gloamwick::OtherLevels::ChangelogItem;
using Gloamwick::OtherLevels::ChangelogWindow;
using Gloamwick::OtherLevels::CheckOutdatedVersion;

namespace {

class StartUpWindowsTest : public ::testing::Test {
protected:
    // An address left in the environment would take the place of the build's own setting and let
    // these tests ask a server.
    void SetUp() override { unsetenv("GLOAMWICK_VERSION_URL"); }

    // The menu's first frames: the queue has made its first call.
    void Open() {
        // Chosen before the menu is loaded, because tests compare the entries with their English
        // text.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        Gloamwick::testing::OpenMainMenu(t);
        t.Step();
    }
    // A later run of the game on the same data folder.
    void Reopen() {
        t.Restart();
        Open();
    }
    bool Shown(const std::string& window) {
        // A window that does not exist and one hidden by itself or by a parent both count as not
        // shown.
        GameObject* g = FindAnyObject(window);
        return g && g->activeInHierarchy();
    }
    // Pointers returned here are good only until the list is next rebuilt, so tests call this
    // again after each rebuild.
    std::vector<ChangelogItem*> Entries() {
        std::vector<ChangelogItem*> out;
        // Entries destroyed by a rebuild can still be among the children in the same frame; the
        // filter leaves only those of the latest one.
        for (GameObject* child : FindObjectOfType<ChangelogWindow>()->changelogList->children())
            if (child->IsAlive()) out.push_back(child->GetComponent<ChangelogItem>());
        return out;
    }

    // The arrow turns about the axis out of the screen only.
    static float ArrowAngle(ChangelogItem* item) {
        // Angles are compared in degrees as they are read back, so a turn to -90 is seen as 270.
        const glm::vec3 angles = item->showButton->gameObject()->transform()->localEulerAngles();
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
        EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
        return angles.z;
    }

    TestEngine t{31.0};
};

TEST_F(StartUpWindowsTest, AFirstStartShowsTheNoticeThenTheChangelogThenGoesOn) {
    Open();
    EXPECT_TRUE(Shown("Beta Warning Window"));
    EXPECT_FALSE(Shown("Changelog Window")) << "never on top of each other";
    EXPECT_EQ(PlayerPrefs::GetString("Version"), Application::version());
    // 62 frames without a click show that the notice does not close by itself and that the
    // changelog's turn does not come by time.
    t.RunSeconds(2.0);
    EXPECT_TRUE(Shown("Beta Warning Window"));

    Click(t, "Got It");
    EXPECT_FALSE(Shown("Beta Warning Window"));
    // The click only closes the notice; the queue notices it and opens the next window in a
    // following frame.
    t.Step();
    EXPECT_TRUE(Shown("Changelog Window"));
    EXPECT_EQ(PlayerPrefs::GetString("oldVersion"), Application::version());

    Click(t, "Close Changelog");
    EXPECT_FALSE(Shown("Changelog Window"));
    t.RunFrames(2);
    // What the check does next depends on the build's setting, so the log line and the ended check
    // are expected only in a build that has no address.
    if (std::string(GLOAMWICK_VERSION_URL_SETTING).empty()) {
        EXPECT_EQ(t.log().Count("No hay direccion de la ultima version, no se comprueba", LogType::Log), 1)
            << "no address set: the check asks nothing";
        EXPECT_FALSE(FindObjectOfType<CheckOutdatedVersion>()->active);
    }
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);

    // Both answers reached the disk at once.
    Reopen();
    EXPECT_FALSE(Shown("Beta Warning Window"));
    // The changelog has its turn after the notice, so a few more frames are needed before its
    // absence means anything.
    t.RunFrames(3);
    EXPECT_FALSE(Shown("Changelog Window"));
    EXPECT_FALSE(FindObjectOfType<ChangelogWindow>()->active);
}

TEST_F(StartUpWindowsTest, TheNoticeReturnsUntilAcknowledgedAndAfterEveryNewVersion) {
    Open();
    ASSERT_TRUE(Shown("Beta Warning Window"));
    // Nothing was clicked, so showing the notice must not by itself count as acknowledging it.
    Reopen();
    EXPECT_TRUE(Shown("Beta Warning Window")) << "not acknowledged yet";
    Click(t, "Got It");

    // Makes the acknowledgement belong to another version. Saving before the restart matters,
    // since the next run reads what was stored.
    PlayerPrefs::SetString("Version", "0.0.1-old");
    PlayerPrefs::Save();
    Reopen();
    EXPECT_TRUE(Shown("Beta Warning Window")) << "acknowledged for another version only";
    // The old answer is removed, not just ignored, so that it cannot count for the running
    // version.
    EXPECT_FALSE(PlayerPrefs::HasKey("DisableBetaWarning"));
}

TEST_F(StartUpWindowsTest, TheChangelogOpensOncePerVersionAndOnRequest) {
    Gloamwick::testing::OpenMainMenu(t);
    // The menu's first frame has not run yet, so its windows will read the values written here.
    Gloamwick::testing::MarkStartUpWindowsSeen();
    // Must follow the call above, which sets this same key to the running version and would undo
    // it.
    PlayerPrefs::SetString("oldVersion", "0.0.1-old");
    t.RunFrames(2);
    EXPECT_FALSE(Shown("Beta Warning Window"));
    EXPECT_TRUE(Shown("Changelog Window"));
    EXPECT_EQ(PlayerPrefs::GetString("oldVersion"), Application::version());
    Click(t, "Close Changelog");

    // The button opens the window outside the queue, although this version is already marked as
    // seen. It has to set active as well, and closing has to clear it again.
    Click(t, "Changelog");
    EXPECT_TRUE(Shown("Changelog Window"));
    EXPECT_TRUE(FindObjectOfType<ChangelogWindow>()->active);
    Click(t, "Close Changelog");
    EXPECT_FALSE(Shown("Changelog Window"));
    EXPECT_FALSE(FindObjectOfType<ChangelogWindow>()->active);
}

TEST_F(StartUpWindowsTest, TheMenuReclaimsMemoryAndShowsTheRunningVersion) {
    // Both counters may already be above zero, so the test compares them with their values before
    // the menu opens instead of with a fixed number.
    const int collections = GC::CollectCount();
    const int unloads = Resources::UnloadCount();
    Open();
    EXPECT_GT(GC::CollectCount(), collections);
    EXPECT_GT(Resources::UnloadCount(), unloads);
    EXPECT_EQ(FindAnyObject("Version")->GetComponent<Text>()->text(), Application::version());
    EXPECT_EQ(Application::version(), GLOAMWICK_VERSION);
}

TEST_F(StartUpWindowsTest, TheShippedChangelogListsItsEntriesInThePlayersLanguage) {
    Open();
    const auto english = Entries();
    // Stops the test here when entries are lacking, since the first two are indexed below.
    ASSERT_GE(english.size(), 2u);
    EXPECT_EQ(english[0]->title->text(), "0.1.0");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with these words. The whole text is printed on failure.
    EXPECT_EQ(english[0]->content->text().rfind("\u2022 Level 1, the office night", 0), 0u)
        << english[0]->content->text();
    EXPECT_EQ(english[0]->gameObject()->name(), "Changelog Entry");
    EXPECT_EQ(english[1]->gameObject()->name(), "Changelog Note");
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);

    SettingsManager::Instance()->SetLanguage(SettingsManager::Settings::Language::Spanish);
    auto* window = FindObjectOfType<ChangelogWindow>();
    // Switching the window off and on makes it rebuild its entries, now in the new language,
    // without waiting for a frame.
    window->SetEnabled(false);
    window->SetEnabled(true);
    const auto spanish = Entries();
    ASSERT_EQ(spanish.size(), english.size()) << "only the entries of the last rebuild";
    EXPECT_EQ(spanish[0]->content->text().rfind("\u2022 Nivel 1, la noche en la oficina", 0), 0u);
}

TEST_F(StartUpWindowsTest, AnEntryOpensAndClosesUnderItsArrow) {
    Open();
    Click(t, "Got It");
    t.Step();
    ASSERT_TRUE(Shown("Changelog Window"));
    ChangelogItem* entry = Entries()[0];
    // Both heights are read while the entry is open; they are the parts from which its total
    // height is checked before and after the click.
    const float titleHeight = RectTransform::Of(entry->title->gameObject())->size().y;
    const float contentHeight = RectTransform::Of(entry->content->gameObject())->size().y;
    ASSERT_TRUE(entry->showContent) << "main entries start open";
    EXPECT_NEAR(ArrowAngle(entry), 270.0f, 1e-3f) << "turned to -90 degrees";
    EXPECT_GT(contentHeight, 0.0f);
    // The entry is as tall as its title and text together: a title of 30 over a text of 120 must
    // give 150, and closing it must leave 30.
    EXPECT_FLOAT_EQ(entry->rectTransform->size().y, titleHeight + contentHeight);

    Click(t, entry->showButton->gameObject());
    EXPECT_FALSE(entry->showContent);
    EXPECT_NEAR(ArrowAngle(entry), 90.0f, 1e-3f);
    // The text is switched off as well as left out of the height; otherwise it would be drawn over
    // the entry below.
    EXPECT_FALSE(entry->content->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(entry->rectTransform->size().y, titleHeight);

    ChangelogItem* note = Entries()[1];
    EXPECT_FALSE(note->showContent) << "other entries start closed";
    EXPECT_NEAR(ArrowAngle(note), 90.0f, 1e-3f);
}

// Measured with the window's font, as a player sees it: every entry open,
// each one's lines end above the next entry's title in both languages.
TEST_F(StartUpWindowsTest, OpenEntriesStandOneUnderTheOtherHoweverTheirLinesWrap) {
    // Registered before the menu opens, so that the texts are laid out with this font's widths
    // from the start.
    const auto metrics = frontend::FontMetrics::RegisterWindowFont();
    ASSERT_TRUE(metrics);
    Open();
    Click(t, "Got It");
    t.Step();
    ASSERT_TRUE(Shown("Changelog Window"));
    // Gathered over both languages and all entries: one wrapped line anywhere is enough to make
    // the layout checks meaningful.
    bool wrapped = false;
    for (const auto language :
         {SettingsManager::Settings::Language::English, SettingsManager::Settings::Language::Spanish}) {
        SettingsManager::Instance()->SetLanguage(language);
        auto* window = FindObjectOfType<ChangelogWindow>();
        window->SetEnabled(false);
        window->SetEnabled(true);
        t.RunFrames(2);
        // Only closed entries are clicked, because a click on an open one would close it.
        for (ChangelogItem* entry : Entries())
            if (!entry->showContent) Click(t, entry->showButton->gameObject());
        // Leaves frames for the new heights to reach the places of the entries below.
        t.RunFrames(2);
        const auto entries = Entries();
        ASSERT_GE(entries.size(), 2u);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Text* content = entries[i]->content.get();
            const std::string& lines = content->text();
            const auto breaks = std::count(lines.begin(), lines.end(), '\n');
            const TextExtent extent = content->Measure();
            // BuildContent ends every source line with a break, so two source lines hold two
            // breaks, and a third measured line means that one of them wrapped.
            wrapped = wrapped || extent.lines > breaks;
            EXPECT_FALSE(content->Overflows()) << "entry " << i << ": " << lines;
            EXPECT_FALSE(entries[i]->title->Overflows()) << entries[i]->title->text();
            // The last entry has none below it to compare with; its overflow checks have already
            // run.
            if (i + 1 == entries.size()) continue;
            const Rect here = entries[i]->rectTransform->WorldRect();
            const Rect contentRect = RectTransform::Of(content->gameObject())->WorldRect();
            const Rect next = RectTransform::Of(entries[i + 1]->title->gameObject())->WorldRect();
            // Heights grow upwards, so yMin is a lower edge. With the entry ending at 200, its
            // text may reach down to 199.5 and the next title up to 200.5; the half unit absorbs
            // rounding.
            EXPECT_GE(contentRect.yMin() + 0.5f, here.yMin()) << "entry " << i << " holds its lines";
            EXPECT_LE(next.yMax(), here.yMin() + 0.5f) << "entry " << i + 1 << " starts under entry " << i;
        }
    }
    EXPECT_TRUE(wrapped) << "a line long enough to wrap, as the fault needs";
}

TEST(ChangelogTextTest, LinesEndInBreaksAndBulletsSkipEmptyLines) {
    // The empty line adds a lone break after the one that ends A, hence two in a row, and gets no
    // bullet even when bullets are on.
    EXPECT_EQ(ChangelogWindow::BuildContent({"A", "", "B"}, true), "\u2022 A\n\n\u2022 B\n");
    EXPECT_EQ(ChangelogWindow::BuildContent({"A", "", "B"}, false), "A\n\nB\n");
    EXPECT_EQ(ChangelogWindow::BuildContent({}, true), "");
}

TEST(ChangelogTextTest, WhatCannotBeReadIsLoggedAndTheRestKept) {
    // No menu is opened here; the engine supplies the log in which the errors are counted.
    TestEngine t;
    struct Case {
        const char* text;
        std::size_t entries;
        int errors;
    };
    // Damage costs as little as possible. An unknown key costs nothing, an entry without content
    // is kept with one error, and a wrong item in a list costs one error but not its entry. An
    // element that is no object is dropped alone, while text that is not a complete list yields no
    // entries and a single error.
    const Case cases[] = {
        {R"([{"title":"A","content":{"english":["x"],"spanish":["y"]},"primary":true,"dots":true,"extra":1}])", 1, 0},
        {R"([{"title":"A"}, {"title":"B","content":{"english":["b"]}}])", 2, 1},
        {R"([{"title":"A","content":{"english":["ok", 5]}}])", 1, 1},
        {R"([3, {"title":"B","content":{}}])", 1, 1},
        {R"({"title":"not a list"})", 0, 1},
        {R"([{"title": "cut)", 0, 1},
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        // Without this the errors of earlier cases would add to the count of the next.
        t.log().Clear();
        const auto records = ChangelogWindow::Parse(c.text);
        EXPECT_EQ(records.size(), c.entries) << c.text;
        EXPECT_EQ(t.log().CountType(LogType::Error), c.errors) << c.text;
    }
    const auto kept = ChangelogWindow::Parse(R"([{"title":"A"}, {"title":"B","content":{"english":["b"]}}])");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].title, "A");
    EXPECT_TRUE(kept[0].content.english.empty());
    EXPECT_EQ(kept[1].content.english, std::vector<std::string>{"b"});
    // Both flags are off when the text does not give them.
    EXPECT_FALSE(kept[1].primary);
    EXPECT_FALSE(kept[1].dots);
}

TEST_F(StartUpWindowsTest, AMalformedChangelogStillOpensTheMenu) {
    Gloamwick::testing::OpenMainMenu(t);
    auto* window = FindObjectOfType<ChangelogWindow>();
    // The first record is whole but the text is cut inside the second, so it cannot be parsed at
    // all and not even the first is shown.
    window->changelogFile = R"([{"title":"Only this","content":{"english":["kept"]}}, {"title": )";
    window->SetEnabled(false);
    window->SetEnabled(true);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(t.log().CountType(LogType::Error), 1);
    window->changelogFile = R"([{"title":"Only this"}])";
    window->SetEnabled(false);
    window->SetEnabled(true);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->content->text(), "");
    window->changelogFile.reset();  // the asset is missing
    window->SetEnabled(false);
    window->SetEnabled(true);
    EXPECT_TRUE(Entries().empty());
    // The log is not cleared between the rebuilds: one error for the cut text, one for the entry
    // without content and one for the missing asset.
    EXPECT_EQ(t.log().CountType(LogType::Error), 3);
    // The queue must still reach its first window after all three failures.
    t.RunFrames(3);
    EXPECT_TRUE(Shown("Beta Warning Window"));
}

}  // namespace
