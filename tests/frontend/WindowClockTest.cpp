// The window's real clock against a process that is stopped, and a window
// that is minimised: the game neither jumps ahead nor runs on unseen.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameClock.h"
#include "support/TestEngine.h"
#include "support/Xvfb.h"

// Last: Xlib's macros (None, Status, ...) would rename the engine's words.
#include "support/XClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::testing::XClient;
using engine::testing::Xvfb;

double Since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game time of the first trace line that ends with `tail`, or -1.
double TraceTime(const std::string& log, const std::string& tail) {
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("engine: ", 0) == 0 && line.size() >= tail.size() &&
            line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return std::stod(line.substr(8));
    return -1.0;
}

// The game in a window on the real clock (no --fps), its log in a file.
class WindowedGame {
public:
    WindowedGame(const std::string& display, const std::filesystem::path& dir, double seconds) : log_(dir / "log.txt") {
        const std::string data = (dir / "data").string();
        const std::string secondsText = std::to_string(seconds);
        std::vector<std::string> args = {"env", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                         "LC_ALL=", "LANG=en_GB.UTF-8"};
#ifdef GLOAMWICK_WINDOW_RUN_WITHOUT_LEAK_CHECK
        args.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
#endif
        for (const char* a : {GLOAMWICK_BINARY, "--window", "640x360", "--verbose", "--seconds"}) args.push_back(a);
        args.push_back(secondsText);
        args.push_back("--data-dir");
        args.push_back(data);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        started_ = Clock::now();
        if (posix_spawnp(&pid_, "env", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~WindowedGame() {
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGCONT);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits (in real time: the game runs on it) until its log has `text`.
    bool WaitForLog(const std::string& text, double seconds = 30.0) {
        const auto from = Clock::now();
        while (Since(from) < seconds) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Signal(int signal) { kill(pid_, signal); }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended_ = Clock::now();
        return *code_;
    }
    // From the start of the process to its end.
    double wallSeconds() const { return std::chrono::duration<double>(ended_ - started_).count(); }
    std::string log() const { return Slurp(log_); }
    bool running() const { return pid_ > 0; }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    std::optional<int> code_;
    Clock::time_point started_;
    Clock::time_point ended_;
};

class WindowClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_.emplace();
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb could not be started: no X server for the window tests";
    }
    // The game on the real clock, once its frame loop runs: the intro loads
    // at the end of the first frame.
    WindowedGame& Start(double seconds) {
        game_.emplace(xvfb_->display(), dir_.path(), seconds);
        EXPECT_TRUE(game_->running());
        EXPECT_TRUE(game_->WaitForLog("scene loaded: TamselGames Intro")) << game_->log();
        return *game_;
    }

    std::optional<Xvfb> xvfb_;
    engine::testing::TempDir dir_;
    std::optional<WindowedGame> game_;
};

TEST_F(WindowClockTest, AStoppedProcessMovesGameTimeByOneBoundedStepOnceItGoesOn) {
    constexpr double kSeconds = 4.0;
    constexpr double kStall = 5.0;
    WindowedGame& game = Start(kSeconds);
    ASSERT_FALSE(HasFailure());
    game.Signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::duration<double>(kStall));
    game.Signal(SIGCONT);
    ASSERT_EQ(game.Wait(), 0) << game.log();

    const std::string log = game.log();
    const auto at = log.find("the clock stalled for ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GE(std::stod(log.substr(at + 22)), kStall - 0.5) << log;
    EXPECT_NE(log.find("s; the frame steps 0.333 s", at), std::string::npos) << log;
    // Game time never runs ahead of the clock on the wall, and the stall
    // gave it a third of a second at the most.
    EXPECT_GE(game.wallSeconds(), kSeconds + kStall - engine::FrameClock::kMaximumStep - 0.05) << log;
}

TEST_F(WindowClockTest, AMinimisedWindowPausesTheGameUntilItIsShownAgain) {
    constexpr double kSeconds = 4.0;
    constexpr double kAway = 3.0;
    WindowedGame& game = Start(kSeconds);
    ASSERT_FALSE(HasFailure());
    XClient x(xvfb_->display());
    ASSERT_TRUE(x.open());
    const Window window = x.Find("Gloamwick");
    ASSERT_NE(window, 0u);
    x.Unmap(window);
    ASSERT_TRUE(game.WaitForLog("window minimised: the game pauses")) << game.log();
    std::this_thread::sleep_for(std::chrono::duration<double>(kAway));
    x.Map(window);
    ASSERT_EQ(game.Wait(), 0) << game.log();

    const std::string log = game.log();
    const double away = TraceTime(log, "window minimised: the game pauses");
    const double back = TraceTime(log, "window shown: the game goes on");
    ASSERT_GE(away, 0.0) << log;
    ASSERT_GE(back, 0.0) << log;
    EXPECT_DOUBLE_EQ(back, away) << "no frame ran while the window was away\n" << log;
    EXPECT_GE(game.wallSeconds(), kSeconds + kAway - 0.05) << log;
}

}  // namespace
