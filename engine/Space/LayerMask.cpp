/*
 * Translates between layer names and numbers and builds bit masks from names. One table serves the
 * whole process: the index is the layer number and an empty entry is a free one. Register fills
 * entries and nothing clears them, so a number stays valid once handed out.
 */
#include "engine/Space/LayerMask.h"

#include <array>
#include <string>

#include "engine/Debug.h"

namespace engine {
namespace {

constexpr int kFirstUserLayer = 8;

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Filled once, on first use. Entries 3, 6 and 7 stay empty and are not handed out, as Register
    // starts at 8.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> built{};
        built[0] = "Default";
        built[1] = "TransparentFX";
        built[2] = "Ignore Raycast";
        built[4] = "Water";
        built[5] = "UI";
        return built;
    }();
    return names;
}

int Find(std::string_view name) {
    // Without this, an empty name would match the first unnamed entry, layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const int layer = Find(name);
    if (layer < 0) Debug::LogError("Layer \"" + std::string(name) + "\" is not defined");
    return layer;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that bit 31 can be set like the others. "Default" and "UI" together give 1 + 32
    // = 33.
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

int LayerMask::Register(std::string_view name) {
    if (name.empty()) {
        Debug::LogError("A layer needs a name");
        return -1;
    }
    // Built-in names count as known too, so registering "Water" returns 4.
    if (const int known = Find(name); known >= 0) return known;
    auto& names = Names();
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    Debug::LogError("No free layer left for \"" + std::string(name) + "\"");
    return -1;
}

}  // namespace engine
