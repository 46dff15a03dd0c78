/*
 * Reads mixers from JSON once per path, keeps them in a process-wide map, and lets callers read
 * and change their exposed values. Load checks the whole file first, then fills a new mixer
 * through Expose and stores it, so all users of a path share one object. SetFloat changes only
 * names that are already exposed and records each accepted change with its frame.
 */
#include "engine/Audio/AudioMixer.h"

#include <cmath>
#include <optional>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {

// std::less<> lets find() take a string_view without building a string for the lookup.
std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> loaded;
    return loaded;
}

}  // namespace

std::vector<std::shared_ptr<AudioMixer>> AudioMixer::LoadedMixers() {
    std::vector<std::shared_ptr<AudioMixer>> out;
    for (const auto& [path, mixer] : Loaded()) out.push_back(mixer);
    return out;
}

// Walks the live map, so f must not call Reset: clearing the map would invalidate the iterator the
// loop stands on.
void AudioMixer::ForEachLoadedMixer(const std::function<void(const AudioMixer&)>& f) {
    for (const auto& [path, mixer] : Loaded()) f(*mixer);
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view path) {
    if (const auto it = Loaded().find(path); it != Loaded().end()) return it->second;

    const std::optional<nlohmann::ordered_json> json = Resources::LoadJson(std::string(path) + ".mixer");
    if (!json) return nullptr;
    const std::string quoted = "'" + std::string(path) + "'";
    const auto exposed = json->find("exposed");  // end() as well for a non-object
    if (exposed == json->end() || !exposed->is_object()) {
        Debug::LogError("AudioMixer.Load: the mixer data of " + quoted +
                        " needs an object \"exposed\" of parameter names and their dB values.");
        return nullptr;
    }
    // Every value is checked before the mixer exists, so one bad entry never leaves a half-filled
    // mixer behind.
    for (const auto& [parameter, value] : exposed->items()) {
        if (!value.is_number() || !std::isfinite(value.get<float>())) {
            Debug::LogError("AudioMixer.Load: exposed parameter \"" + parameter + "\" of " + quoted +
                            " is not a finite number of dB.");
            return nullptr;
        }
    }

    const std::string_view::size_type slash = path.find_last_of('/');
    auto mixer =
        std::make_shared<AudioMixer>(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    for (const auto& [parameter, value] : exposed->items()) mixer->Expose(parameter, value.get<float>());
    // Keyed by the full path, not the name: "a/Main" and "b/Main" are two mixers, both named
    // "Main".
    Loaded().emplace(std::string(path), mixer);
    return mixer;
}

// Drops only the map's references. A mixer still held elsewhere lives on, but the next Load of its
// path builds a separate one.
void AudioMixer::Reset() { Loaded().clear(); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    const auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    const auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        Debug::LogWarning("AudioMixer \"" + name_ + "\": no exposed parameter \"" + parameter + "\"");
        return false;
    }
    if (!std::isfinite(value)) {
        Debug::LogWarning("AudioMixer \"" + name_ + "\": refused a value for \"" + parameter +
                          "\" that is not a finite number");
        return false;
    }
    it->second = value;
    // Recorded even when the value equals the old one.
    history_.push_back({parameter, value, Time::frameCount()});
    return true;
}

void AudioMixer::Expose(const std::string& parameter, float value) { exposed_[parameter] = value; }

bool AudioMixer::IsExposed(const std::string& parameter) const { return exposed_.contains(parameter); }

}  // namespace engine
