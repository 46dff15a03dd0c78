/*
 * Turns a JSON descriptor into a shared, read-only Sprite, or into nullptr when a value in it is
 * unusable. Sprite::Load gets the descriptor through Resources, passes each number through
 * ReadDimension and builds the sprite only once all four have been checked. The constructor itself
 * checks nothing.
 */
#include "engine/UI/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// The fallback covers only an absent key: a value of the wrong type, such as "border": "4", gives
// nothing, just as a missing required key does.
std::optional<float> ReadDimension(const nlohmann::ordered_json& json, const char* key, float fallback, bool required) {
    const auto it = json.find(key);
    if (it == json.end()) {
        if (required) return std::nullopt;
        return fallback;
    }
    if (!it->is_number()) return std::nullopt;
    const float value = it->get<float>();
    if (!std::isfinite(value) || value < 0.0f) return std::nullopt;
    return value;
}

}  // namespace

Sprite::Sprite(std::string name, float width, float height, float pixelsPerUnit, float border)
    : name_(std::move(name)), width_(width), height_(height), pixelsPerUnit_(pixelsPerUnit), border_(border) {}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
    // Resources tries "<path>.sprite.json" first; its warning names the path
    // that was asked for.
    const std::optional<nlohmann::ordered_json> json = Resources::LoadJson(std::string(path) + ".sprite");
    if (!json) return nullptr;
    const std::string quoted = "'" + std::string(path) + "'";
    if (!json->is_object()) {
        Debug::LogError("Sprite.Load: the descriptor of " + quoted + " is not a JSON object.");
        return nullptr;
    }
    const std::optional<float> width = ReadDimension(*json, "width", 0.0f, true);
    const std::optional<float> height = ReadDimension(*json, "height", 0.0f, true);
    const std::optional<float> ppu = ReadDimension(*json, "pixelsPerUnit", 100.0f, false);
    if (!width || !height) {
        Debug::LogError("Sprite.Load: the descriptor of " + quoted +
                        " needs \"width\" and \"height\" as numbers of 0 or more.");
        return nullptr;
    }
    // ReadDimension lets 0 through, so the stricter bound for this key is tested here.
    if (!ppu || *ppu <= 0.0f) {
        Debug::LogError("Sprite.Load: \"pixelsPerUnit\" of " + quoted + " must be a positive number.");
        return nullptr;
    }
    const std::optional<float> border = ReadDimension(*json, "border", 0.0f, false);
    // Width and height must have been checked before this line dereferences them. A 64 by 32
    // picture allows a border of up to 16.
    if (!border || *border * 2.0f > std::min(*width, *height)) {
        Debug::LogError("Sprite.Load: \"border\" of " + quoted + " must be a number from 0 to half the smaller side.");
        return nullptr;
    }
    const std::string_view::size_type slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return std::make_shared<const Sprite>(std::move(name), *width, *height, *ppu, *border);
}

}  // namespace engine
