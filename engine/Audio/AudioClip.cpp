/*
 * Builds named clips of a given length and keeps one process-wide ledger of the distinct ones.
 * Each construction, direct or through Load, enters its name and cleaned length there. MadeCount
 * and MadeSince read the ledger back, so a caller can remember a count and later fetch just what
 * was added after it. One mutex guards every access.
 */
#include "engine/Audio/AudioClip.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <set>

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// As many entries as different clips the game has: a scene built again
// makes the same ones.
struct Made {
    std::mutex mutex;
    std::set<std::pair<std::string, float>> seen;
    // Entries are never taken out, so an index into this list keeps its meaning for the whole run.
    std::vector<std::pair<std::string, float>> inOrder;
};

Made& TheMade() {
    static Made made;
    return made;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {
    Made& made = TheMade();
    std::lock_guard lock(made.mutex);
    // Uses the members, not the parameters: the name has been moved from, and a length of -1 has
    // already become 0.
    if (made.seen.emplace(name_, length_).second) made.inOrder.emplace_back(name_, length_);
}

std::vector<std::pair<std::string, float>> AudioClip::MadeSince(std::size_t from) {
    Made& made = TheMade();
    std::lock_guard lock(made.mutex);
    if (from >= made.inOrder.size()) return {};
    return {made.inOrder.begin() + static_cast<std::ptrdiff_t>(from), made.inOrder.end()};
}

std::size_t AudioClip::MadeCount() {
    Made& made = TheMade();
    std::lock_guard lock(made.mutex);
    return made.inOrder.size();
}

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
    // The order matters: get<float>() throws on a string, so is_number() has to come first.
    const bool usable =
        it != json->end() && it->is_number() && std::isfinite(it->get<float>()) && it->get<float>() >= 0.0f;
    if (!usable) {
        Debug::LogError("AudioClip.Load: the clip data of " + quoted +
                        " needs \"length\" as a number of seconds, 0 or more.");
        return nullptr;
    }
    // "ui/click" gives "click"; a path without a slash is the name as it stands.
    const std::string_view::size_type slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return std::make_shared<const AudioClip>(std::move(name), it->get<float>());
}

}  // namespace engine
