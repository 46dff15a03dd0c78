#pragma once
// engine::testing: the real executable running beside the test, waited for
// with deadlines, so that a game that hangs fails the test instead of
// holding it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace engine::testing {

inline double Since(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started beside the test by a shell (`shell` runs first, in the
// same shell), its stderr in a file; killed if it outlives the test. Every
// wait has a deadline.
class Started {
public:
    Started(const std::filesystem::path& dir, const std::string& shell, const std::string& env, const std::string& args)
        : log_(dir / "log.txt") {
        const std::string command = shell + (shell.empty() ? "" : "; ") + "exec env " + env + " " + GLOAMWICK_BINARY +
                                    " " + args + " >/dev/null 2>" + log_.string();
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
    }
    ~Started() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Wait(10.0);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    // The exit status once it has ended, within `seconds`; nullopt when it
    // has not (or did not exit normally).
    std::optional<int> Wait(double seconds) {
        const auto began = std::chrono::steady_clock::now();
        while (pid_ > 0) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            if (done < 0 || Since(began) > seconds) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    // True once `done` holds, asked every 10 ms for at most `seconds`.
    template <class Done>
    static bool WaitUntil(double seconds, Done done) {
        const auto began = std::chrono::steady_clock::now();
        while (Since(began) < seconds) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool WaitForLog(const std::string& what, double seconds) {
        return WaitUntil(seconds, [&] { return log().find(what) != std::string::npos; });
    }

    // Within `seconds`, the log holds `what` and the game's main thread is
    // blocked: a headless run otherwise never stops to sleep.
    bool WaitUntilBlockedAfter(const std::string& what, double seconds) {
        const std::filesystem::path stat = "/proc/" + std::to_string(pid_) + "/stat";
        int blocked = 0;
        return WaitUntil(seconds, [&] {
            const std::string state = Slurp(stat);
            const auto close = state.rfind(')');
            const bool sleeping = close != std::string::npos && close + 2 < state.size() && state[close + 2] == 'S';
            blocked = sleeping && log().find(what) != std::string::npos ? blocked + 1 : 0;
            return blocked >= 10;
        });
    }

    pid_t pid() const { return pid_; }
    std::string log() const { return Slurp(log_); }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

}  // namespace engine::testing
