#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Sprite;
}

// One achievement as shipped in the resources; the achievements manager keeps
// copies whose status changes as the player unlocks them.
class Achievement {
public:
    struct AchievementTitle {
        std::string english;
        std::string spanish;
        // Not cached: a language change shows on the next call.
        std::string Get() const;
    };
    struct AchievementDescription {
        std::string english;
        std::string spanish;
        std::string Get() const;
    };
    enum class Status : std::int32_t { Locked = 0, Hidden = 1, HiddenWithDescription = 2, Completed = 3 };
    enum class Rarity : std::int32_t { Common = 0, UnCommon = 1, Rare = 2, Legendary = 3 };

    // The stored form of one achievement.
    struct AchievementSerializationData {
        AchievementSerializationData(std::string id, Status status) : id(std::move(id)), status(status) {}
        std::string id;
        Status status;
    };

    std::string id;
    std::int32_t order = 0;
    AchievementTitle title;
    AchievementDescription description;
    Rarity rarity = Rarity::Common;
    Status status = Status::Locked;
    bool isOnGooglePlay = false;
    std::shared_ptr<const engine::Sprite> image;

    const std::string& GetId() const { return id; }
    std::string GetTitle() const { return title.Get(); }
    std::string GetDescription() const { return description.Get(); }
    std::shared_ptr<const engine::Sprite> GetImage() const { return image; }
    Rarity GetRarity() const { return rarity; }
    Status GetStatus() const { return status; }
    void Unlock() { status = Status::Completed; }
    std::string ToString() const;

    static std::string ToJsonArray(const std::vector<std::shared_ptr<Achievement>>& achievements);
    // None for a missing, empty or "[]" text; throws when the text is not a
    // JSON array. An entry without a usable id or status is skipped with a
    // warning.
    static std::optional<std::vector<Achievement>> FromJsonArray(const std::optional<std::string>& jsonArray);
    // For a stored text FromJsonArray could not read: the entries that are
    // whole before the damage, each checked as FromJsonArray checks it, and
    // what the damage was.
    struct SalvagedList {
        std::vector<Achievement> entries;
        std::string damage;
    };
    static SalvagedList SalvageJsonArray(const std::string& damagedArray);

    // Reads an achievement asset (its fields by name); throws on a malformed one.
    static Achievement FromAsset(const nlohmann::ordered_json& asset);

private:
    static std::vector<Achievement> CarriersOf(const nlohmann::json& array);
};

const char* ToString(Achievement::Status status);
const char* ToString(Achievement::Rarity rarity);
