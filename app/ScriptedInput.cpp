/*
 * Turns a text script into timed actions and plays them into the engine's input as pointer and key
 * events. ParseScript checks the whole text first, so one bad line yields no actions at all.
 * BeforeFrame then has to be called once ahead of each frame: it finishes what the last click or
 * choice left pending, and only then hands due actions to Run. A click therefore spans two calls
 * and a choice four, with pendingRelease_ and pendingChoice_ carrying the state between them.
 */
#include "ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/FileAccess.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/UiQueries.h"

namespace gloamwick_app {
namespace {

// Strips spaces, tabs and the carriage return that a file with CRLF line ends leaves on each line.
// Text of nothing but these comes back empty, which ParseScript takes as a blank line.
std::string Trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

engine::GameObject* FindActive(const std::string& name) { return engine::GameObject::Find(name); }

// The whole word must be the number: "0x10" or "5s" are refused, not read as
// far as they make sense.
template <class T>
bool ReadNumber(const std::string& word, T& value) {
    const char* first = word.data();
    const char* last = first + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as valid floating-point values, so they are turned away
        // here; an infinite time would never come due.
        if (error == std::errc() && !std::isfinite(value)) return false;
    }
    return !word.empty() && error == std::errc() && end == last;
}

std::string NotANumber(int line, const char* what, const std::string& word) {
    return "line " + std::to_string(line) + ": the " + what + " \"" + engine::Printable(word) + "\" is not a number";
}

}  // namespace

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptAction> actions;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(
        text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Blank and comment lines count too, so the number in a message is the one an editor
        // shows.
        ++number;
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        ScriptAction a;
        a.line = number;
        std::string time, verb;
        if (!(in >> time >> verb)) {
            error = "line " + std::to_string(number) + ": expected \"<seconds> <action>\"";
            return std::nullopt;
        }
        if (!ReadNumber(time, a.at)) {
            error = NotANumber(number, "time", time);
            return std::nullopt;
        }
        if (a.at < 0) {
            error = "line " + std::to_string(number) + ": the time " + time + " is before the start";
            return std::nullopt;
        }
        a.verb = verb;
        std::string rest;
        // The rest of the line is taken whole, so an object name may hold spaces: "1 click Start
        // Button" gives the target "Start Button".
        std::getline(in, rest);
        rest = Trimmed(rest);
        if (verb == "click" || verb == "down" || verb == "up") {
            if (rest.empty()) {
                error = "line " + std::to_string(number) + ": " + verb + " needs an object name";
                return std::nullopt;
            }
            a.target = rest;
        } else if (verb == "key") {
            std::istringstream r(rest);
            std::string key, state;
            r >> key >> state;
            if (key != "Return" || (state != "down" && state != "up")) {
                error = "line " + std::to_string(number) + ": expected \"key Return down|up\"";
                return std::nullopt;
            }
            a.target = key;
            a.down = state == "down";
        } else if (verb == "pointer") {
            std::istringstream r(rest);
            std::string x, y, state;
            if (!(r >> x >> y >> state) || (state != "down" && state != "up")) {
                error = "line " + std::to_string(number) + ": expected \"pointer X Y down|up\"";
                return std::nullopt;
            }
            if (!ReadNumber(x, a.x) || !ReadNumber(y, a.y)) {
                // x is read again just to find out which of the two words was the bad one.
                error = NotANumber(number, "position", ReadNumber(x, a.x) ? y : x);
                return std::nullopt;
            }
            a.down = state == "down";
        } else if (verb == "choose") {
            // The name may hold spaces; the option's index is the last word.
            const auto split = rest.find_last_of(" \t");
            // Receives how many characters stoi consumed. For "My List 2" split is 7, so the last
            // word has 9 - 7 - 1 = 1 character and used must be 1; "2nd" would give 1 against a
            // length of 3 and be refused.
            std::size_t used = 0;
            bool ok = split != std::string::npos;
            if (ok) {
                a.target = Trimmed(rest.substr(0, split));
                try {
                    a.index = std::stoi(rest.substr(split + 1), &used);
                } catch (const std::exception&) {
                    ok = false;
                }
                ok = ok && used == rest.size() - split - 1 && a.index >= 0 && !a.target.empty();
            }
            if (!ok) {
                error = "line " + std::to_string(number) + ": expected \"choose NAME INDEX\"";
                return std::nullopt;
            }
        } else if (verb == "quit") {
            // An optional exit code, for a launcher that tells runs apart by it.
            std::istringstream r(rest);
            std::string extra;
            // A bare "quit" keeps the index at 0. Otherwise one number must stand alone: "quit 5s"
            // reads 5, then finds "s" as extra and is refused.
            if (!rest.empty() && (!(r >> a.index) || a.index < 0 || a.index > 255 || (r >> extra))) {
                error = "line " + std::to_string(number) + ": expected \"quit\" or \"quit CODE\" (0 to 255)";
                return std::nullopt;
            }
        } else {
            error = "line " + std::to_string(number) + ": unknown action \"" + verb + "\"";
            return std::nullopt;
        }
        actions.push_back(std::move(a));
    }
    // BeforeFrame walks the list from the front and stops at the first action not yet due, so it
    // has to be in time order. The sort is stable so that lines with equal times, such as a down
    // and its up, keep their order in the file.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& l, const ScriptAction& r) { return l.at < r.at; });
    return actions;
}

