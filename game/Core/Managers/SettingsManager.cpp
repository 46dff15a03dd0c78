/*
 * Reads the settings record from the player prefs, fills what it lacks from the last good copy,
 * pushes the result to the engine and writes it back. Initialize has to run first, since the
 * accessors throw while no settings are held. After that, each setter changes the settings in
 * memory and calls Apply, which sets the locale, quality level and frame rate and ends in Save.
 * The record is handled field by field, so one bad value does not cost the others.
 */
#include "Core/Managers/SettingsManager.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Core/Managers/StoredRecordReader.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/JsonReader.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "engine/Resources.h"

namespace {

constexpr const char* kSettingsKey = "Settings";
// The bounds are numeric, not a ranking: High is -1 and Low is 1, so High is the lowest value. A
// new enumerator beyond either end needs its bound moved here, or the clamps will pull it back.
constexpr int kLowestGraphics = static_cast<int>(SettingsManager::Settings::SettingsAndroid::Graphics::High);
constexpr int kHighestGraphics = static_cast<int>(SettingsManager::Settings::SettingsAndroid::Graphics::Low);
constexpr int kLowestLanguage = static_cast<int>(SettingsManager::Settings::Language::Device);
constexpr int kHighestLanguage = static_cast<int>(SettingsManager::Settings::Language::Spanish);
constexpr const char* kNoSettings = "No hay configuracion guardada, aplicando valores por defecto";

#ifdef GLOAMWICK_DEV_BUILD
constexpr bool kDevBuild = true;
#else
constexpr bool kDevBuild = false;
#endif

}  // namespace

std::string SettingsManager::Settings::ToJson() const {
    // The ordered type writes fields in the order they are added, so equal settings give identical
    // text. Save relies on that to tell whether anything changed.
    nlohmann::ordered_json j;
    j["settingsAndroid"]["graphics"] = static_cast<std::int32_t>(settingsAndroid.graphics);
    j["settingsAndroid"]["highFps"] = settingsAndroid.highFps;
    j["language"] = static_cast<std::int32_t>(language);
    j["sound3D"] = sound3D;
    return j.dump();
}

SettingsManager::Settings SettingsManager::Settings::FromJson(const std::string& text,
                                                              std::vector<std::string>* fellBack) {
    const engine::JsonRead read = engine::ReadJson(text);
    if (!read.ok()) throw std::runtime_error("the stored settings could not be read: " + read.error);
    if (!read.value.is_object()) throw std::runtime_error("the stored settings are not a JSON object");
    return FromRecord(read.value, fellBack);
}

