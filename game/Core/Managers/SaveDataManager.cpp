#include "Core/Managers/SaveDataManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Core/Managers/SettingsManager.h"
#include "Core/Managers/StoredRecordReader.h"
#include "engine/Debug.h"
#include "engine/JsonReader.h"
#include "engine/PlayerPrefs.h"

namespace {
constexpr const char* kSaveDataKey = "SaveData";
constexpr const char* kLegacyKey = "SavedLevel";
constexpr const char* kNoSaveData = "No se encontraron datos guardados. Se han establecido valores predeterminados.";
// The game has three levels.
constexpr std::int64_t kLowestLevel = 1;
constexpr std::int64_t kHighestLevel = 3;
}  // namespace

std::string SaveDataManager::SaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["SavedLevelNormal"] = SavedLevelNormal;
    j["SavedLevelHard"] = SavedLevelHard;
    j["easterEggs"]["Grumbo"] = easterEggs.Grumbo;
    j["easterEggs"]["Quibbet"] = easterEggs.Quibbet;
    j["easterEggs"]["Drossa"] = easterEggs.Drossa;
    return j.dump();
}

SaveDataManager::SaveData SaveDataManager::SaveData::FromJson(const std::string& jsonString,
                                                              std::vector<std::string>* fellBack) {
    const engine::JsonRead read = engine::ReadJson(jsonString);
    if (!read.ok()) throw std::runtime_error("the stored progress could not be read: " + read.error);
    if (!read.value.is_object()) throw std::runtime_error("the stored progress is not a JSON object");
    return FromFields(read.value, fellBack);
}

SaveDataManager::SaveData SaveDataManager::SaveData::Salvage(const std::string& damagedJson) {
    const nlohmann::json record = StoredRecordReader::ReadObjectRecord(damagedJson).value;
    return record.is_object() ? FromFields(record, nullptr) : SaveData{};
}

SaveDataManager::SaveData SaveDataManager::SaveData::FromFields(const nlohmann::json& j,
                                                                std::vector<std::string>* fellBack) {
    // A record from another version may lack fields: those keep their
    // defaults. A field of the wrong type or out of range does too, rather
    // than costing the rest of the record.
    std::vector<std::string> bad;
    const auto level = [&](const char* name, std::int32_t fallback) {
        const auto it = j.find(name);
        if (it == j.end()) return fallback;
        const auto value = engine::JsonInteger(*it);
        if (value && *value >= kLowestLevel && *value <= kHighestLevel) return static_cast<std::int32_t>(*value);
        bad.emplace_back(name);
        return fallback;
    };
    SaveData d;
    d.SavedLevelNormal = level("SavedLevelNormal", d.SavedLevelNormal);
    d.SavedLevelHard = level("SavedLevelHard", d.SavedLevelHard);
    if (const auto e = j.find("easterEggs"); e != j.end()) {
        if (!e->is_object()) {
            bad.emplace_back("easterEggs");
        } else {
            const auto flag = [&](const char* name) {
                const auto it = e->find(name);
                if (it == e->end()) return false;
                if (it->is_boolean()) return it->get<bool>();
                bad.push_back(std::string("easterEggs.") + name);
                return false;
            };
            d.easterEggs.Grumbo = flag("Grumbo");
            d.easterEggs.Quibbet = flag("Quibbet");
            d.easterEggs.Drossa = flag("Drossa");
        }
    }
    if (fellBack) *fellBack = std::move(bad);
    return d;
}

bool SaveDataManager::DevDetail() {
    const auto settings = SettingsManager::Instance();
    return settings && settings->isDevVersion();
}

void SaveDataManager::Initialize() {
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    // Start-up waits on every manager, so a failure here must not escape.
    RunGuarded("SaveDataManager.Initialize", [this] { SetUp(); });
}

