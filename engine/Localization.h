#pragma once
// Translated text. String tables are JSON files under
// AssetsDir()/Localization/<Table>.json, each an object mapping
// key -> {"en": "...", "es": "..."}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Locale {
    std::string code;  // "en", "es"
    std::string name;  // "English", "Spanish"
};

class LocalizationSettings {
public:
    static constexpr std::string_view kDefaultTable = "Default";

    // English first; the pointers handed out below point into this list and
    // stay valid for the life of the program.
    static const std::vector<Locale>& AvailableLocales();
    static const Locale* GetLocale(std::string_view code);

    // Never null: until a locale is chosen (first start, or after Reset) the
    // first call picks one from the system language.
    static const Locale* SelectedLocale();
    // Matched by code against AvailableLocales(); null or an unknown code is
    // ignored with a warning.
    static void SetSelectedLocale(const Locale* locale);
    // First non-empty of LC_ALL, LC_MESSAGES, LANG: a value beginning "es"
    // selects Spanish, anything else (or nothing) English.
    static void InitializeFromSystem();

    // The entry for the selected locale; when that is missing or empty, the
    // English entry; when that is missing too, the key itself.
    static std::string GetLocalizedString(std::string_view table, std::string_view key);
    static std::string GetLocalizedString(std::string_view key);
    // Every key of the table, in the order of their names; nothing when the
    // table cannot be had (reported as any lookup in it would report it).
    static std::optional<std::vector<std::string>> TableKeys(std::string_view table);

    // Drops cached tables and the selected locale, as on a fresh engine.
    static void Reset();
};

}  // namespace engine
