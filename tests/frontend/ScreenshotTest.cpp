// Screenshots of a headless run: drawn offscreen, no display needed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "frontend/Frontend.h"
#include "support/TestEngine.h"

namespace {

// Runs the game through the shell with stderr folded into stdout, and appends what it prints to
// `log`, so a caller reusing a log clears it first. Gives the exit code, or -1 when the pipe can't
// be opened or the shell doesn't exit normally. The shell splits `args` at spaces, so a path
// holding one would break apart.
int RunGameHeadless(const std::string& args, std::string& log) {
    // No display at all: the headless picture must not need one.
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + GLOAMWICK_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) log += buf.data();
    // pclose waits for the child and returns a wait status, not an exit code: an exit with 2 has
    // to be unpacked by WEXITSTATUS, which only means something when WIFEXITED holds.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotTest, AHeadlessRunWritesEachScreenshotAtItsGameTimeAndTheWindowsSize) {
    engine::testing::TempDir dir;
    const auto first = dir.path() / "first.png";
    const auto second = dir.path() / "second.png";
    std::string log;
    // Both picture times, 0.5 and 2.5, fall inside the 3 seconds played.
    const int code =
        RunGameHeadless("--headless --seconds 3 --window 320x180 --data-dir " + dir.path().string() + " --screenshot " +
                            first.string() + " 0.5 --screenshot " + second.string() + " 2.5",
                        log);
    ASSERT_EQ(code, 0) << log;
    for (const auto& file : {first, second}) {
        std::string error;
        const auto picture = frontend::LoadPng(file, error);
        // Stops the test here on a failed load, since the size checks below dereference `picture`.
        ASSERT_TRUE(picture) << file << ": " << error;
        EXPECT_EQ(picture->width, 320);
        EXPECT_EQ(picture->height, 180);
    }
    EXPECT_NE(log.find("Screenshot at 0.5"), std::string::npos) << log;
    EXPECT_NE(log.find("Screenshot at 2.5"), std::string::npos) << log;
}

TEST(ScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheRunAndBadTimesAreRefused) {
    engine::testing::TempDir dir;
    std::string log;
    EXPECT_EQ(RunGameHeadless("--headless --seconds 1 --data-dir " + dir.path().string() + " --screenshot " +
                                  (dir.path() / "missing-folder" / "shot.png").string() + " 0.5",
                              log),
              2)
        << log;
    // Refused before the run, which would only have been lost.
    EXPECT_NE(log.find("shot.png: it is in a folder that does not exist"), std::string::npos) << log;
    // A negative time, a word, and "nan", which C's number parsers accept though it compares false
    // with every bound.
    for (const char* at : {"-1", "soon", "nan"}) {
        log.clear();
        EXPECT_EQ(RunGameHeadless(std::string("--headless --seconds 0 --screenshot x.png ") + at, log), 2) << at;
        EXPECT_NE(log.find(std::string("--screenshot '") + at + "'"), std::string::npos) << log;
    }
    log.clear();
    // Here the path is the last argument, with no time after it.
    EXPECT_EQ(RunGameHeadless("--headless --seconds 0 --screenshot x.png", log), 2) << log;
}

}  // namespace
