// Every state of the screens' catalogue, in English and Spanish, passes the
// layout check: the state is played in-process as scripts/screens.sh plays it
// and the frame it pictures is checked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frontend/LayoutCheck.h"
#include "frontend/ScreensTable.h"
#include "support/TestEngine.h"

namespace {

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
