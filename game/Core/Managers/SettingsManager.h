#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/BaseManager.h"
#include "engine/Object.h"

// Owns the player's settings: loads them, applies them to the engine (locale,
// quality level, frame rate) and stores them whenever they change.
class SettingsManager : public BaseManager {
public:
    struct Settings {
        struct SettingsAndroid {
            enum class Graphics : std::int32_t { High = -1, Medium = 0, Low = 1 };
            Graphics graphics = Graphics::Medium;
            bool highFps = false;
        };
        enum class Language : std::int32_t { Device = -1, English = 0, Spanish = 1 };

        SettingsAndroid settingsAndroid;
        Language language = Language::Device;
        bool sound3D = true;

        // Compact JSON, fields in declaration order, enumerations as integers.
        std::string ToJson() const;
        // Throws when the text is not a settings record. The language and
        // graphics are clamped to their enumerations; a field of the wrong
        // type keeps its default. Either is named in `fellBack`.
        static Settings FromJson(const std::string& text, std::vector<std::string>* fellBack = nullptr);
        // The same from a record already read as an object.
        static Settings FromRecord(const nlohmann::json& record, std::vector<std::string>* fellBack = nullptr);
    };

    static engine::Ref<SettingsManager> Instance() { return instance_; }

    bool isDevVersion() const;
    // Tests of developer-only behaviour run in a release build; nullopt
    // goes back to what the build says.
    static void OverrideDevVersionForTesting(std::optional<bool> devVersion);
    // Throws NullReferenceException before the set-up has run.
    const Settings& settings() const;

    void Initialize() override;
    void Load();
    void Save();

    std::string GetLanguageCode();
    void SetLanguage(Settings::Language language);
    void SetLanguageByCode(const std::string& language);
    bool GetSound3D() const;
    void SetSound3D(bool value);
    int GetGraphics() const;
    void SetGraphics(int value);
    void SetHighFps(bool value);
    std::string Translate(const std::string& code) const;

    // At the last load: the stored record was damaged or lacking, and what it
    // lacked was taken from the store's last good copy.
    bool recoveredFromLastGoodCopy() const { return recoveredFromCopy_; }
    // At the last load: the stored record was damaged, and what of it could
    // not be read is back to the defaults.
    bool lostDamagedRecord() const { return lostDamagedRecord_; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Apply();
    Settings& mutableSettings();

    static inline engine::Ref<SettingsManager> instance_;
    std::optional<Settings> settings_;
    int lowMemoryToken_ = 0;
    bool recoveredFromCopy_ = false;
    bool lostDamagedRecord_ = false;
};
