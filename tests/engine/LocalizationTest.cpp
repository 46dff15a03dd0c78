#include "engine/Localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServiceTestSupport.h"
#include "engine/Assets.h"

namespace {

using engine::Locale;
using engine::LocalizationSettings;
using engine::LogType;
using service_test::LogCapture;
using service_test::ScopedEnv;
using service_test::TempAssets;

class LocalizationTest : public ::testing::Test {
protected:
    // Reset on both sides of a test: before, so that nothing selected or cached earlier is seen,
    // and after, so that tables read from this test's folder do not reach the next one.
    void SetUp() override { LocalizationSettings::Reset(); }
    void TearDown() override { LocalizationSettings::Reset(); }

    // Confirms that the locale really changed, because a rejected one leaves the old selection in
    // place. The assertion ends just this helper; the calling test goes on, marked as failed.
    void Select(const char* code) {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(code));
        ASSERT_EQ(LocalizationSettings::SelectedLocale()->code, code);
    }

    ScopedEnv env_{{"LC_ALL", "LC_MESSAGES", "LANG"}};
    TempAssets assets_;
    LogCapture log_;
};

TEST_F(LocalizationTest, OffersEnglishThenSpanishWithStablePointers) {
    const auto& locales = LocalizationSettings::AvailableLocales();
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_EQ(locales[0].name, "English");
    EXPECT_EQ(locales[1].code, "es");
    EXPECT_EQ(locales[1].name, "Spanish");
    // Compares addresses, not contents: a locale found by code is the list's own entry, so callers
    // can compare and keep the pointer.
    EXPECT_EQ(LocalizationSettings::GetLocale("en"), &locales[0]);
    EXPECT_EQ(LocalizationSettings::GetLocale("es"), &locales[1]);
    // Codes must match exactly. Other letter case or a region suffix is not accepted here;
    // reducing "es_ES.UTF-8" to "es" belongs to the reading of the system language.
    for (const char* unknown : {"fr", "", "EN", "es_ES"}) {
        EXPECT_EQ(LocalizationSettings::GetLocale(unknown), nullptr) << unknown;
    }
}

// Null and the empty string are different inputs: one removes the variable, the other sets it to
// nothing. Both are expected to be passed over.
struct SystemLanguageCase {
    const char* lcAll;  // nullptr = unset
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

TEST_F(LocalizationTest, FirstStartFollowsSystemLanguage) {
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and the first one that is not empty
    // decides alone. With "en_US.UTF-8", "es_ES", "es_ES" the answer is "en", although two
    // variables ask for Spanish. What counts is the language part before the region, and anything
    // that is not offered ends as English.
    const SystemLanguageCase cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "es_ES.UTF-8", "es"},
        {nullptr, nullptr, "es", "es"},
        {nullptr, nullptr, "en_US", "en"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "eu_ES.UTF-8", "en"},  // Basque in Spain: the language, not the country, decides
        {nullptr, "es_MX.UTF-8", "en_US.UTF-8", "es"},
        {nullptr, "en_GB", "es_ES", "en"},
        {"en_US.UTF-8", "es_ES", "es_ES", "en"},
        {"es_AR", "en_US", "en_US", "es"},
        {"", "", "es_CL.UTF-8", "es"},  // empty counts as unset
        {"", "en_US", "es_ES", "en"},
        {"", "", "", "en"},
    };
    for (const SystemLanguageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "LC_ALL=" << (c.lcAll ? c.lcAll : "<unset>")
                                        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "<unset>")
                                        << " LANG=" << (c.lang ? c.lang : "<unset>"));
        // All three are written for each row, null included, so no value from the row before can
        // take part.
        ScopedEnv::Apply("LC_ALL", c.lcAll);
        ScopedEnv::Apply("LC_MESSAGES", c.lcMessages);
        ScopedEnv::Apply("LANG", c.lang);

        // A fresh engine picks on first use...
        LocalizationSettings::Reset();
        // Asking for the selected locale is what triggers the choice, so the reset has to come
        // after the variables are set.
        ASSERT_NE(LocalizationSettings::SelectedLocale(), nullptr);
        EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, c.expected);

        // ...and an explicit request overrides whatever was selected.
        Select(std::string_view(c.expected) == "es" ? "en" : "es");
        // The opposite locale was selected just above. Without that, a call that did nothing would
        // still pass the check below.
        LocalizationSettings::InitializeFromSystem();
        EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, c.expected);
    }
    // An unset, neutral or unsupported system language is an ordinary case and must not reach the
    // log.
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Warning), 0);
}

