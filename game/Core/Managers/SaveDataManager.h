#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/BaseManager.h"
#include "engine/Object.h"

// Owns the player's progress: the level reached in each mode and the found
// secrets. Callers change `saveData` in place and then call Save.
class SaveDataManager : public BaseManager {
public:
    struct SaveData {
        struct EasterEggs {
            bool Grumbo = false;
            bool Quibbet = false;
            bool Drossa = false;
        };
        std::int32_t SavedLevelNormal = 1;
        std::int32_t SavedLevelHard = 1;
        EasterEggs easterEggs;

        std::string ToJson() const;
        // Throws when the text is not a progress record. A field that is not
        // of its type and range keeps its default and is named in
        // `fellBack`.
        static SaveData FromJson(const std::string& jsonString, std::vector<std::string>* fellBack = nullptr);
        // For a text FromJson could not read: every level and flag that is
        // whole before the damage, the rest at its default.
        static SaveData Salvage(const std::string& damagedJson);
        // From a record already read: what FromJson does after reading.
        static SaveData FromFields(const nlohmann::json& record, std::vector<std::string>* fellBack);
    };

    static engine::Ref<SaveDataManager> Instance() { return instance_; }

    SaveData saveData;

    void Initialize() override;
    void Save();

    // The stored record was damaged at the last set-up; what of it could be
    // read was kept.
    bool recoveredDamagedRecord() const { return recoveredDamagedRecord_; }
    // What the stored record lacked was taken from the store's last good
    // copy at the last set-up.
    bool recoveredFromLastGoodCopy() const { return recoveredFromCopy_; }

private:
    void SetUp();
    static bool DevDetail();

    static inline engine::Ref<SaveDataManager> instance_;
    // The stored text is damaged and has not been written over yet.
    bool damagedRecord_ = false;
    bool recoveredDamagedRecord_ = false;
    bool recoveredFromCopy_ = false;
};
