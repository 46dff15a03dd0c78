#pragma once
// Scripted input for the executable (--input FILE): one action per line,
// "<seconds> <action>", played on the game clock as a player's fingers would.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace gloamwick_app {

struct ScriptAction {
    double at = 0.0;
    std::string verb;  // click, down, up, key, pointer, choose, quit
    std::string target;
    float x = 0.0f;
    float y = 0.0f;
    bool down = false;
    int line = 0;
    int index = 0;  // choose: the option; quit: the exit code
};

// Every malformed line is reported in `error`; nothing is played then.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error);

// No script is anywhere near this long; the cap keeps /dev/zero or a huge
// file from filling memory.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Reads and parses the script file, which must be a regular file; why it
// cannot be used is reported in `error`.
std::optional<std::vector<ScriptAction>> LoadScript(const std::filesystem::path& path, std::string& error);

class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptAction> actions);
    // Called before each frame: feeds the actions that are due.
    void BeforeFrame();

private:
    void Run(const ScriptAction& action);
    void Click(glm::vec2 at);
    void ChooseOption(const ScriptAction& action);

    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    // A click's release is fed one frame after its press.
    std::optional<std::pair<float, float>> pendingRelease_;
    // A choice waiting for its dropdown's list to open, to click the option.
    std::optional<ScriptAction> pendingChoice_;
};

}  // namespace gloamwick_app