TEST_F(LocalizationTest, SelectingKeepsTheStableEntryAndRejectsBadLocales) {
    ScopedEnv::Apply("LANG", "en_US");
    Select("en");

    // Same code as a listed locale but another name and address. Selection goes by code and stores
    // the list's entry, so the caller's object may go away afterwards.
    const Locale copy{"es", "Castellano"};
    LocalizationSettings::SetSelectedLocale(&copy);
    EXPECT_EQ(LocalizationSettings::SelectedLocale(), LocalizationSettings::GetLocale("es"));
    EXPECT_EQ(log_.Total(), 0);

    // A null or unknown locale costs one warning and leaves the selection as it was, which is why
    // "es" is still expected at the end.
    LocalizationSettings::SetSelectedLocale(nullptr);
    EXPECT_EQ(log_.Count(LogType::Warning), 1);
    const Locale french{"fr", "French"};
    LocalizationSettings::SetSelectedLocale(&french);
    EXPECT_EQ(log_.Count(LogType::Warning), 2);
    EXPECT_EQ(log_.Count(LogType::Warning, "'fr'"), 1);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "es");
}

struct LookupCase {
    const char* locale;
    const char* key;
    const char* expected;
};

TEST_F(LocalizationTest, FallsBackFromLocaleToEnglishToKey) {
    assets_.Write("Localization/Menus.json", R"({
        "both":     {"en": "Hello", "es": "Hola"},
        "en_only":  {"en": "Door"},
        "es_only":  {"es": "Solo"},
        "empty_es": {"en": "Lamp", "es": ""},
        "nothing":  {}
    })");
    const LookupCase cases[] = {
        {"es", "both", "Hola"},           {"en", "both", "Hello"},      {"es", "en_only", "Door"},
        {"en", "en_only", "Door"},        {"es", "es_only", "Solo"},    {"en", "es_only", "es_only"},
        {"es", "empty_es", "Lamp"},       {"es", "nothing", "nothing"}, {"en", "nothing", "nothing"},
        {"es", "not_there", "not_there"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " / " << c.key);
        Select(c.locale);
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("Menus", c.key), c.expected);
    }
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    // The absent key is reported once, although it was looked up once per
    // locale change above and again here.
    LocalizationSettings::GetLocalizedString("Menus", "not_there");
    EXPECT_EQ(log_.Count(LogType::Warning), 1);
    EXPECT_EQ(log_.Count(LogType::Warning, "'not_there'"), 1);
}

TEST_F(LocalizationTest, KeyOnlyOverloadReadsTheDefaultTable) {
    assets_.Write("Localization/Default.json", R"({"level": {"en": "Level", "es": "Nivel"}})");
    // Holds the same key with other text, so a lookup that mixed up the tables would show "Mal" or
    // "Wrong".
    assets_.Write("Localization/Other.json", R"({"level": {"en": "Wrong", "es": "Mal"}})");
    Select("es");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("level"), "Nivel");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString(LocalizationSettings::kDefaultTable, "level"), "Nivel");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("Other", "level"), "Mal");
}

TEST_F(LocalizationTest, LoadsTablesOnFirstUseAndCachesUntilReset) {
    Select("en");
    // Written after the locale was chosen but before the first lookup: lazy
    // loading must still see it.
    assets_.Write("Localization/Default.json", R"({"k": {"en": "first"}})");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("k"), "first");

    // Changing the file on disk goes unnoticed while the table is cached. A reset is what makes
    // the next lookup read it again.
    assets_.Write("Localization/Default.json", R"({"k": {"en": "second"}})");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("k"), "first");

    LocalizationSettings::Reset();
    // The reset dropped the selection too. Without this line the locale would come from the
    // environment.
    Select("en");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("k"), "second");
    EXPECT_EQ(log_.Total(), 0);
}

