#pragma once
// The preference file of a returning player, written to a data folder as the
// game would have left it, and what lies beside it afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/SettingsManager.h"
#include "engine/Application.h"

namespace stored_files {

// Level 3 reached, two secrets found.
inline const std::string kProgress =
    R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})";
// Four unlocks among locked entries, in the form the game writes.
inline const std::string kUnlocks =
    R"([{"id":"Claustrophobia","status":3},{"id":"Golden Voice","status":3},{"id":"Special Cake","status":3},)"
    R"({"id":"AUCH!","status":0},{"id":"No More Fans","status":0},{"id":"This Begins","status":3}])";
inline const std::vector<std::string> kUnlocked = {"Claustrophobia", "Golden Voice", "Special Cake", "This Begins"};

// A settings record with the language chosen.
inline std::string SettingsIn(SettingsManager::Settings::Language language) {
    SettingsManager::Settings settings;
    settings.language = language;
    return settings.ToJson();
}

// The file's text: the records given, and the start-up windows of this
// version already seen, so the main menu opens free.
inline std::string PreferenceFile(const std::map<std::string, std::string>& records) {
    // Keys in the order the store writes them.
    nlohmann::json file;
    const std::string version = engine::Application::version();
    file["Version"]["string"] = version;
    file["DisableBetaWarning"]["int"] = 1;
    file["oldVersion"]["string"] = version;
    for (const auto& [key, text] : records) file[key]["string"] = text;
    return file.dump();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The copies of damaged stores kept in the folder, oldest name first.
inline std::vector<std::string> DamagedCopies(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> byName;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.damaged-", 0) == 0) byName[name] = ReadFile(entry.path());
    }
    std::vector<std::string> copies;
    for (auto& [name, text] : byName) copies.push_back(std::move(text));
    return copies;
}

// One record's text in a preference file's text; empty when missing.
inline std::string RecordIn(const std::string& fileText, const std::string& key) {
    const auto file = nlohmann::json::parse(fileText, nullptr, false);
    if (!file.is_object() || !file.contains(key) || !file[key].is_object() || !file[key].contains("string")) return {};
    return file[key]["string"].get<std::string>();
}

// The same, as the file on disk holds it.
inline std::string StoredRecord(const std::filesystem::path& dataDir, const std::string& key) {
    return RecordIn(ReadFile(dataDir / "prefs.json"), key);
}

inline bool UnlockedIn(const std::string& list, const std::string& id) {
    return list.find("{\"id\":" + nlohmann::json(id).dump() + ",\"status\":3}") != std::string::npos;
}

}  // namespace stored_files
