#pragma once
// The states of scripts/screens.table, played in-process exactly as
// scripts/screens.sh plays them through the executable: a fresh data folder
// holding the row's store, the system language, the seed, the scene, the
// scripted input, and the frames stepped at 30 a second up to
// the picture's time.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Net/WebRequest.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

namespace screens {

// As scripts/screens.sh runs the executable (--fps).
constexpr double kFps = 30.0;

struct State {
    std::string name;
    std::string data;   // the store's JSON; empty for a first start
    std::string scene;  // empty: the first scene
    std::uint32_t seed = 1;
    double at = 0.0;
    std::string shows;  // empty: nothing named
    std::string input;  // the script's lines
    // A script kept in its own file ("@FILE", beside the table), read when
    // the state is played; empty: the lines above.
    std::filesystem::path inputFile;
    std::string published;  // the version record the menu is told of; empty: none
    // The window the picture is drawn for.
    int width = 1920;
    int height = 1080;
};

// "WxH" into its two sizes; false for anything else.
inline bool ReadWindow(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || x != 'x' || w < 1 || h < 1 || !(in >> std::ws).eof()) return false;
    width = w;
    height = h;
    return true;
}

inline std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

inline std::string Replace(std::string s, const std::string& what, const std::string& with) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// Every row, in the table's order; a malformed one is reported in `error`.
inline std::vector<State> ReadTable(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return {};
    }
    std::map<std::string, std::string> data{{"new", ""}};
    std::map<std::string, std::string> published;
    std::vector<State> states;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (const std::string word = trimmed.substr(0, trimmed.find(' ')); word == "data" || word == "published") {
            const auto eq = trimmed.find('=');
            if (eq == std::string::npos) {
                error = "line " + std::to_string(number) + ": expected \"" + word + " NAME = JSON\"";
                return {};
            }
            (word == "data" ? data : published)[Trim(trimmed.substr(word.size(), eq - word.size()))] =
                Replace(Trim(trimmed.substr(eq + 1)), "@VERSION@", engine::Application::version());
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, '|')) fields.push_back(Trim(field));
        while (fields.size() >= 6 && fields.size() < 9) fields.emplace_back();
        State s;
        if (fields.size() != 9 || !data.contains(fields[1]) || (!fields[7].empty() && !published.contains(fields[7])) ||
            (!fields[8].empty() && !ReadWindow(fields[8], s.width, s.height))) {
            error = "line " + std::to_string(number) +
                    ": expected NAME | DATA | SCENE | SEED | AT | SHOWS | INPUT | PUBLISHED | WINDOW";
            return {};
        }
        s.name = fields[0];
        s.data = data[fields[1]];
        s.scene = fields[2] == "-" ? "" : fields[2];
        s.seed = static_cast<std::uint32_t>(std::stoul(fields[3]));
        s.at = std::stod(fields[4]);
        s.shows = fields[5] == "-" ? "" : fields[5];
        if (fields[6].starts_with("@"))
            s.inputFile = file.parent_path() / fields[6].substr(1);
        else
            s.input = Replace(fields[6], ";", "\n");
        if (!fields[7].empty()) s.published = published[fields[7]];
        states.push_back(std::move(s));
    }
    return states;
}

inline const char* LocaleOf(const std::string& language) { return language == "es" ? "es_ES.UTF-8" : "en_GB.UTF-8"; }

// The system language the game starts in, for as long as it lives.
class SystemLanguage {
public:
    explicit SystemLanguage(const std::string& language) {
        for (const char* variable : kVariables) {
            const char* value = std::getenv(variable);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            setenv(variable, LocaleOf(language), 1);
        }
    }
    ~SystemLanguage() {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    SystemLanguage(const SystemLanguage&) = delete;
    SystemLanguage& operator=(const SystemLanguage&) = delete;

private:
    static constexpr const char* kVariables[] = {"LC_ALL", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// Plays the state up to its picture's frame; the engine is left there. False,
// with `error` set, when the script cannot be read. `started` runs once the
// run's engine is made, before its first frame (a recording hooked to it).
inline bool Play(engine::testing::TestEngine& t, const State& s, std::string& error,
                 const std::function<void()>& started = {}) {
    if (!s.data.empty()) {
        // The state's store is the whole of what is stored: a copy an earlier
        // state left beside it would be taken as this store's own past.
        for (const auto& file : std::filesystem::directory_iterator(t.dataDir()))
            if (file.path().filename().string().rfind("prefs.json", 0) == 0) std::filesystem::remove(file.path());
        std::ofstream(t.dataDir() / "prefs.json") << s.data << "\n";
    }
    t.Restart(false);
    if (started) started();
    engine::Random::InitState(s.seed);
    engine::WebRequest::SetWaitForAnswers(true);
    std::string parseError;
    std::optional<std::vector<gloamwick_app::ScriptAction>> actions;
    if (s.inputFile.empty())
        actions = gloamwick_app::ParseScript(s.input, parseError);
    else
        actions = gloamwick_app::LoadScript(s.inputFile, parseError);
    if (!actions) {
        error = s.name + ": " + parseError;
        return false;
    }
    gloamwick_app::ScriptedInput script(std::move(*actions));
    t.engine().LoadFirstScene("Pre Load");
    if (!s.scene.empty()) {
        const std::string target = s.scene;
        t.engine().BeforeNextSceneLoad([target] { engine::SceneManager::LoadScene(target); });
    }
    while (engine::Time::timeAsDouble() + 1e-9 < s.at && !engine::Application::IsQuitRequested()) {
        script.BeforeFrame();
        t.engine().Step(1.0 / kFps);
    }
    return true;
}

}  // namespace screens
