#include "Core/Managers/SaveDataManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Core/Managers/SettingsManager.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

namespace {
constexpr const char* kSaveDataKey = "SaveData";
constexpr const char* kLegacyKey = "SavedLevel";
constexpr const char* kNoSaveData = "No se encontraron datos guardados. Se han establecido valores predeterminados.";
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

SaveDataManager::SaveData SaveDataManager::SaveData::FromJson(const std::string& jsonString) {
    const auto j = nlohmann::json::parse(jsonString);
    if (!j.is_object()) throw std::runtime_error("the stored progress is not a JSON object");
    // A record from another version may lack fields: those keep their defaults.
    SaveData d;
    d.SavedLevelNormal = j.value("SavedLevelNormal", d.SavedLevelNormal);
    d.SavedLevelHard = j.value("SavedLevelHard", d.SavedLevelHard);
    if (j.contains("easterEggs")) {
        const auto& e = j.at("easterEggs");
        if (!e.is_object()) throw std::runtime_error("easterEggs is not an object");
        d.easterEggs.Grumbo = e.value("Grumbo", false);
        d.easterEggs.Quibbet = e.value("Quibbet", false);
        d.easterEggs.Drossa = e.value("Drossa", false);
    }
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
    const std::string text = engine::PlayerPrefs::GetString(kSaveDataKey, "");
    bool useDefaults = text.empty();
    if (!useDefaults) {
        try {
            saveData = SaveData::FromJson(text);
            std::string line = "Datos cargados";
            if (DevDetail()) line += "\n" + text;
            engine::Debug::Log(line);
        } catch (const std::exception&) {
            // Unreadable progress is treated as none, but the damaged text is
            // left in the store: only a real Save may replace it.
            saveData = SaveData{};
            engine::Debug::LogWarning(kNoSaveData);
            useDefaults = false;
        }
    } else {
        saveData = SaveData{};
        engine::Debug::LogWarning(kNoSaveData);
    }

    if (engine::PlayerPrefs::HasKey(kLegacyKey)) {
        engine::Debug::Log("Se ha detectado un guardado con formato antiguo, este se ha convertido al nuevo formato.");
        saveData.SavedLevelNormal = engine::PlayerPrefs::GetInt(kLegacyKey, saveData.SavedLevelNormal);
        engine::PlayerPrefs::DeleteKey(kLegacyKey);
        Save();
    } else if (useDefaults) {
        Save();
    }
}

void SaveDataManager::Save() {
    const std::string text = saveData.ToJson();
    if (text == engine::PlayerPrefs::GetString(kSaveDataKey, "")) return;
    engine::PlayerPrefs::SetString(kSaveDataKey, text);
    engine::PlayerPrefs::Save();
    std::string line = "Datos guardados";
    if (DevDetail()) line += "\n" + text;
    engine::Debug::Log(line);
}
