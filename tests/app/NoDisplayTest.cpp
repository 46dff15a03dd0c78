// The windowed game on a machine without a display: one line that says so
// and how to play there, and nothing from the libraries beneath.

#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"
#include "support/TestEngine.h"

namespace {

TEST(NoDisplayTest, TheWindowedGameSaysThereIsNoDisplaySuggestsHeadlessAndStops) {
    engine::testing::TempDir dir;
    // As a terminal on a server: no display of either kind, the sound left
    // to find its card (and fail) on its own.
    for (const char* args : {"", "--seconds 1", "--fullscreen --seconds 1"}) {
        const auto run = engine::testing::RunGameProcess(
            std::string("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR ") +
                engine::testing::kEnglishSystem,
            std::string(args) + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.code, 2) << args << ": " << run.err;
        EXPECT_EQ(run.err, "gloamwick: no display to open a window on; run with --headless to play without one\n")
            << args;
    }
    // Nothing of the game has run: no store was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json"));
}

TEST(NoDisplayTest, AHeadlessRunNeedsNoDisplayAndPrintsNoLibraryNoise) {
    engine::testing::TempDir dir;
    const auto run = engine::testing::RunGameProcess(
        std::string("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ") +
            engine::testing::kEnglishSystem,
        "--headless --seconds 1 --window 320x180 --screenshot " + (dir.path() / "shot.png").string() +
            " 0.5 --data-dir " + dir.path().string());
    EXPECT_EQ(run.code, 0) << run.err;
    for (const char* noise : {"ALSA", "XDG_RUNTIME_DIR", "no display"})
        EXPECT_EQ(run.err.find(noise), std::string::npos) << noise << " in:\n" << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
}

}  // namespace
