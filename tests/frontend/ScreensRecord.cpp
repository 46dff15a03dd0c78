// screens_record: writes the winning nights of the screens' catalogue.
//
// Every row of scripts/screens.table that starts in a level and plays its
// input from a file ("@screens/level1-win.txt") gets that file rewritten with
// the night the levels' careful player wins, recorded on that very row's store,
// seed and frame rate, so the executable and the layout test replay it frame
// for frame. Run it again whenever a level's balance or the careful players
// change, then check the rows' picture times against the times it prints:
//
//     cmake --build --preset default --target screens_record
//     build/default/screens_record
//
// A level that the careful player loses is reported and its file left alone.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/ScreensTable.h"
#include "game/level1/CarefulPlayer.h"
#include "game/level2/CarefulCrawler.h"
#include "game/level3/CarefulPlayer.h"
#include "support/TestEngine.h"

namespace {

// Longer than any level's night: a careful player still at it then has lost.
constexpr float kGiveUpAfter = 1500.0f;

struct Night {
    bool won = false;
    std::string script;
};

template <class Player>
Night PlayOut(Player& player, bool (*won)()) {
    while (player.Act() && engine::Time::time() < kGiveUpAfter) {}
    return {won(), player.script};
}

// The careful player of the level now loaded; an unknown level is not won.
Night Win(engine::testing::TestEngine& t, const std::string& scene) {
    using engine::FindObjectOfType;
    if (scene == "Level 1") {
        level1test::CarefulPlayer player(t, *FindObjectOfType<Gloamwick::Level1::GameController>());
        return PlayOut(player,
                       [] { return FindObjectOfType<Gloamwick::Level1::GameController>()->pc().pTotal() >= 100; });
    }
    if (scene == "Level 2") {
        auto& vent = *FindObjectOfType<Gloamwick::Level2::GameController>();
        level2test::CarefulCrawler player(t, vent);
        return PlayOut(player, [] {
            const auto& game = *FindObjectOfType<Gloamwick::Level2::GameController>();
            return game.timeTraveled() >= game.timeToTravel();
        });
    }
    if (scene == "Level 3") {
        level3test::CarefulPlayer player(t, *FindObjectOfType<Level3::GameController>(),
                                         *FindObjectOfType<Level3::Player>(), *FindObjectOfType<Level3::Drossa>());
        return PlayOut(player, [] { return FindObjectOfType<Level3::Player>()->progressBar->value() >= 100.0f; });
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path table = argc > 1 ? argv[1] : GLOAMWICK_SCREENS_TABLE;
    Gloamwick::Scenes::RegisterAll();
    std::string error;
    const auto states = screens::ReadTable(table, error);
    if (!error.empty()) {
        std::cerr << "screens_record: " << error << "\n";
        return 2;
    }
    int failed = 0;
    for (const auto& state : states) {
        if (state.inputFile.empty() || !state.scene.starts_with("Level ")) continue;
        engine::testing::TestEngine t(screens::kFps);
        screens::State start = state;
        start.inputFile.clear();
        start.input.clear();
        start.at = 0.0;
        if (!screens::Play(t, start, error)) {
            std::cerr << "screens_record: " << error << "\n";
            return 2;
        }
        const std::string scene = state.scene;
        if (!t.RunUntil([&] { return engine::SceneManager::GetActiveSceneName() == scene; }, 10.0)) {
            std::cerr << "screens_record: " << state.name << ": never reached " << scene << "\n";
            ++failed;
            continue;
        }
        t.Step();
        const Night night = Win(t, scene);
        const double wonAt = engine::Time::timeAsDouble();
        if (!night.won) {
            std::cerr << "screens_record: " << state.name << ": the careful player lost at " << wonAt << " s\n";
            ++failed;
            continue;
        }
        t.RunUntil([&] { return engine::SceneManager::GetActiveSceneName() != scene; }, 60.0);
        const double leftAt = engine::Time::timeAsDouble();
        std::ofstream out(state.inputFile);
        out << "# " << scene << " won by the careful player on the row \"" << state.name << "\" of screens.table\n"
            << "# (seed " << state.seed << ", " << screens::kFps << " frames a second), written by screens_record.\n"
            << night.script;
        if (!out) {
            std::cerr << "screens_record: cannot write " << state.inputFile << "\n";
            ++failed;
            continue;
        }
        std::printf("%s: won at %.2f s, left %s at %.2f s; %s\n", state.name.c_str(), wonAt, scene.c_str(), leftAt,
                    state.inputFile.c_str());
    }
    return failed ? 1 : 0;
}
