#include "engine/Localization.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/FileAccess.h"

namespace engine {
namespace {

using Translations = std::map<std::string, std::string, std::less<>>;  // locale code -> text

// The default value, empty and not loaded, is what LoadTable returns on failure, so lookups need
// no separate error path.
struct Table {
    std::map<std::string, Translations, std::less<>> entries;
    // False when the file was missing or unreadable: its keys were already
    // reported with the table, so they are not reported again one by one.
    bool loaded = false;
    // Keys already warned about, so text looked up every frame logs its missing key once per load
    // of the table.
    std::set<std::string, std::less<>> reportedMissingKeys;
};

struct LocalizationState {
    // Null means not chosen yet; otherwise it points into the static list behind AvailableLocales.
    const Locale* selected = nullptr;
    std::map<std::string, Table, std::less<>> tables;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += Printable(text);
    quoted += '\'';
    return quoted;
}

// The shipped tables are a few kilobytes; a file past this is not one, and
// reading it whole would cost the start its memory.
constexpr std::size_t kMaxTableBytes = 4 * 1024 * 1024;

// A table name becomes part of a file path, so it must not be able to reach
// outside the Localization folder.
bool IsPlainTableName(std::string_view name) {
    // ".." holds none of the characters searched for below, so it has to be refused by itself.
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would
    // end before it. A name such as "a/b" is refused here.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Table LoadTable(std::string_view name) {
    Table table;
    if (!IsPlainTableName(name)) {
        Debug::LogError("Localization: invalid string table name " + Quoted(name) +
                        "; it must be a plain file name. Its keys will show untranslated.");
        return table;
    }
    const std::filesystem::path file = AssetsDir() / "Localization" / (std::string(name) + ".json");
    const std::string where = "Localization: string table " + Quoted(name) + " at " + Printable(file.string());
    std::string text;
    const FileRead read = ReadRegularFile(file, kMaxTableBytes, text);
    if (read.status == FileRead::Status::Missing) {
        Debug::LogWarning("Localization: string table " + Quoted(name) + " not found at " + Printable(file.string()) +
                          "; its keys will show untranslated.");
        return table;
    }
    if (read.status != FileRead::Status::Ok) {
        Debug::LogError(where + " " + read.why + "; its keys will show untranslated.");
        return table;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Debug::LogError(where + " is not valid JSON; its keys will show untranslated.");
        return table;
    }
    if (!json.is_object()) {
        Debug::LogError(where + " must be a JSON object of key -> {locale: text}; its keys will show untranslated.");
        return table;
    }

    // One bad entry should not cost the whole table, but it is reported once so
    // that a translator hears about it.
    int badEntries = 0;
    std::string firstBadKey;
    for (const auto& [key, value] : json.items()) {
        bool bad = !value.is_object();
        Translations translations;
        if (!bad) {
            for (const auto& [code, translation] : value.items()) {
                if (translation.is_string()) {
                    translations.emplace(code, translation.get<std::string>());
                } else {
                    bad = true;
                }
            }
        }
        if (bad) {
            if (badEntries++ == 0) firstBadKey = key;
        }
        // Kept even when nothing usable remains, so the key is not reported a
        // second time as missing.
        table.entries.emplace(key, std::move(translations));
    }
    if (badEntries > 0) {
        Debug::LogWarning("Localization: string table " + Quoted(name) + " has " + std::to_string(badEntries) +
                          " malformed entr" + (badEntries == 1 ? "y" : "ies") + " (first: " + Quoted(firstBadKey) +
                          "); each entry must be an object of locale -> text. Those parts are ignored.");
    }
    table.loaded = true;
    return table;
}

Table& GetTable(std::string_view name) {
    auto& tables = State().tables;
    auto it = tables.find(name);
    // References into a std::map survive later insertions, so the Table& handed out holds until
    // Reset clears the map.
    if (it == tables.end()) it = tables.emplace(std::string(name), LoadTable(name)).first;
    return it->second;
}

const std::string* Find(const Translations& translations, std::string_view code) {
    const auto it = translations.find(code);
    // An empty cell is how an unfinished translation usually looks; showing
    // English beats showing nothing.
    if (it == translations.end() || it->second.empty()) return nullptr;
    return &it->second;
}

}  // namespace

const std::vector<Locale>& LocalizationSettings::AvailableLocales() {
    static const std::vector<Locale> locales = {{"en", "English"}, {"es", "Spanish"}};
    return locales;
}

const Locale* LocalizationSettings::GetLocale(std::string_view code) {
    for (const Locale& locale : AvailableLocales()) {
        // The match is exact: "en" is found, while "EN" or "en_US" gives null.
        if (locale.code == code) return &locale;
    }
    return nullptr;
}

const Locale* LocalizationSettings::SelectedLocale() {
    if (State().selected == nullptr) InitializeFromSystem();
    return State().selected;
}

void LocalizationSettings::SetSelectedLocale(const Locale* locale) {
    if (locale == nullptr) {
        Debug::LogWarning("Localization: SetSelectedLocale(null) ignored; the selected locale is unchanged.");
        return;
    }
    // Resolve by code so that a caller's copy of a Locale still lands on the
    // stable entry, and an unsupported one cannot be selected.
    const Locale* known = GetLocale(locale->code);
    if (known == nullptr) {
        Debug::LogWarning("Localization: locale " + Quoted(locale->code) +
                          " is not available; the selected locale is unchanged.");
        return;
    }
    if (State().selected != known) Debug::Trace("Localization: locale selected: " + known->code);
    State().selected = known;
}

void LocalizationSettings::InitializeFromSystem() {
    std::string_view language;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            language = value;
            break;
        }
    }
    // "es_MX.UTF-8" gives "es"; "fr_FR.UTF-8", "C" or nothing gives "en". Both codes must stay in
    // AvailableLocales, since the next line dereferences the result.
    State().selected = GetLocale(language.starts_with("es") ? "es" : "en");
    Debug::Trace("Localization: system language '" + std::string(language) + "' -> " + State().selected->code);
}

std::string LocalizationSettings::GetLocalizedString(std::string_view tableName, std::string_view key) {
    Table& table = GetTable(tableName);
    const auto it = table.entries.find(key);
    if (it == table.entries.end()) {
        // emplace reports whether the key was new, so it both records the key and decides whether
        // to warn. A table that did not load stays silent here.
        if (table.loaded && table.reportedMissingKeys.emplace(key).second) {
            Debug::LogWarning("Localization: no entry " + Quoted(key) + " in string table " + Quoted(tableName) +
                              "; showing the key.");
        }
        return std::string(key);
    }
    // With Spanish selected, {"en": "Play", "es": ""} gives "Play". An entry with no usable text
    // gives the key without a warning, since the entry does exist.
    if (const std::string* text = Find(it->second, SelectedLocale()->code)) return *text;
    if (const std::string* text = Find(it->second, "en")) return *text;
    return std::string(key);
}

std::string LocalizationSettings::GetLocalizedString(std::string_view key) {
    return GetLocalizedString(kDefaultTable, key);
}

std::optional<std::vector<std::string>> LocalizationSettings::TableKeys(std::string_view tableName) {
    const Table& table = GetTable(tableName);
    if (!table.loaded) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(table.entries.size());
    for (const auto& [key, translations] : table.entries) keys.push_back(key);
    return keys;
}

// Also forgets which missing keys were reported, so they are warned about again once their table
// has been reread.
void LocalizationSettings::Reset() {
    State().selected = nullptr;
    State().tables.clear();
}

}  // namespace engine
