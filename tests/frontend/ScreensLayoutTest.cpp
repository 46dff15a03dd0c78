// Every state of the screens' catalogue, in English and Spanish, passes the
// layout check: the state is played in-process as scripts/screens.sh plays it
// and the frame it pictures is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "Scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/UiQueries.h"
#include "frontend/ScreensTable.h"
#include "support/LocalHttpServer.h"
#include "support/TestEngine.h"
#include "support/layout/LayoutCheck.h"

namespace {

// The object a row names (its name, or the tail of its path such as
// "AchievementsNotify/Background") that is active with its centre on the
// canvas: a pop-up waiting out of sight above the screen is not shown.
const engine::GameObject* Shown(const std::string& path) {
    for (const engine::GameObject* object : engine::SceneObjects()) {
        if (!object->IsAlive() || !object->activeInHierarchy()) continue;
        const std::string at = frontend::ObjectPath(object);
        if (at != path && !(at.ends_with(path) && at[at.size() - path.size() - 1] == '/')) continue;
        const glm::vec2 centre = engine::CanvasCentreOf(object);
        if (centre.x >= 0.0f && centre.x <= 1920.0f && centre.y >= 0.0f && centre.y <= 1080.0f) return object;
    }
    return nullptr;
}

// While alive, the menu's question for the latest version goes to a loopback
// server that answers with `record`, as scripts/screens.sh serves it.
class PublishedVersion {
public:
    explicit PublishedVersion(const std::string& record) {
        if (record.empty()) return;
        if (const char* set = std::getenv(kVariable)) saved_ = set;
        server_ = std::make_unique<engine::testing::LocalHttpServer>();
        server_->Serve("/latest.json", 200, record);
        setenv(kVariable, server_->Url("/latest.json").c_str(), 1);
    }
    ~PublishedVersion() {
        if (!server_) return;
        if (saved_)
            setenv(kVariable, saved_->c_str(), 1);
        else
            unsetenv(kVariable);
    }
    PublishedVersion(const PublishedVersion&) = delete;
    PublishedVersion& operator=(const PublishedVersion&) = delete;

private:
    static constexpr const char* kVariable = "GLOAMWICK_VERSION_URL";
    std::unique_ptr<engine::testing::LocalHttpServer> server_;
    std::optional<std::string> saved_;
};

struct Shot {
    screens::State state;
    std::string language;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.state.name << "-" << shot.language << " at " << shot.state.width << "x" << shot.state.height;
}

std::vector<Shot> Shots() {
    std::string error;
    std::vector<Shot> shots;
    for (const auto& state : screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error))
        for (const char* language : {"en", "es"}) shots.push_back({state, language});
    if (!error.empty()) ADD_FAILURE() << error;
    return shots;
}

// Every state again in a small window of another shape than the canvas's:
// the texts are drawn smaller than they were measured, and the canvas sits
// between bars.
std::vector<Shot> SmallWindowShots() {
    std::vector<Shot> shots;
    for (Shot shot : Shots()) {
        if (shot.state.width != 1920 || shot.state.height != 1080) continue;
        shot.state.width = 800;
        shot.state.height = 600;
        shots.push_back(std::move(shot));
    }
    return shots;
}

std::string ShotName(const ::testing::TestParamInfo<Shot>& tested) {
    std::string name = tested.param.state.name + "_" + tested.param.language;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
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

// README's pictures are the catalogue's: each is named STATE-LANGUAGE.png
// after a row of the table, so a new run of scripts/screens.sh remakes it.
TEST(ScreensTableTest, EveryReadmePictureIsACatalogueState) {
    std::string error;
    const auto states = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::filesystem::path readme =
        std::filesystem::path(GLOAMWICK_SCREENS_TABLE).parent_path() / ".." / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    const std::regex picture(R"(docs/screens/([A-Za-z0-9-]+)-(en|es)\.png)");
    int seen = 0;
    for (std::string line; std::getline(in, line);)
        for (std::sregex_iterator m(line.begin(), line.end(), picture), end; m != end; ++m) {
            ++seen;
            const std::string name = (*m)[1];
            EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.name == name; }))
                << (*m)[0] << " is no state of the catalogue";
        }
    EXPECT_GT(seen, 0) << "README shows no picture of the catalogue";
}

// Plays the shot and checks its frame; a state being mended is skipped.
void CheckLayout(const Shot& shot) {
    std::string state = shot.state.name + "-" + shot.language;
    if (shot.state.width != 1920 || shot.state.height != 1080)
        state += "-" + std::to_string(shot.state.width) + "x" + std::to_string(shot.state.height);
    screens::SystemLanguage language(shot.language);
    PublishedVersion published(shot.state.published);
    engine::testing::TestEngine t;
    std::string error;
    auto check = frontend::LayoutCheck::Open(error, shot.state.width, shot.state.height);
    ASSERT_TRUE(check) << error;
    ASSERT_TRUE(screens::Play(t, shot.state, error)) << error;
    if (!shot.state.shows.empty()) {
        ASSERT_NE(Shown(shot.state.shows), nullptr) << state << ": \"" << shot.state.shows << "\" is not on the screen";
    }
    const auto faults = check->Run();
    const std::string scene = engine::SceneManager::GetActiveSceneName();
    // For a look at what failed: GLOAMWICK_LAYOUT_PICTURES=DIR keeps the frames.
    if (const char* dir = std::getenv("GLOAMWICK_LAYOUT_PICTURES"); dir && !faults.empty())
        check->SavePicture(std::string(dir) + "/" + state + ".png", error);
    EXPECT_TRUE(faults.empty()) << frontend::Describe(scene, state, faults);
}

TEST_P(ScreensLayoutTest, PassesTheLayoutCheck) { CheckLayout(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreensLayoutTest, ::testing::ValuesIn(Shots()), ShotName);
INSTANTIATE_TEST_SUITE_P(SmallWindow, ScreensLayoutTest, ::testing::ValuesIn(SmallWindowShots()), ShotName);

// The developer panel opens only in a developer build, which the catalogue's
// executable is not; here the game is told it is one.
class DeveloperPanelLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void SetUp() override { SettingsManager::OverrideDevVersionForTesting(true); }
    void TearDown() override { SettingsManager::OverrideDevVersionForTesting(std::nullopt); }
};

TEST_P(DeveloperPanelLayoutTest, PassesTheLayoutCheck) {
    std::string error;
    const auto states = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    const auto menu = std::find_if(states.begin(), states.end(), [](const auto& s) { return s.name == "menu-main"; });
    ASSERT_NE(menu, states.end()) << "the catalogue has no main menu to start from";
    screens::State panel = *menu;
    panel.name = "menu-developer";
    panel.at += 1.0;
    panel.shows = "Developer Panel";
    panel.input = std::to_string(menu->at) + " click Dev Menu";
    CheckLayout({panel, GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DeveloperPanelLayoutTest, ::testing::Values("en", "es"),
                         [](const ::testing::TestParamInfo<const char*>& tested) { return std::string(tested.param); });

}  // namespace