void SaveDataManager::SetUp() {
    damagedRecord_ = false;
    recoveredFromCopy_ = false;
    const std::string text = engine::PlayerPrefs::GetString(kSaveDataKey, "");
    // What is still whole of a damaged record is the progress: each level
    // and secret read before the damage counts, and what the damage took
    // (or a record that went missing) is taken from the store's last good
    // copy where that copy reads whole.
    const StoredRecordReader::Record stored = StoredRecordReader::ReadObjectRecord(text);
    const StoredRecordReader::Record copy =
        StoredRecordReader::ReadObjectRecord(engine::PlayerPrefs::LastGoodString(kSaveDataKey));
    nlohmann::json record = stored.value;
    const bool fromCopy = copy.damage.empty() && StoredRecordReader::FillFrom(record, copy.value);
    const bool useDefaults = !record.is_object();
    if (!useDefaults) {
        std::vector<std::string> fellBack;
        saveData = SaveData::FromFields(record, &fellBack);
        if (stored.damage.empty() && !fromCopy) {
            // The fields that fell back get the record's own warning; the rest
            // of the progress is kept.
            if (!fellBack.empty()) engine::Debug::LogWarning(kNoSaveData);
            std::string line = "Datos cargados";
            if (DevDetail()) (line += '\n') += engine::Printable(text);
            engine::Debug::Log(line);
        } else {
            // The damaged text is kept aside before anything writes over it.
            damagedRecord_ = true;
            recoveredDamagedRecord_ = recoveredDamagedRecord_ || !stored.damage.empty();
            recoveredFromCopy_ = fromCopy;
            (void)engine::PlayerPrefs::KeepDamagedCopy("the stored progress was damaged");
            engine::Debug::LogWarning(kNoSaveData);
            engine::Debug::LogWarning(std::string("Los datos guardados estaban danados (") +
                                      (stored.damage.empty() ? "faltaban campos" : engine::Printable(stored.damage)) +
                                      "); se conserva " +
                                      (fromCopy ? "lo que se pudo leer y lo que faltaba de la ultima copia buena: "
                                                : "lo que se pudo leer: ") +
                                      saveData.ToJson());
        }
    } else {
        saveData = SaveData{};
        engine::Debug::LogWarning(kNoSaveData);
        if (!stored.damage.empty()) {
            damagedRecord_ = true;
            recoveredDamagedRecord_ = true;
            (void)engine::PlayerPrefs::KeepDamagedCopy("the stored progress was damaged");
            engine::Debug::LogWarning("Los datos guardados estaban danados (" + engine::Printable(stored.damage) +
                                      "); no se pudo leer nada de ellos");
        }
    }

    if (engine::PlayerPrefs::HasKey(kLegacyKey)) {
        engine::Debug::Log("Se ha detectado un guardado con formato antiguo, este se ha convertido al nuevo formato.");
        const int legacy = engine::PlayerPrefs::GetInt(kLegacyKey, saveData.SavedLevelNormal);
        if (legacy >= kLowestLevel && legacy <= kHighestLevel) {
            saveData.SavedLevelNormal = legacy;
        } else {
            engine::Debug::LogWarning(kNoSaveData);
        }
        engine::PlayerPrefs::DeleteKey(kLegacyKey);
        Save();
    } else if (useDefaults || damagedRecord_) {
        // A recovered record is written back at once: the next start reads
        // it whole.
        Save();
    }
}

void SaveDataManager::Save() {
    const std::string text = saveData.ToJson();
    if (text == engine::PlayerPrefs::GetString(kSaveDataKey, "")) return;
    if (damagedRecord_ && !engine::PlayerPrefs::KeepDamagedCopy("the stored progress was damaged")) {
        // Written over without a copy, what the damage hid would be gone
        // for good; the progress stays in memory for the next try.
        engine::Debug::LogError(
            "The stored progress is damaged and no copy of it could be kept, so it is not "
            "written over");
        return;
    }
    engine::PlayerPrefs::SetString(kSaveDataKey, text);
    damagedRecord_ = false;
    // The failure has its own error line; the player is told of it once.
    if (!engine::PlayerPrefs::Save()) return;
    std::string line = "Datos guardados";
    if (DevDetail()) line += "\n" + text;
    engine::Debug::Log(line);
}
