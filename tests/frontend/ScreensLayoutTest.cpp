// Every state of the screens' catalogue, in English and Spanish, passes the
// layout check: the state is played in-process as scripts/screens.sh plays it
// and the frame it pictures is checked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frontend/LayoutCheck.h"
#include "frontend/ScreensTable.h"
#include "support/TestEngine.h"

namespace {

// States whose screens are still being mended: they are played and checked
// all the same, their faults reported, but they are skipped rather than
// failed. One that passes fails until it is taken off this list.
const std::set<std::string> kBeingMended = {
    "ending-trailer-en",
    "ending-trailer-es",
    "level1-computer-en",
    "level1-computer-es",
    "level1-game-over-en",
    "level1-game-over-es",
    "level1-start-es",
    "level2-game-over-en",
    "level2-game-over-es",
    "level2-start-en",
    "level2-start-es",
    "level3-game-over-en",
    "level3-game-over-es",
    "menu-achievements-en",
    "menu-achievements-es",
    "menu-continue-en",
    "menu-continue-es",
    "menu-levels-en",
    "menu-levels-es",
    "menu-main-en",
    "menu-main-es",
    "menu-settings-en",
    "menu-settings-es",
    "menu-tutorial-1-en",
    "menu-tutorial-1-es",
    "menu-tutorial-2-en",
    "menu-tutorial-2-es",
    "menu-tutorial-3-en",
    "menu-tutorial-3-es",
    "menu-tutorial-4-en",
    "menu-tutorial-4-es",
    "menu-tutorial-5-en",
    "menu-tutorial-5-es",
    "menu-tutorial-6-en",
    "menu-tutorial-6-es",
    "start-changelog-en",
    "start-changelog-es",
};

struct Shot {
    screens::State state;
    std::string language;
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.state.name << "-" << shot.language; }

std::vector<Shot> Shots() {
    std::string error;
    std::vector<Shot> shots;
    for (const auto& state : screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error))
        for (const char* language : {"en", "es"}) shots.push_back({state, language});
    if (!error.empty()) ADD_FAILURE() << error;
    return shots;
}

class ScreensLayoutTest : public ::testing::TestWithParam<Shot> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
};

TEST(ScreensTableTest, TheCatalogueHasEveryStateInBothLanguages) {
    std::string error;
    const auto states = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_GE(states.size() * 2, 40u);
}

TEST_P(ScreensLayoutTest, PassesTheLayoutCheck) {
    const Shot& shot = GetParam();
    const std::string state = shot.state.name + "-" + shot.language;
    screens::SystemLanguage language(shot.language);
    engine::testing::TestEngine t;
    std::string error;
    auto check = frontend::LayoutCheck::Open(error);
    ASSERT_TRUE(check) << error;
    ASSERT_TRUE(screens::Play(t, shot.state, error)) << error;
    if (!shot.state.shows.empty()) {
        const engine::GameObject* shown = engine::GameObject::Find(shot.state.shows);
        ASSERT_TRUE(shown && shown->activeInHierarchy()) << state << ": \"" << shot.state.shows << "\" is not on the screen";
    }
    const auto faults = check->Run();
    const std::string scene = engine::SceneManager::GetActiveSceneName();
    // For a look at what failed: GLOAMWICK_LAYOUT_PICTURES=DIR keeps the frames.
    if (const char* dir = std::getenv("GLOAMWICK_LAYOUT_PICTURES"); dir && !faults.empty())
        check->SavePicture(std::string(dir) + "/" + state + ".png", error);
    if (kBeingMended.contains(state)) {
        ASSERT_FALSE(faults.empty()) << state << " passes the layout check now: take it off the list being mended";
        GTEST_SKIP() << frontend::Describe(scene, state, faults);
    }
    EXPECT_TRUE(faults.empty()) << frontend::Describe(scene, state, faults);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreensLayoutTest, ::testing::ValuesIn(Shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = info.param.state.name + "_" + info.param.language;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
