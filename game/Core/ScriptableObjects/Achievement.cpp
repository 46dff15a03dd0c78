/*
 * Turns achievements into text and back. Shipped assets become full entries through FromAsset,
 * while the player's progress is stored as a JSON array holding only id and status. FromJsonArray
 * reads that array strictly and SalvageJsonArray reads what is left of a damaged one; both hand
 * the parsed array to CarriersOf, so an entry is accepted by the same test either way. Titles and
 * descriptions are chosen by the selected locale at each call.
 */
#include "Core/ScriptableObjects/Achievement.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "Core/Managers/StoredRecordReader.h"
#include "engine/Debug.h"
#include "engine/JsonReader.h"
#include "engine/Localization.h"
#include "engine/UI/Sprite.h"

namespace {

// The code must be exactly "es"; with another code, or no locale selected, the English text is
// used.
bool SpanishSelected() {
    const engine::Locale* locale = engine::LocalizationSettings::SelectedLocale();
    return locale && locale->code == "es";
}

// A number of the asset as the 32-bit field it fills, absent as 0. A number
// beyond the field is refused: converting it would be undefined, and no
// value it could be cut to is what the author meant.
std::int32_t AssetInt32(const nlohmann::ordered_json& asset, const char* key) {
    const auto it = asset.find(key);
    if (it == asset.end()) return 0;
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    bool inRange = false;
    // Unsigned is tested first because the library counts unsigned numbers as integers too. Read
    // as a signed 64-bit value, 18446744073709551615 would become -1 and pass the range test.
    if (it->is_number_unsigned()) {
        inRange = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    } else if (it->is_number_integer()) {
        const std::int64_t v = it->get<std::int64_t>();
        inRange = v >= kMin && v <= kMax;
    } else {
        // Cut towards zero, as the integer field always read a fraction.
        const double v = it->get<double>();
        // The bounds lie one outside the field because the fraction is dropped later: 2147483647.9
        // passes and becomes 2147483647, while 2147483648.0 is refused. NaN fails both comparisons
        // and is refused as well.
        inRange = v > static_cast<double>(kMin) - 1.0 && v < static_cast<double>(kMax) + 1.0;
    }
    if (!inRange)
        throw std::runtime_error(std::string("\"") + key + "\" " + it->dump() + " is out of range (" +
                                 std::to_string(kMin) + " to " + std::to_string(kMax) + ")");
    return it->is_number_float() ? static_cast<std::int32_t>(it->get<double>()) : it->get<std::int32_t>();
}

}  // namespace

std::string Achievement::AchievementTitle::Get() const { return SpanishSelected() ? spanish : english; }
std::string Achievement::AchievementDescription::Get() const { return SpanishSelected() ? spanish : english; }

const char* ToString(Achievement::Status status) {
    switch (status) {
        case Achievement::Status::Locked: return "Locked";
        case Achievement::Status::Hidden: return "Hidden";
        case Achievement::Status::HiddenWithDescription: return "HiddenWithDescription";
        case Achievement::Status::Completed: return "Completed";
    }
    // Reached by a value outside the enum, which FromAsset can produce because it casts the
    // asset's number without comparing it with the enumerators.
    return "Unknown";
}

const char* ToString(Achievement::Rarity rarity) {
    switch (rarity) {
        case Achievement::Rarity::Common: return "Common";
        case Achievement::Rarity::UnCommon: return "UnCommon";
        case Achievement::Rarity::Rare: return "Rare";
        case Achievement::Rarity::Legendary: return "Legendary";
    }
    return "Unknown";
}

std::string Achievement::ToString() const {
    const std::string name = GetTitle();
    std::string s = "Achievement (" + name + "){\n";
    s += "\tID: " + id + "\n";
    s += "\tOrder: " + std::to_string(order) + "\n";
    s += "\tName: " + name + "\n";
    s += "\tDescription: " + GetDescription() + "\n";
    // The leading :: is needed: inside the class the member ToString hides the free functions of
    // that name.
    s += std::string("\tRarity: ") + ::ToString(rarity) + "\n";
    s += std::string("\tStatus: ") + ::ToString(status) + "\n";
    s += "}";
    return s;
}

// Each pointer must be set. The status is written as its number, so a completed "X" becomes
// {"id":"X","status":3}; renumbering the enum would change the meaning of lists already stored.
std::string Achievement::ToJsonArray(const std::vector<std::shared_ptr<Achievement>>& achievements) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& a : achievements) {
        const AchievementSerializationData data(a->id, a->status);
        nlohmann::ordered_json entry;
        entry["id"] = data.id;
        entry["status"] = static_cast<std::int32_t>(data.status);
        array.push_back(std::move(entry));
    }
    return array.dump();
}