TEST_F(LocalizationTest, MissingTableWarnsOnceAndShowsKeys) {
    Select("es");
    // A table without a file still answers with the key, so the screen shows something. The failed
    // load is remembered, so three lookups over two keys give one warning.
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("Cinematics", "intro_01"), "intro_01");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("Cinematics", "intro_02"), "intro_02");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("Cinematics", "intro_01"), "intro_01");
    EXPECT_EQ(log_.Count(LogType::Warning), 1);
    EXPECT_EQ(log_.Count(LogType::Warning, "'Cinematics'"), 1);
    EXPECT_EQ(log_.Count(LogType::Error), 0);

    // Another table is its own report; a fresh engine reports again.
    LocalizationSettings::GetLocalizedString("missing_key_in_missing_default");
    EXPECT_EQ(log_.Count(LogType::Warning, "'Default'"), 1);
    LocalizationSettings::Reset();
    LocalizationSettings::GetLocalizedString("Cinematics", "intro_01");
    // The log was not cleared, so this counts the report from before the reset plus the one after
    // it.
    EXPECT_EQ(log_.Count(LogType::Warning, "'Cinematics'"), 2);
}

TEST_F(LocalizationTest, ATablesKeysComeInTheOrderOfTheirNamesMalformedEntriesIncluded) {
    assets_.Write("Localization/Cinematics.json",
                  R"({"outro_02": {"en": "b"}, "intro_01": {"en": "a"}, "outro_01": 7, "intro_02": {}})");
    const auto keys = LocalizationSettings::TableKeys("Cinematics");
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, (std::vector<std::string>{"intro_01", "intro_02", "outro_01", "outro_02"}));
    // Asked again, the table is the one already read.
    assets_.Write("Localization/Cinematics.json", R"({"other": {"en": "c"}})");
    EXPECT_EQ(LocalizationSettings::TableKeys("Cinematics"), keys);

    assets_.Write("Localization/Empty.json", "{}");
    EXPECT_EQ(LocalizationSettings::TableKeys("Empty"), std::vector<std::string>{});
}

TEST_F(LocalizationTest, AMissingOrBrokenTableHasNoKeysAndIsReportedOnce) {
    EXPECT_EQ(LocalizationSettings::TableKeys("Cinematics"), std::nullopt);
    EXPECT_EQ(LocalizationSettings::TableKeys("Cinematics"), std::nullopt);
    EXPECT_EQ(log_.Count(LogType::Warning, "'Cinematics'"), 1);

    assets_.Write("Localization/Broken.json", R"([1, 2])");
    EXPECT_EQ(LocalizationSettings::TableKeys("Broken"), std::nullopt);
    EXPECT_EQ(log_.Count(LogType::Error, "'Broken'"), 1);
}

TEST_F(LocalizationTest, MalformedTableErrorsOnceAndBehavesAsEmpty) {
    const char* bodies[] = {
        R"({"b_continue": {"en": "Continue")",      // truncated
        R"([{"b_continue": {"en": "Continue"}}])",  // valid JSON, wrong shape
        R"("Continue")",
        "",
        "\xEF\xBB\xBF{\"b_continue\": {\"en\": \"Caf\xE9\"}}",  // BOM, then a Latin-1 byte: not UTF-8
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        LocalizationSettings::Reset();
        log_.Clear();
        assets_.Write("Localization/Default.json", body);
        Select("en");
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("b_continue"), "b_continue");
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("level"), "level");
        EXPECT_EQ(log_.Count(LogType::Error), 1);
        EXPECT_EQ(log_.Count(LogType::Error, "'Default'"), 1);
        EXPECT_EQ(log_.Count(LogType::Warning), 0);
    }
}

