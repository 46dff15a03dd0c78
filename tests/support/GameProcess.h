#pragma once
// engine::testing: runs the real executable, as a player or a script would,
// and keeps what it wrote to stderr.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace engine::testing {

struct GameProcess {
    int code = -1;  // the exit status; -1 when it did not exit normally
    std::string err;
};

// `env` are VAR=value settings for the run, `args` its command line.
inline GameProcess RunGameProcess(const std::string& env, const std::string& args) {
    const std::string cmd = "env " + env + " " + GLOAMWICK_BINARY + " " + args + " 2>&1 >/dev/null";
    GameProcess run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) run.err += buf.data();
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The language the game's own tests expect.
inline constexpr const char* kEnglishSystem = "LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8";

}  // namespace engine::testing
