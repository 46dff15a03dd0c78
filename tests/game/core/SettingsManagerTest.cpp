/*
 * Boots the game's first scene on a test engine and checks how the settings manager turns one
 * stored JSON text into live engine state and back. Each test calls Boot, which selects the system
 * locale and then loads "Pre Load", because the default language is resolved from that locale
 * during start-up. The tests then call setters and read the results in the "Settings" preference,
 * in the engine's quality level, frame rate and locale, and in the log. The parameterized tests
 * write a damaged or odd text before Boot and compare it with the corrected text that start-up
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Managers/SettingsManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Scenes/Scenes.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "engine/Resources.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Matched only as the beginning of a line, through CountStartingWith, so whatever the manager logs
// after these words does not matter.
constexpr const char* kSaved = "Configuracion guardada";
constexpr const char* kLoaded = "Configuracion cargada";
constexpr const char* kNoSettings = "No hay configuracion guardada, aplicando valores por defecto";

int CountStartingWith(const engine::testing::LogCapture& log, const std::string& prefix) {
    int n = 0;
    // With a start position of 0, rfind can match only at index 0, which makes this a starts-with
    // test. A line that holds the prefix further on yields npos and adds 0.
    for (const auto& l : log.lines) n += l.message.rfind(prefix, 0) == 0;
    return n;
}

class SettingsManagerTest : public ::testing::Test {
protected:
    // Scenes are loaded by name, so they must be registered before any Boot. gtest runs this once
    // per suite, and StoredSettingsTest inherits it, so registering is repeated there.
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }

    // Starts the game as the executable does, with the system on `locale`.
    void Boot(const std::string& locale = "en") {
        // Must come before the load: on a first run the language is resolved and stored while the
        // scene starts, so a later choice would miss it.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(locale));
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
    }
    SettingsManager& settings() { return *SettingsManager::Instance(); }
    // The raw JSON text, so that whole-string comparisons also fix the order of the keys.
    std::string Stored() { return PlayerPrefs::GetString("Settings"); }

    // gtest builds a new fixture for each test, hence a new engine too. The first-run tests rely
    // on no settings being stored at this point.
    TestEngine t;
};

TEST_F(SettingsManagerTest, FirstRunStoresResolvedDefaultsAndSecondRunOnlyLoads) {
    Boot("en");
    // The language is stored already resolved: 0 for English here, 1 on a Spanish system.
    EXPECT_EQ(Stored(), R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})");
    EXPECT_EQ(t.log().Count(kNoSettings, LogType::Warning), 1);
    EXPECT_EQ(CountStartingWith(t.log(), kSaved), 1);
    // The quality level is the stored graphics value plus one: -1 gives 0, 0 gives 1 and 1 gives
    // 2.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 31);
    EXPECT_FALSE(DebugManager::enableRuntimeUI());
    EXPECT_FALSE(settings().isDevVersion());

    // The restart keeps the stored preferences. The log is cleared so that the counts below
    // concern the second run alone.
    t.Restart();
    t.log().Clear();
    Boot("es");  // the stored English choice wins over the system now
    EXPECT_EQ(t.log().Count(kLoaded, LogType::Log), 1);
    EXPECT_EQ(CountStartingWith(t.log(), kSaved), 0);
    EXPECT_EQ(t.log().Count(kNoSettings), 0);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "en");
}

TEST_F(SettingsManagerTest, FirstRunOnSpanishSystemStoresSpanish) {
    Boot("es");
    EXPECT_EQ(Stored(), R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":1,"sound3D":true})");
    EXPECT_EQ(settings().GetLanguageCode(), "es");
    EXPECT_EQ(settings().Translate("b_continue"), "Continuar");
}

// The comparison is exact: a region suffix, other letter case, an empty code and an unsupported
// language all give English.
TEST_F(SettingsManagerTest, OnlyTheExactCodeEsMeansSpanish) {
    Boot("en");
    for (const char* code : {"es-MX", "ES", "es_ES", "", "fr"}) {
        settings().SetLanguageByCode(code);
        EXPECT_EQ(settings().settings().language, SettingsManager::Settings::Language::English) << code;
    }
    // Selects the Spanish locale as well as the record, and the out-of-range request that follows
    // depends on that locale.
    settings().SetLanguageByCode("es");
    EXPECT_EQ(settings().settings().language, SettingsManager::Settings::Language::Spanish);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "es");

    // Clamped to Device, which follows the selected Spanish locale.
    settings().SetLanguage(static_cast<SettingsManager::Settings::Language>(-5));
    EXPECT_EQ(settings().settings().language, SettingsManager::Settings::Language::Spanish);
    // Back to English first, so that the Spanish result after the request for 9 can only come from
    // clamping to the top of the range.
    settings().SetLanguage(SettingsManager::Settings::Language::English);
    settings().SetLanguage(static_cast<SettingsManager::Settings::Language>(9));
    EXPECT_EQ(settings().settings().language, SettingsManager::Settings::Language::Spanish);
    EXPECT_NE(Stored().find("\"language\":1"), std::string::npos);
}

TEST_F(SettingsManagerTest, GraphicsAndFrameRateApplyAtOnceAndAreStored) {
    Boot();
    // Pairs a requested value with the resulting quality level. A request of 7 is clamped to 1 and
    // gives level 2; -1 gives level 0. The last case is the lowest int, written as a subtraction
    // because 2147483648 does not fit in an int.
    struct Case {
        int graphics;
        int quality;
    };
    // Values outside the enumeration are clamped to it.
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{7, 2}, Case{-2147483647 - 1, 0}}) {
        settings().SetGraphics(c.graphics);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << c.graphics;
        // The clamped value is what gets stored, not the requested one: after a request of 7 the
        // text holds 1, which is quality 2 minus one.
        EXPECT_NE(Stored().find("\"graphics\":" + std::to_string(c.quality - 1)), std::string::npos) << c.graphics;
    }
    settings().SetHighFps(true);
    EXPECT_EQ(Application::targetFrameRate(), 61);
    EXPECT_NE(Stored().find("\"highFps\":true"), std::string::npos);
    settings().SetHighFps(false);
    EXPECT_EQ(Application::targetFrameRate(), 31);
}

// The engine is neither stopped nor restarted before the file is read, so the setter itself has to
// write it.
TEST_F(SettingsManagerTest, ChangesReachTheDiskAtOnce) {
    Boot();
    settings().SetSound3D(false);
    // A new store on the same folder reads what the file holds now.
    PreferenceStore fromDisk(t.dataDir());
    fromDisk.Load();
    EXPECT_EQ(fromDisk.GetString("Settings"),
              R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":false})");
    EXPECT_FALSE(settings().GetSound3D());
}

TEST_F(SettingsManagerTest, SetterWithTheStoredValueWritesAndLogsNothing) {
    Boot();
    // Drops the save line that the first run logs, which would otherwise be counted below.
    t.log().Clear();
    // These four values equal the first-run defaults, so each setter finds nothing to change.
    settings().SetSound3D(true);
    settings().SetGraphics(0);
    settings().SetHighFps(false);
    settings().SetLanguage(SettingsManager::Settings::Language::English);
    EXPECT_EQ(CountStartingWith(t.log(), kSaved), 0);
}

TEST_F(SettingsManagerTest, SetLanguageDeviceResolvesFromTheSelectedLocaleAtOnce) {
    Boot("en");
    // Changes the locale without telling the manager, whose record still says English. Asking for
    // Device must then read the locale afresh.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
    settings().SetLanguage(SettingsManager::Settings::Language::Device);
    EXPECT_EQ(settings().settings().language, SettingsManager::Settings::Language::Spanish);
    EXPECT_NE(Stored().find("\"language\":1"), std::string::npos);
    // An unresolved Device would show up as -1; only the resolved language may reach the store.
    EXPECT_EQ(Stored().find("\"language\":-1"), std::string::npos);
}

TEST_F(SettingsManagerTest, SoundFlagChangeReappliesTheRest) {
    Boot();
    // Both values differ from the defaults, so a sound change that reset the others would show as
    // level 1 and 31 frames.
    settings().SetGraphics(1);
    settings().SetHighFps(true);
    t.log().Clear();
    settings().SetSound3D(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Application::targetFrameRate(), 61);
    EXPECT_EQ(CountStartingWith(t.log(), kSaved), 1);
}

TEST_F(SettingsManagerTest, TranslateFollowsTheLocaleAndFallsBackToTheKey) {
    Boot("en");
    EXPECT_EQ(settings().Translate("b_continue"), "Continue");
    // An unknown key comes back unchanged, so a missing translation still gives some text.
    EXPECT_EQ(settings().Translate("no_such_key"), "no_such_key");
}

TEST_F(SettingsManagerTest, LowMemoryUnloadsAssetsAndFlushesUntilTheManagerIsGone) {
    Boot();
    t.Step();  // Start has subscribed
    // The counters are compared with their values before the event, because start-up may already
    // have raised them.
    const int unloads = Resources::UnloadCount();
    const int flushes = GL::FlushCount();
    Application::RaiseLowMemory();
    EXPECT_EQ(Resources::UnloadCount(), unloads + 1);
    EXPECT_EQ(GL::FlushCount(), flushes + 1);
    // Once the holder is destroyed, a further low-memory event must reach no handler, so the count
    // stays at one above the start.
    Object::Destroy(FindObjectOfType<SingeltonsManager>()->gameObject());
    t.Step();
    Application::RaiseLowMemory();
    EXPECT_EQ(Resources::UnloadCount(), unloads + 1);
}

// One stored text, with the quality level and the text expected after start-up. The name becomes
// part of the test's name.
struct StoredCase {
    const char* name;
    std::string stored;
    int quality;
    const char* after;
    // Text that is unreadable, or has a value of the wrong kind or out of range, is expected to
    // warn once. Only the case with fields merely missing expects no warning.
    int warnings = 1;
};

class StoredSettingsTest : public SettingsManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSettingsTest, UnreadableOrOddStoredTextNeverStopsStartUp) {
    const StoredCase c = GetParam();
    // Written before Boot, since start-up is what reads it.
    PlayerPrefs::SetString("Settings", c.stored);
    Boot("en");
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()->isInitialized());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
    // Start-up writes the corrected settings back, so the odd text does not survive the first run.
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(t.log().Count(kNoSettings, LogType::Warning), c.warnings);
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

constexpr const char* kEnglishDefaults =
    R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})";

// A text that is no JSON object gives all the defaults, while one bad field leaves the good ones
// alone. Graphics 7 becomes 1 (level 2), -99999999999 becomes -1 (level 0), and 0.5 becomes 0.
// Language 5 is clamped to Spanish, but 1e300 and 1e400 end as 0, the English of the booted
// system. The closing lambda supplies test names, which gtest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredSettingsTest,
    ::testing::Values(
        StoredCase{"NotJson", "{not json", 1, kEnglishDefaults}, StoredCase{"Array", "[1,2]", 1, kEnglishDefaults},
        StoredCase{"WrongType", R"({"language":"Spanish"})", 1, kEnglishDefaults},
        StoredCase{"GraphicsOutOfRange",
                   R"({"settingsAndroid":{"graphics":7,"highFps":true},"language":1,"sound3D":false})", 2,
                   R"({"settingsAndroid":{"graphics":1,"highFps":true},"language":1,"sound3D":false})"},
        StoredCase{"GraphicsFarBelowRange", R"({"settingsAndroid":{"graphics":-99999999999},"language":1})", 0,
                   R"({"settingsAndroid":{"graphics":-1,"highFps":false},"language":1,"sound3D":true})"},
        StoredCase{"GraphicsFraction", R"({"settingsAndroid":{"graphics":0.5,"highFps":true},"language":1})", 1,
                   R"({"settingsAndroid":{"graphics":0,"highFps":true},"language":1,"sound3D":true})"},
        StoredCase{"LanguageOutOfRange", R"({"settingsAndroid":{"graphics":1},"language":5})", 2,
                   R"({"settingsAndroid":{"graphics":1,"highFps":false},"language":1,"sound3D":true})"},
        StoredCase{"LanguageHuge", R"({"settingsAndroid":{"graphics":1},"language":1e300})", 2,
                   R"({"settingsAndroid":{"graphics":1,"highFps":false},"language":0,"sound3D":true})"},
        StoredCase{"LanguageTooLargeToRead", R"({"settingsAndroid":{"graphics":1},"language":1e400})", 2,
                   R"({"settingsAndroid":{"graphics":1,"highFps":false},"language":0,"sound3D":true})"},
        StoredCase{"FlagsOfTheWrongType",
                   R"({"settingsAndroid":{"graphics":-1,"highFps":1},"language":1,"sound3D":"no"})", 0,
                   R"({"settingsAndroid":{"graphics":-1,"highFps":false},"language":1,"sound3D":true})"},
        StoredCase{"NestedRecordNotAnObject", R"({"settingsAndroid":[1],"language":1,"sound3D":false})", 1,
                   R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":1,"sound3D":false})"},
        StoredCase{"MissingFieldsKeepDefaults", R"({"settingsAndroid":{"graphics":-1}})", 0,
                   R"({"settingsAndroid":{"graphics":-1,"highFps":false},"language":0,"sound3D":true})", 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SettingsManagerTest, DamagedTextLogsTheNoSettingsWarning) {
    PlayerPrefs::SetString("Settings", "garbage");
    Boot();
    EXPECT_EQ(t.log().Count(kNoSettings, LogType::Warning), 1);
}

}  // namespace