TEST_F(LocalizationTest, MalformedEntriesAreSkippedWithOneWarning) {
    // Three entries are faulty: "flat" is a string, "list" is an array and "half" has a number for
    // Spanish. Only the bad part of "half" is lost, so Spanish falls back to its English text.
    assets_.Write("Localization/Default.json", R"({
        "good":  {"en": "Good", "es": "Bueno"},
        "flat":  "Just text",
        "half":  {"en": "Half", "es": 3},
        "list":  ["en", "es"]
    })");
    Select("es");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("good"), "Bueno");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("half"), "Half");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("flat"), "flat");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("list"), "list");
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    // Fatal, because the message of the next check reads the first log entry.
    ASSERT_EQ(log_.Count(LogType::Warning), 1);
    EXPECT_EQ(log_.Count(LogType::Warning, "3 malformed entries"), 1) << log_.entries()[0].message;
}

TEST_F(LocalizationTest, TableNamesCannotLeaveTheLocalizationFolder) {
    // Reachable if the name were used as a path.
    assets_.Write("Default.json", R"({"k": {"en": "escaped"}})");
    assets_.Write("Localization/Default.json", R"({"k": {"en": "inside"}})");
    Select("en");
    // Names with a separator, the parent folder and an empty name are refused with an error before
    // any text is found. Used as a path, "../Default" would reach the file written above and
    // return "escaped".
    for (const char* name : {"../Default", "Sub/Default", "..", ""}) {
        SCOPED_TRACE(name);
        log_.Clear();
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(name, "k"), "k");
        EXPECT_EQ(log_.Count(LogType::Error), 1);
    }
    // Refused names leave the default table usable, with its text coming from inside the folder.
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("k"), "inside");
}

// The tables the game ships, read from the real assets folder.
class LocalizationShippedTablesTest : public ::testing::Test {
protected:
    // Clears the folder set by other tests and the environment variable before the reset, so the
    // tables loaded on the next lookup come from the standard location.
    void SetUp() override {
        engine::SetAssetsDirForTesting({});
        ScopedEnv::Apply("GLOAMWICK_ASSETS", nullptr);
        LocalizationSettings::Reset();
    }
    void TearDown() override { LocalizationSettings::Reset(); }

    ScopedEnv env_{{"GLOAMWICK_ASSETS"}};
    LogCapture log_;
};

TEST_F(LocalizationShippedTablesTest, DefaultTableHasTheMenuWords) {
    struct Word {
        const char* key;
        const char* en;
        const char* es;
    };
    const Word words[] = {
        {"b_continue", "Continue", "Continuar"}, {"level", "Level", "Nivel"},    {"quality_high", "High", "Alto"},
        {"quality_medium", "Medium", "Medio"},   {"quality_low", "Low", "Bajo"},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(w.key);
        // Switches language between lookups without a reset, so both texts must come from the
        // table already loaded.
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(w.key), w.en);
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(w.key), w.es);
    }
    EXPECT_EQ(log_.Total(), 0);
}

// Parses the files directly as well as looking keys up, because a lookup falls back to English and
// would hide a missing translation.
TEST_F(LocalizationShippedTablesTest, EveryShippedEntryIsTranslatedIntoEveryLocale) {
    for (const char* table : {"Default", "Cinematics"}) {
        SCOPED_TRACE(table);
        std::ifstream in(engine::AssetsDir() / "Localization" / (std::string(table) + ".json"));
        ASSERT_TRUE(in) << "table file missing";
        // With exceptions turned off, a syntax error yields a discarded value, which then fails
        // the object check below.
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(json.is_object());
        // An empty object would let the loop below pass without checking anything.
        ASSERT_FALSE(json.empty());
        for (const auto& [key, entry] : json.items()) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(entry.is_object());
            for (const Locale& locale : LocalizationSettings::AvailableLocales()) {
                ASSERT_TRUE(entry.contains(locale.code)) << locale.code;
                ASSERT_TRUE(entry[locale.code].is_string()) << locale.code;
                // An empty text would be treated as missing at lookup and replaced by English or
                // the key.
                EXPECT_FALSE(entry[locale.code].get<std::string>().empty()) << locale.code;
            }
            // Compares the engine's answer with the raw file, so a key it reads differently or
            // drops is noticed.
            LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
            EXPECT_EQ(LocalizationSettings::GetLocalizedString(table, key), entry["es"].get<std::string>());
        }
    }
    EXPECT_EQ(log_.Total(), 0);
}

}  // namespace
