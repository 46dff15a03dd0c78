/*
 * Makes clips from a name and a length: Load checks the JSON and logs what is wrong with it, while
 * the constructor also cleans up lengths passed in directly.
 */
#include "engine/Audio/AudioClip.h"

#include <cmath>
#include <optional>

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    // Resources tries "<path>.clip.json" first; its warning names the path.
    const std::optional<nlohmann::ordered_json> json = Resources::LoadJson(std::string(path) + ".clip");
    if (!json) return nullptr;
    const std::string quoted = "'" + std::string(path) + "'";
    if (!json->is_object()) {
        Debug::LogError("AudioClip.Load: the clip data of " + quoted + " is not a JSON object.");
        return nullptr;
    }
    const auto it = json->find("length");
    // The order matters: get on a value that is not a number would throw. A number too large for
    // float, such as 1e39, becomes infinite and is refused.
    const bool usable = it != json->end() && it->is_number() && std::isfinite(it->get<float>()) &&
                        it->get<float>() >= 0.0f;
    if (!usable) {
        Debug::LogError("AudioClip.Load: the clip data of " + quoted +
                        " needs \"length\" as a number of seconds, 0 or more.");
        return nullptr;
    }
    const std::string_view::size_type slash = path.find_last_of('/');
    // "sfx/door" gives the name "door"; a path without a slash is used whole.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return std::make_shared<const AudioClip>(std::move(name), it->get<float>());
}

}  // namespace engine