std::optional<std::vector<ScriptAction>> LoadScript(const std::filesystem::path& path, std::string& error) {
    std::string text;
    const engine::FileRead read = engine::ReadRegularFile(path, kMaxScriptBytes, text);
    const std::string shown = engine::Printable(path.string());
    if (read.status == engine::FileRead::Status::Missing) {
        error = "cannot read the input file " + shown + ": it does not exist";
        return std::nullopt;
    }
    if (read.status != engine::FileRead::Status::Ok) {
        error = "cannot read the input file " + shown + ": it " + read.why;
        return std::nullopt;
    }
    std::string parseError;
    auto actions = ParseScript(text, parseError);
    if (!actions) error = shown + ": " + parseError;
    return actions;
}

ScriptedInput::ScriptedInput(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

void ScriptedInput::BeforeFrame() {
    // A pending release goes first, at the point of the press, and takes up the whole call, so
    // that a frame runs with the pointer up before anything else is fed.
    if (pendingRelease_) {
        engine::Input::FeedPointer(pendingRelease_->first, pendingRelease_->second, false);
        pendingRelease_.reset();
        return;  // a new action waits until the click is over
    }
    if (pendingChoice_) {
        // The click on the dropdown has opened its list: now the option.
        const ScriptAction choice = *pendingChoice_;
        pendingChoice_.reset();
        ChooseOption(choice);
        return;
    }
    // The frame about to run starts at this time plus its step; actions due
    // by now are fed so that frame samples them.
    const double now = engine::Time::timeAsDouble();
    // The small tolerance covers a clock that lands just short through rounding: ten additions of
    // 0.1 give 0.9999999999999999, which still counts as 1. next_ moves on whether or not the
    // action finds its object, so nothing is tried twice.
    while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
        Run(actions_[next_++]);
        // A click must be released before the next action, so the others due now wait: two clicks
        // at time 1 are pressed in the first and the third call.
        if (pendingRelease_) break;
    }
}

void ScriptedInput::Run(const ScriptAction& a) {
    if (a.verb == "quit") {
        engine::Application::Quit(a.index);
        return;
    }
    if (a.verb == "key") {
        engine::Input::FeedKey(engine::KeyCode::Return, a.down);
        return;
    }
    if (a.verb == "pointer") {
        engine::Input::FeedPointer(a.x, a.y, a.down);
        return;
    }
    // Looked up when the action runs, not when the script is parsed, so a script can name objects
    // that appear only later.
    engine::GameObject* object = FindActive(a.target);
    if (!object) {
        engine::Debug::LogWarning("input line " + std::to_string(a.line) + ": no active object named \"" + a.target +
                                  "\"");
        // The finger comes off all the same, where it last was: a press left
        // behind by a scene change would swallow the next click.
        if (a.verb == "up") {
            const glm::vec2 at = engine::Input::pointerPosition();
            engine::Input::FeedPointer(at.x, at.y, false);
        }
        return;
    }
    if (a.verb == "choose") {
        auto* dropdown = object->GetComponent<engine::Dropdown>();
        if (!dropdown) {
            engine::Debug::LogWarning("input line " + std::to_string(a.line) + ": \"" + a.target +
                                      "\" is not a dropdown");
            return;
        }
        // This only opens the list. Click leaves a release pending, and BeforeFrame deals with
        // that before it looks at pendingChoice_, so the option is sought two calls from now.
        Click(engine::CanvasCentreOf(object));
        pendingChoice_ = a;
        return;
    }
    const glm::vec2 at = engine::CanvasCentreOf(object);
    if (a.verb == "click") {
        engine::Input::FeedPointer(at.x, at.y, true);
        pendingRelease_ = std::make_pair(at.x, at.y);
    } else {
        // A lone down leaves nothing pending: the pointer stays pressed until a later action
        // releases it.
        engine::Input::FeedPointer(at.x, at.y, a.verb == "down");
    }
}

void ScriptedInput::Click(glm::vec2 at) {
    engine::Input::FeedPointer(at.x, at.y, true);
    pendingRelease_ = std::make_pair(at.x, at.y);
}

void ScriptedInput::ChooseOption(const ScriptAction& a) {
    // Found anew, because the frames since the click may have destroyed or replaced the object
    // that was pressed.
    auto* object = FindActive(a.target);
    auto* dropdown = object ? object->GetComponent<engine::Dropdown>() : nullptr;
    if (!dropdown || !dropdown->IsExpanded()) {
        engine::Debug::LogWarning("input line " + std::to_string(a.line) + ": the list of \"" + a.target +
                                  "\" did not open");
        return;
    }
    engine::GameObject* item = dropdown->ItemObject(a.index);
    if (!item) {
        engine::Debug::LogWarning("input line " + std::to_string(a.line) + ": \"" + a.target + "\" has no option " +
                                  std::to_string(a.index));
        dropdown->Hide();
        return;
    }
    Click(engine::CanvasCentreOf(item));
}

}  // namespace gloamwick_app
