// What the game writes because it was asked to (--screenshot, --record-audio)
// and how a run ends on a signal: the real executable, each run waited for
// with a deadline, since the faults these catch were hangs.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/menus/StartUpWindowsSeen.h"
#include "support/GameProcess.h"
#include "support/LocalHttpServer.h"
#include "support/StartedGame.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::testing::Since;
using engine::testing::Started;

class OutputsTest : public ::testing::Test {
protected:
    fs::path File(const std::string& name) const { return dir_.path() / name; }
    std::string Data() const { return " --data-dir " + File("data").string(); }
    engine::testing::TempDir dir_;
};

TEST_F(OutputsTest, AnOutputThatIsNotARegularOrANewFileIsRefusedAtOnce) {
    const fs::path fifo = File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(File("folder"));
    struct Case {
        std::string option;
        std::string what;
        std::string path;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"--record-audio", "recording", fifo.string(), "is a FIFO, not a regular file"},
        {"--screenshot", "screenshot", fifo.string(), "is a FIFO, not a regular file"},
        {"--record-audio", "recording", "/dev/full", "is a character device, not a regular file"},
        {"--screenshot", "screenshot", "/dev/full", "is a character device, not a regular file"},
        {"--record-audio", "recording", File("folder").string(), "is a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        const std::string args = c.option + " " + c.path + (c.option == "--screenshot" ? " 1" : "");
        Started run(dir_.path(), "", engine::testing::kEnglishSystem, "--headless --seconds 2" + Data() + " " + args);
        EXPECT_EQ(run.Wait(10.0), 2) << run.log();
        EXPECT_EQ(run.log(), "gloamwick: cannot write the " + c.what + " " + c.path + ": it " + c.why + "\n");
    }
    // Refused before the folder was even locked: nothing was started there.
    EXPECT_FALSE(fs::exists(File("data")));
}

// A file-size limit stands in for a full disk: with SIGXFSZ ignored, a write
// past it fails as one on a full disk does.
TEST_F(OutputsTest, AWriteThatFailsEndsTheRunWithAnErrorAndSaysWhy) {
    struct Case {
        std::string args;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"--seconds 3 --record-audio " + File("night.wav").string(),
         "gloamwick: cannot write the recording " + File("night.wav").string() +
             ": it could not be written (File too large)\n"},
        {"--seconds 2 --window 1920x1080 --screenshot " + File("menu.png").string() + " 1",
         "Error: Screenshot " + File("menu.png").string() + " not written: it could not be written (File too large)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Started run(dir_.path(), "ulimit -f 16; trap '' XFSZ", engine::testing::kEnglishSystem,
                    "--headless --scene \"Main Menu\"" + Data() + " " + c.args);
        EXPECT_EQ(run.Wait(60.0), 1) << run.log();
        EXPECT_NE(run.log().find(c.line), std::string::npos) << run.log();
    }
    // Without the limit the same runs write their files and succeed.
    for (const Case& c : cases) {
        Started run(dir_.path(), "", engine::testing::kEnglishSystem,
                    "--headless --scene \"Main Menu\"" + Data() + " " + c.args);
        EXPECT_EQ(run.Wait(60.0), 0) << run.log();
    }
    EXPECT_GT(fs::file_size(File("night.wav")), 16u * 1024u);
    EXPECT_GT(fs::file_size(File("menu.png")), 16u * 1024u);
}

TEST_F(OutputsTest, AScreenshotTimeTheRunNeverReachesFailsTheRun) {
    Started run(dir_.path(), "", engine::testing::kEnglishSystem,
                "--headless --seconds 2" + Data() + " --screenshot " + File("early.png").string() + " 1 --screenshot " +
                    File("late.png").string() + " 5");
    EXPECT_EQ(run.Wait(60.0), 1) << run.log();
    EXPECT_NE(run.log().find("gloamwick: the screenshot " + File("late.png").string() +
                             " at 5.000 s was not taken: the run ended at 2.000 s of game time\n"),
              std::string::npos)
        << run.log();
    EXPECT_TRUE(fs::is_regular_file(File("early.png")));
    EXPECT_FALSE(fs::exists(File("late.png")));
}

// The main menu asks a version server that takes the connection and never
// answers; a headless run waits for the answer inside a frame, for up to
// the request's limit (10 s). A signal ends the run at once all the same,
// its store saved.
TEST_F(OutputsTest, ASignalEndsAHeadlessRunThatWaitsForAnAnswer) {
    engine::testing::SilentServer server;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        engine::testing::TempDir dir;
        Gloamwick::testing::WriteStartUpWindowsSeen(dir.path() / "data");
        Started run(
            dir.path(), "",
            std::string(engine::testing::kEnglishSystem) + " GLOAMWICK_VERSION_URL=" + server.Url("/version"),
            "--headless --verbose --scene \"Main Menu\" --seconds 1 --data-dir " + (dir.path() / "data").string());
        ASSERT_TRUE(run.WaitUntilBlockedAfter("scene loaded: Main Menu", 20.0)) << run.log();
        const auto signalled = Clock::now();
        ::kill(run.pid(), signal);
        EXPECT_EQ(run.Wait(10.0), 0) << run.log();
        EXPECT_LT(Since(signalled), 2.0) << run.log();
        EXPECT_EQ(run.log().find("Error:"), std::string::npos) << run.log();
        EXPECT_TRUE(fs::is_regular_file(dir.path() / "data" / "prefs.json"));
    }
}

}  // namespace
