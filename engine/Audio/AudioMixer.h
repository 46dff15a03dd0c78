#pragma once
// An audio mixer asset with exposed float parameters (attenuations in dB).
// Headless it mixes nothing; it keeps the values the game set, and the order
// it set them in, for tests to read and a front end to apply.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BoundedHistory.h"

namespace engine {

class AudioMixer {
public:
    struct Change {
        std::string parameter;
        float value;
        int frame;  // Time::frameCount() when it was set
    };

    // Reads "<path>.mixer.json" under the Resources folder:
    //   {"exposed": {"Master": 0}}
    // Each path is read once per run: every later Load of it hands back the
    // same mixer, so a value set by one scene is what the next one finds, as
    // with the phone's loaded asset. A missing file logs a warning, a
    // malformed one an error; both return nullptr and nothing is kept, so a
    // later Load tries again.
    static std::shared_ptr<AudioMixer> Load(std::string_view path);

    // Every mixer loaded so far, in path order.
    static std::vector<std::shared_ptr<AudioMixer>> LoadedMixers();
    // The same one by one, for a caller asking every frame: no list is made.
    static void ForEachLoadedMixer(const std::function<void(const AudioMixer&)>& f);

    // Forgets every loaded mixer (a fresh engine starts with none).
    static void Reset();

    explicit AudioMixer(std::string name);

    const std::string& name() const { return name_; }

    // False, leaving `value` untouched, when no parameter of that name is
    // exposed.
    bool GetFloat(const std::string& parameter, float& value) const;
    // False with a warning when no parameter of that name is exposed, or when
    // the value is not finite (a NaN attenuation would silence everything
    // downstream of it for good).
    bool SetFloat(const std::string& parameter, float value);
    // Adds an exposed parameter, or resets its value; not recorded as a change.
    void Expose(const std::string& parameter, float value);
    bool IsExposed(const std::string& parameter) const;

    // The most recent accepted SetFloat calls (at least the last
    // BoundedHistory::capacity / 2), oldest first.
    const std::vector<Change>& history() const { return history_.entries(); }
    void ClearHistory() { history_.clear(); }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> exposed_;
    BoundedHistory<Change> history_;
};

}  // namespace engine