SettingsManager::Settings SettingsManager::Settings::FromRecord(const nlohmann::json& j,
                                                                std::vector<std::string>* fellBack) {
    // Fields that are missing keep their defaults, as an older record may
    // lack them; so does a field of the wrong type, without costing the rest.
    std::vector<std::string> bad;
    // A missing field falls back silently, while one of the wrong type falls back and is reported.
    // The path is the name used in the report, so a nested field can be told from a top-level one.
    const auto flag = [&](const nlohmann::json& object, const char* name, const char* path, bool fallback) {
        const auto it = object.find(name);
        if (it == object.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        bad.emplace_back(path);
        return fallback;
    };
    const auto enumeration = [&](const nlohmann::json& object, const char* name, const char* path, int fallback,
                                 int lowest, int highest) {
        const auto it = object.find(name);
        if (it == object.end()) return fallback;
        const auto value = engine::JsonInteger(*it);
        if (!value) {
            bad.emplace_back(path);
            return fallback;
        }
        // An out-of-range number is reported but still used at the nearest bound: graphics 5
        // becomes 1 (Low) and -7 becomes -1 (High). The clamp works in 64 bits, so a huge value is
        // brought into range before it is narrowed to int.
        if (*value < lowest || *value > highest) bad.emplace_back(path);
        return static_cast<int>(std::clamp<std::int64_t>(*value, lowest, highest));
    };
    Settings s;
    if (const auto a = j.find("settingsAndroid"); a != j.end()) {
        if (!a->is_object()) {
            bad.emplace_back("settingsAndroid");
        } else {
            s.settingsAndroid.graphics = static_cast<SettingsAndroid::Graphics>(
                enumeration(*a, "graphics", "settingsAndroid.graphics", static_cast<int>(s.settingsAndroid.graphics),
                            kLowestGraphics, kHighestGraphics));
            s.settingsAndroid.highFps = flag(*a, "highFps", "settingsAndroid.highFps", s.settingsAndroid.highFps);
        }
    }
    s.language = static_cast<Language>(
        enumeration(j, "language", "language", static_cast<int>(s.language), kLowestLanguage, kHighestLanguage));
    s.sound3D = flag(j, "sound3D", "sound3D", s.sound3D);
    // The caller's list is replaced, not added to, so a clean record leaves it empty.
    if (fellBack) *fellBack = std::move(bad);
    return s;
}

// Holds the test override shared by the whole program; while it is empty, the build constant
// decides.
static std::optional<bool>& DevVersionOverride() {
    static std::optional<bool> value;
    return value;
}

bool SettingsManager::isDevVersion() const { return DevVersionOverride().value_or(kDevBuild); }

void SettingsManager::OverrideDevVersionForTesting(std::optional<bool> devVersion) {
    DevVersionOverride() = devVersion;
}

const SettingsManager::Settings& SettingsManager::settings() const {
    if (!settings_) throw engine::NullReferenceException("SettingsManager.settings read before Initialize");
    return *settings_;
}

SettingsManager::Settings& SettingsManager::mutableSettings() {
    if (!settings_) throw engine::NullReferenceException("SettingsManager.settings read before Initialize");
    return *settings_;
}

void SettingsManager::Initialize() {
    // A second instance leaves here without settings of its own, so the first one stays the shared
    // instance.
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    // Start-up waits on every manager, so a failure here must not escape.
    RunGuarded("SettingsManager.Initialize", [this] { SetUp(); });
    // Covers a set-up that failed before it had put any settings in place; later reads then find
    // the defaults instead of throwing.
    if (!settings_) settings_.emplace();
}

void SettingsManager::SetUp() {
    engine::DebugManager::SetEnableRuntimeUI(false);
    // The defaults go in before the load, so a load that fails part way still leaves usable
    // settings.
    settings_.emplace();
    Load();
    Apply();
}

namespace {

// Every field a settings record of this version holds.
bool Complete(const nlohmann::json& record) {
    // Only presence is checked here; FromRecord deals with wrong types and ranges.
    const auto android = record.find("settingsAndroid");
    return android != record.end() && android->is_object() && android->contains("graphics") &&
           android->contains("highFps") && record.contains("language") && record.contains("sound3D");
}

}  // namespace

void SettingsManager::Load() {
    recoveredFromCopy_ = false;
    lostDamagedRecord_ = false;
    const std::string text = engine::PlayerPrefs::GetString(kSettingsKey, "");
    // A damaged record keeps what is whole of it, takes what it lost from
    // the store's last good copy, and is kept aside before the apply below
    // replaces it.
    const StoredRecordReader::Record stored = StoredRecordReader::ReadObjectRecord(text);
    const StoredRecordReader::Record copy =
        StoredRecordReader::ReadObjectRecord(engine::PlayerPrefs::LastGoodString(kSettingsKey));
    nlohmann::json record = stored.value;
    // A copy that is itself damaged is never used, and the record then stays as it was read.
    recoveredFromCopy_ = copy.damage.empty() && StoredRecordReader::FillFrom(record, copy.value);
    if (!stored.damage.empty() || recoveredFromCopy_) {
        (void)engine::PlayerPrefs::KeepDamagedCopy("the stored settings were damaged");
        // Set only when damage left a gap the copy could not fill. If the stored text lost sound3D
        // and the copy supplied it, the record is complete and this stays false.
        lostDamagedRecord_ = !stored.damage.empty() && !(record.is_object() && Complete(record));
        engine::Debug::LogWarning(
            "La configuracion guardada estaba danada (" +
            (stored.damage.empty() ? std::string("faltaban campos") : engine::Printable(stored.damage)) + "); " +
            (recoveredFromCopy_ ? "lo que faltaba se ha tomado de la ultima copia buena"
                                : "lo que no se pudo leer vuelve a los valores por defecto"));
    }
    // Nothing usable came from either source. During set-up, the Apply that follows stores these
    // defaults.
    if (!record.is_object()) {
        engine::Debug::LogWarning(kNoSettings);
        settings_.emplace();
        return;
    }
    std::vector<std::string> fellBack;
    settings_ = Settings::FromRecord(record, &fellBack);
    if (!fellBack.empty()) engine::Debug::LogWarning(kNoSettings);
    std::string line = "Configuracion cargada";
    if (isDevVersion()) (line += '\n') += engine::Printable(text);
    engine::Debug::Log(line);
}

void SettingsManager::Apply() {
    // This call can change the settings: for Device it runs a nested Apply to its end before this
    // one goes on. The nesting stops there, because the language is then English or Spanish.
    const std::string code = GetLanguageCode();
    if (const engine::Locale* locale = engine::LocalizationSettings::GetLocale(code))
        engine::LocalizationSettings::SetSelectedLocale(locale);
    // Shifts the enumeration to start at zero: High -1 gives level 0, Medium 0 gives 1 and Low 1
    // gives 2.
    engine::QualitySettings::SetQualityLevel(GetGraphics() - kLowestGraphics);
    engine::Application::SetTargetFrameRate(settings().settingsAndroid.highFps ? 61 : 31);
    Save();
}

void SettingsManager::Save() {
    const std::string text = settings().ToJson();
    // Apply runs on every setter call, so unchanged settings stop here without a write. With
    // nothing stored, the texts differ and the record is written.
    if (text == engine::PlayerPrefs::GetString(kSettingsKey, "")) return;
    engine::PlayerPrefs::SetString(kSettingsKey, text);
    // The failure has its own error line; the player is told of it once.
    if (engine::PlayerPrefs::Save()) engine::Debug::Log("Configuracion guardada\n" + text);
}

std::string SettingsManager::GetLanguageCode() {
    switch (settings().language) {
        case Settings::Language::Spanish: return "es";
        case Settings::Language::Device: {
            const engine::Locale* selected = engine::LocalizationSettings::SelectedLocale();
            const std::string code = selected ? selected->code : std::string();
            // Resolves Device for good: the nested apply stores English or Spanish.
            SetLanguageByCode(code);
            return code;
        }
        default: return "en";
    }
}

void SettingsManager::SetLanguage(Settings::Language language) {
    // Device is within the range, so passing it makes Apply resolve the language again from the
    // selected locale.
    mutableSettings().language =
        static_cast<Settings::Language>(std::clamp(static_cast<int>(language), kLowestLanguage, kHighestLanguage));
    Apply();
}

void SettingsManager::SetLanguageByCode(const std::string& language) {
    // Only the exact code "es" selects Spanish; everything else, including the empty code used
    // when no locale is selected, selects English.
    mutableSettings().language = language == "es" ? Settings::Language::Spanish : Settings::Language::English;
    Apply();
}

bool SettingsManager::GetSound3D() const { return settings().sound3D; }

void SettingsManager::SetSound3D(bool value) {
    mutableSettings().sound3D = value;
    // Apply pushes nothing to the engine for this field; it is called for the Save at its end.
    Apply();
}

// Gives the stored value from -1 to 1, not the engine's quality level.
int SettingsManager::GetGraphics() const { return static_cast<int>(settings().settingsAndroid.graphics); }

void SettingsManager::SetGraphics(int value) {
    mutableSettings().settingsAndroid.graphics =
        static_cast<Settings::SettingsAndroid::Graphics>(std::clamp(value, kLowestGraphics, kHighestGraphics));
    Apply();
}

void SettingsManager::SetHighFps(bool value) {
    mutableSettings().settingsAndroid.highFps = value;
    Apply();
}

std::string SettingsManager::Translate(const std::string& code) const {
    return engine::LocalizationSettings::GetLocalizedString(code);
}

void SettingsManager::Start() {
    // The listener captures nothing from this object; the token is kept so that OnDestroy can
    // remove it.
    lowMemoryToken_ = engine::Application::AddLowMemoryListener([] {
        engine::Resources::UnloadUnusedAssets();
        engine::GL::Flush();
    });
}

void SettingsManager::OnDestroy() {
    // Zero stands for no listener, so a destroy without a Start, or a second destroy, removes
    // nothing.
    if (lowMemoryToken_) engine::Application::RemoveLowMemoryListener(lowMemoryToken_);
    lowMemoryToken_ = 0;
}
