#pragma once
// The road to the main menu as the game takes it, and a returning player of
// this version: the test-build notice acknowledged and the changelog seen,
// so that the menu opens free.

#include <filesystem>
#include <fstream>
#include <string>

#include "Scenes/Scenes.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

namespace Gloamwick::testing {

// Call on a running engine.
inline void MarkStartUpWindowsSeen() {
    engine::PlayerPrefs::SetString("Version", engine::Application::version());
    engine::PlayerPrefs::SetInt("DisableBetaWarning", 1);
    engine::PlayerPrefs::SetString("oldVersion", engine::Application::version());
}

// The same, as the preference file of a data folder for a run of the
// executable (the folder is made when missing).
inline void WriteStartUpWindowsSeen(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const std::string version = engine::Application::version();
    std::ofstream(dataDir / "prefs.json")
        << R"({"Version": {"string": ")" << version
        << R"("}, "DisableBetaWarning": {"int": 1}, "oldVersion": {"string": ")" << version << R"("}})";
}

// The start-up services, then "Main Menu" at the end of the first frame; the
// menu's own first frame has not run yet.
inline void OpenMainMenu(engine::testing::TestEngine& t) {
    Gloamwick::Scenes::RegisterAll();
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Main Menu"); });
    t.Step();
}

}  // namespace Gloamwick::testing
