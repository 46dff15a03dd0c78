#pragma once
// The main menu as a returning player meets it, for the tests of its screens:
// the stored records as given, the start-up services, then the menu.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace menu_testing {

// While alive, the game believes it is a developer build.
struct DevBuild {
    DevBuild() { SettingsManager::OverrideDevVersionForTesting(true); }
    ~DevBuild() { SettingsManager::OverrideDevVersionForTesting(std::nullopt); }
    DevBuild(const DevBuild&) = delete;
    DevBuild& operator=(const DevBuild&) = delete;
};

struct Stored {
    int savedLevel = 1;
    // The records' texts; none leaves the store without one.
    std::optional<std::string> settings;
    std::optional<std::string> achievements;

    Stored& Level(int level) {
        savedLevel = level;
        return *this;
    }
    Stored& Settings(std::string text) {
        settings = std::move(text);
        return *this;
    }
    Stored& Achievements(std::string text) {
        achievements = std::move(text);
        return *this;
    }
};

// Runs "Pre Load" for one frame, then the menu, and steps once into it.
inline void OpenMainMenu(engine::testing::TestEngine& t, const Stored& stored = Stored()) {
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    SaveDataManager::SaveData data;
    data.SavedLevelNormal = stored.savedLevel;
    engine::PlayerPrefs::SetString("SaveData", data.ToJson());
    if (stored.settings) engine::PlayerPrefs::SetString("Settings", *stored.settings);
    if (stored.achievements) engine::PlayerPrefs::SetString("Achievements", *stored.achievements);
    Gloamwick::testing::MarkStartUpWindowsSeen();
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Main Menu"); });
    t.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Main Menu");
    t.Step();
}

inline engine::GameObject* Named(const std::string& name) { return engine::testing::FindAnyObject(name); }
inline bool Shown(const std::string& name) {
    engine::GameObject* g = Named(name);
    return g && g->activeInHierarchy();
}

class MenuScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    engine::testing::TestEngine t{31.0};
};

}  // namespace menu_testing

namespace menu_testing {

// Each screen has its own "Back".
inline engine::GameObject* BackOf(const std::string& screen) {
    engine::GameObject* s = Named(screen);
    return s ? s->FindChild("Back") : nullptr;
}

}  // namespace menu_testing
