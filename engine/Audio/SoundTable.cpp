/*
 * Turns a JSON text into checked sound entries and answers lookups by clip name. Current loads the
 * text for the present assets folder, Parse walks its array, and Read gives back either a complete
 * entry or nothing, so whatever a table holds has passed the checks. Find chooses the entry for a
 * name and VolumeOf builds on it. The state shared between calls is the cache inside Current.
 */
#include "engine/Audio/SoundTable.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/Resources.h"

namespace engine {
namespace {

constexpr const char* kFile = "Sounds";

// An absent key counts as success and leaves `out` at what the caller put there. The range test is
// negated so that NaN would fail it as well.
bool Volume(const nlohmann::ordered_json& entry, const char* key, float& out) {
    const auto it = entry.find(key);
    if (it == entry.end()) return true;
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    if (!(v >= 0.0 && v <= 1.0)) return false;
    out = static_cast<float>(v);
    return true;
}

std::optional<SoundEntry> Read(const nlohmann::ordered_json& e) {
    if (!e.is_object()) return std::nullopt;
    SoundEntry s;
    const auto text = [&](const char* key, std::string& out) {
        const auto it = e.find(key);
        if (it == e.end() || !it->is_string() || it->get<std::string>().empty()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!text("clip", s.clip) || !text("role", s.role) || !text("recipe", s.recipe)) return std::nullopt;
    if (const auto f = e.find("family"); f != e.end()) {
        if (!f->is_boolean()) return std::nullopt;
        s.family = f->get<bool>();
    }
    const auto heard = e.find("heard");
    if (heard == e.end() || !heard->is_number() || !std::isfinite(heard->get<double>()) || heard->get<double>() > 0.0)
        return std::nullopt;
    s.heard = heard->get<double>();
    // A volume of 0 passes the range check in Volume and is refused here.
    if (!Volume(e, "volume", s.volume) || s.volume <= 0.0f) return std::nullopt;
    // Set before the two reads below, which leave an absent key's value alone: volume 0.05 with
    // only "loudest" 0.2 gives the range 0.05 to 0.2.
    s.softest = s.loudest = s.volume;
    if (!Volume(e, "softest", s.softest) || !Volume(e, "loudest", s.loudest)) return std::nullopt;
    if (s.softest > s.volume || s.loudest < s.volume) return std::nullopt;
    return s;
}

}  // namespace

SoundTable SoundTable::Parse(const std::string& json, const std::string& what) {
    SoundTable table;
    // The last argument turns parse exceptions off; malformed text gives a discarded value, which
    // the check below catches.
    const auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
    const auto list = doc.is_object() ? doc.find("sounds") : doc.end();
    if (doc.is_discarded() || list == doc.end() || !list->is_array()) {
        Debug::LogError("SoundTable: " + what + " needs an array \"sounds\"; every sound plays unadjusted");
        return table;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (auto entry = Read((*list)[i])) {
            table.entries_.push_back(std::move(*entry));
        } else {
            Debug::LogError("SoundTable: entry " + std::to_string(i) + " of " + what +
                            " needs \"clip\", \"role\" and \"recipe\" as names, \"heard\" in dB at or under 0, and "
                            "volumes from 0 to 1 (softest <= volume <= loudest, volume above 0); it is skipped");
        }
    }
    return table;
}

const SoundTable& SoundTable::Current() {
    // A map does not move its nodes, so references already returned stay valid when another folder
    // is added. An empty table is cached too, so a missing file is not tried again.
    static std::map<std::filesystem::path, SoundTable> read;
    const std::filesystem::path dir = AssetsDir();
    if (const auto it = read.find(dir); it != read.end()) return it->second;
    SoundTable table;
    if (const auto text = Resources::LoadText(kFile)) table = Parse(*text, "Resources/Sounds.json");
    return read.emplace(dir, std::move(table)).first->second;
}

const SoundEntry* SoundTable::Find(std::string_view clip) const {
    const SoundEntry* best = nullptr;
    for (const SoundEntry& e : entries_) {
        if (!e.family && e.clip == clip) return &e;
        // The search goes on after a family matches, since an exact name further down still wins.
        // With families "Grumbo" and "Grumbo Laugh", "Grumbo Laugh 1" gets the longer one.
        if (e.family && clip.starts_with(e.clip) && (!best || e.clip.size() > best->clip.size())) best = &e;
    }
    return best;
}

float SoundTable::VolumeOf(std::string_view clip) const {
    const SoundEntry* e = Find(clip);
    return e ? e->volume : 1.0f;
}

}  // namespace engine