std::optional<std::vector<Achievement>> Achievement::FromJsonArray(const std::optional<std::string>& jsonArray) {
    // No list and an empty list differ: these texts give nullopt, but an array whose entries are
    // all skipped gives an empty vector.
    if (!jsonArray || jsonArray->empty() || *jsonArray == "[]") return std::nullopt;
    const engine::JsonRead read = engine::ReadJson(*jsonArray);
    if (!read.ok()) throw std::runtime_error("the stored achievements could not be read: " + read.error);
    if (!read.value.is_array()) throw std::runtime_error("the stored achievements are not a JSON array");
    return CarriersOf(read.value);
}

Achievement::SalvagedList Achievement::SalvageJsonArray(const std::string& damagedArray) {
    StoredRecordReader::Salvaged read =
        StoredRecordReader::ReadWhatIsWhole(damagedArray, StoredRecordReader::Unfinished::DropBelowTop);
    SalvagedList out;
    // A text that is whole JSON of another kind, such as an object, leaves no damage to report, so
    // its shape is named as the reason. The entries then stay empty.
    out.damage = read.damage.empty() ? "it is not a JSON array" : read.damage;
    if (read.value.is_array()) out.entries = CarriersOf(read.value);
    return out;
}

std::vector<Achievement> Achievement::CarriersOf(const nlohmann::json& array) {
    std::vector<Achievement> carriers;
    std::size_t index = 0;
    for (const auto& entry : array) {
        // Counted before any check, so the number in the warning is the entry's position in the
        // array starting at 1, skipped entries included.
        ++index;
        // One entry that cannot be read costs that entry only: dropping the
        // list would write every achievement back as locked.
        const auto field = [&entry](const char* name) -> const nlohmann::json* {
            // An entry such as 5 or null has no fields at all; it reports both as absent and is
            // skipped below like an incomplete one.
            if (!entry.is_object()) return nullptr;
            const auto it = entry.find(name);
            return it == entry.end() ? nullptr : &*it;
        };
        const nlohmann::json* id = field("id");
        const nlohmann::json* status = field("status");
        const bool usableId = id && id->is_string() && !id->get_ref<const std::string&>().empty();
        const std::optional<std::int64_t> value = status ? engine::JsonInteger(*status) : std::nullopt;
        // The range is tested on the 64-bit value before the cast to Status. Cast first,
        // 4294967299 would be cut to 3 and pass as Completed. The test of value also has to come
        // before it is dereferenced.
        if (!usableId || !value || *value < static_cast<std::int64_t>(Status::Locked) ||
            *value > static_cast<std::int64_t>(Status::Completed)) {
            std::string line = "Logro guardado ignorado ";
            line += usableId ? "[" + engine::Printable(id->get_ref<const std::string&>()) + "]"
                             : "numero " + std::to_string(index);
            line += ": le falta un id o un estado valido";
            engine::Debug::LogWarning(line);
            continue;
        }
        // Bare carriers: only compared with the catalogue, never shown.
        Achievement a;
        a.id = id->get<std::string>();
        a.status = static_cast<Status>(*value);
        carriers.push_back(std::move(a));
    }
    return carriers;
}

// Only the id is required, and at() throws without it. Absent texts become "", and an absent
// rarity or status reads as 0, which is Common or Locked.
Achievement Achievement::FromAsset(const nlohmann::ordered_json& asset) {
    Achievement a;
    a.id = asset.at("id").get<std::string>();
    if (a.id.empty()) throw std::runtime_error("an achievement asset has an empty id");
    a.order = AssetInt32(asset, "order");
    if (asset.contains("title")) {
        a.title.english = asset["title"].value("english", "");
        a.title.spanish = asset["title"].value("spanish", "");
    }
    if (asset.contains("description")) {
        a.description.english = asset["description"].value("english", "");
        a.description.spanish = asset["description"].value("spanish", "");
    }
    // Range-checked as a 32-bit number only, so a rarity of 9 survives here; TrophyUtils gives
    // such a value the Common colours.
    a.rarity = static_cast<Rarity>(AssetInt32(asset, "rarity"));
    a.status = static_cast<Status>(AssetInt32(asset, "status"));
    a.isOnGooglePlay = asset.value("isOnGooglePlay", false);
    // Without a path the image stays null, and the unlock pop-up puts its own missingImage in its
    // place.
    if (asset.contains("image") && asset["image"].is_string())
        a.image = engine::Sprite::Load(asset["image"].get<std::string>());
    return a;
}
