/*
 * Runs PreferenceStore against real files in a scratch folder: what a save writes, what a load
 * accepts, and what becomes of a store that is damaged, unreadable, gone or behind a link. The
 * base fixture collects logged errors and a derived one warnings too, which tells dropped entries
 * from a file given up as a whole. Damage comes in through parameter tables: a test writes the
 * bytes, loads, then compares memory, folder, log and load report. A second store on the same
 * folder stands for the next start. The last tests go through the static PlayerPrefs facade, which
 * forwards to the bound store.
 */
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "support/FailingFileAccess.h"

namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogType;
using engine::PlayerPrefs;
using engine::PreferenceStore;
using engine::testing::FailingFileAccess;
using nlohmann::json;

// Opened in binary so that line ends and nulls come back as stored. A file that cannot be opened
// yields an empty string, not an error; ReadFileJson then throws, as empty text is not JSON.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Has to return void, because ASSERT_TRUE returns from the function it fails in. A failure here
// marks the test as failed, but the caller runs on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// Sorted because a directory is iterated in no set order and the tests compare the result with
// literal lists. Subfolders appear by name and are not entered.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Same form as the stamp in a damaged copy's name: time 0 gives 19700101T000000Z. The 16
// characters and the terminator fit the buffer.
std::string UtcStamp(std::time_t when) {
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Matches the whole name: the prefix, a UTC stamp to the second, and an optional -number that lets
// copies with the same stamp differ. This keeps prefs.json, the last good copy and temporary files
// out of the counts.
bool IsDamagedCopyName(const std::string& name) {
    static const std::regex pattern(R"(prefs\.json\.damaged-\d{8}T\d{6}Z(-\d+)?)");
    return std::regex_match(name, pattern);
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one process
        // apart. A folder left by an earlier process with the same id is cleared first.
        dir_ = fs::temp_directory_path() /
               ("gloamwick-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        echo_ = Debug::EchoToStderr();
        Debug::SetEchoToStderr(false);
        // The callback writes into this fixture, so TearDown has to unsubscribe before the object
        // goes. Errors alone are recorded; an empty errors_ says nothing about warnings.
        token_ = Debug::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors_.push_back(message);
        });
    }

    void TearDown() override {
        // The binding is static and would carry over to the next test. The error_code overload
        // below keeps a failed cleanup from throwing out of TearDown.
        PlayerPrefs::Bind(nullptr);
        Debug::Unsubscribe(token_);
        Debug::SetEchoToStderr(echo_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path PrefsFile() const { return dir_ / "prefs.json"; }

    json ReadFileJson() const { return json::parse(ReadBytes(PrefsFile())); }

    // Names of the damaged copies in the folder.
    std::vector<std::string> DamagedCopies(const fs::path& folder) const {
        std::vector<std::string> out;
        for (const std::string& name : Listing(folder))
            if (IsDamagedCopyName(name)) out.push_back(name);
        return out;
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    int token_ = 0;
    bool echo_ = true;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripThroughTheFileIntoANewStore) {
    {
        PreferenceStore store(dir_);
        store.Load();
        store.SetString("name", "Gloamwick");
        store.SetInt("runs", -42);
        // Widened to double, 0.1f is 0.10000000149011612; the file has to hold 0.1 and still read
        // back as the same float.
        store.SetFloat("volume", 0.1f);
        ASSERT_TRUE(store.Save());
    }
    // The format is what other tools and hand edits see: pin it exactly,
    // including the short decimal for 0.1f.
    EXPECT_EQ(ReadBytes(PrefsFile()),
              "{\n"
              "  \"name\": {\n    \"string\": \"Gloamwick\"\n  },\n"
              "  \"runs\": {\n    \"int\": -42\n  },\n"
              "  \"volume\": {\n    \"float\": 0.1\n  }\n"
              "}\n");

    PreferenceStore reloaded(dir_);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetString("name"), "Gloamwick");
    EXPECT_EQ(reloaded.GetInt("runs"), -42);
    EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, ExtremeNumbersSurviveExactly) {
    // 16777216 is 2^24, past which a float can no longer hold every whole number. denorm_min is
    // the smallest value above zero and would turn into 0 if subnormals were flushed on the way.
    const std::vector<float> floats = {0.1f,
                                       1.5f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       16777216.0f,
                                       123456.789f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min()};
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    {
        PreferenceStore store(dir_);
        store.Load();
        for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        ASSERT_TRUE(store.Save());
    }
    const json file = ReadFileJson();
    PreferenceStore reloaded(dir_);
    reloaded.Load();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const std::string key = "f" + std::to_string(i);
        SCOPED_TRACE(key);
        // Whole values such as 16777216 have to be written with a decimal point or an exponent, or
        // the parser would take them for integers. The default 99 is in neither list, so a lost
        // key shows as a mismatch.
        EXPECT_TRUE(file[key]["float"].is_number_float());
        // Bitwise, so that -0.0 and the smallest subnormal count too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, 99.0f)), std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        const std::string key = "i" + std::to_string(i);
        SCOPED_TRACE(key);
        EXPECT_TRUE(file[key]["int"].is_number_integer());
        EXPECT_EQ(reloaded.GetInt(key, 99), ints[i]);
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, SpanishTextRoundTripsAsPlainUtf8) {
    const std::string greeting = "¿Dónde está el niño? ¡Señal añadida!";
    {
        PreferenceStore store(dir_);
        store.Load();
        store.SetString("idioma", "español");
        store.SetString("saludo", greeting);
        store.SetString("año", "año");
        ASSERT_TRUE(store.Save());
    }
    // Written as UTF-8, not \u escapes, so the file stays readable.
    EXPECT_NE(ReadBytes(PrefsFile()).find("\"saludo\": {\n    \"string\": \"" + greeting + "\""), std::string::npos);

    PreferenceStore reloaded(dir_);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetString("idioma"), "español");
    EXPECT_EQ(reloaded.GetString("saludo"), greeting);
    EXPECT_EQ(reloaded.GetString("año"), "año");
}

TEST_F(PreferenceStoreTest, ChangesLiveInMemoryUntilSave) {
    PreferenceStore store(dir_);
    store.Load();
    store.SetInt("level", 1);
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_FALSE(fs::exists(PrefsFile()));

    ASSERT_TRUE(store.Save());
    store.SetInt("level", 2);
    store.SetString("extra", "x");
    EXPECT_EQ(store.GetInt("level"), 2);

    // A second store sees what is on disk, which is still the state of the last Save: level 1 and
    // no extra.
    PreferenceStore onDisk(dir_);
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("level"), 1);
    EXPECT_FALSE(onDisk.HasKey("extra"));
}

TEST_F(PreferenceStoreTest, LoadDropsUnsavedChanges) {
    PreferenceStore store(dir_);
    store.Load();
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("kept", 2);
    store.SetInt("unsaved", 3);
    store.Load();
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    // Neither folder exists, as on a first start. That has to give an empty object and the
    // callers' defaults, with nothing in the error log.
    PreferenceStore store(dir_ / "not" / "yet");
    store.Load();
    EXPECT_EQ(store.Raw(), json::object());
    EXPECT_EQ(store.GetString("name", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("runs", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store(dir_);
    store.Load();
    store.SetString("s", "text");
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    EXPECT_TRUE(store.HasKey("s"));
    EXPECT_TRUE(store.HasKey("i"));
    EXPECT_TRUE(store.HasKey("f"));
    // Keys are compared with case, and the empty string is an ordinary key that happens not to be
    // set.
    EXPECT_FALSE(store.HasKey("S"));
    EXPECT_FALSE(store.HasKey(""));

    store.DeleteKey("i");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("i"));
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("s"), "text");
    ASSERT_TRUE(store.Save());
    // json builds an object from a list of pairs whose first item is a string, hence the doubled
    // braces: the inner object holds one pair, type and value.
    EXPECT_EQ(ReadFileJson(), (json{{"s", {{"string", "text"}}}, {"f", {{"float", 2.5}}}}));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(store.HasKey("f"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFileJson(), json::object());
}

// One row for each value type. All three use the same key and a 7 that could be converted from one
// type to another, so a getter that converts instead of giving the default is caught.
struct Accessor {
    const char* name;
    std::function<void(PreferenceStore&)> set;
    // True if the value set above reads back through this accessor.
    std::function<bool(const PreferenceStore&)> readsBack;
    // True if this accessor answers with the given default.
    std::function<bool(const PreferenceStore&)> answersDefault;
};

// Built once and returned by reference, so a row keeps its address;
// ReadingAnotherTypeGivesTheDefault compares addresses to tell the matching row from the others.
const std::vector<Accessor>& Accessors() {
    static const std::vector<Accessor> accessors = {
        {"string", [](PreferenceStore& s) { s.SetString("k", "7"); },
         [](const PreferenceStore& s) { return s.GetString("k", "default") == "7"; },
         [](const PreferenceStore& s) { return s.GetString("k", "default") == "default"; }},
        {"int", [](PreferenceStore& s) { s.SetInt("k", 7); },
         [](const PreferenceStore& s) { return s.GetInt("k", -1) == 7; },
         [](const PreferenceStore& s) { return s.GetInt("k", -1) == -1; }},
        {"float", [](PreferenceStore& s) { s.SetFloat("k", 7.0f); },
         [](const PreferenceStore& s) { return s.GetFloat("k", -1.0f) == 7.0f; },
         [](const PreferenceStore& s) { return s.GetFloat("k", -1.0f) == -1.0f; }},
    };
    return accessors;
}

// Runs all nine pairs. The three where the types agree give back the 7; the other six have to give
// the default, without conversion.
TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    for (const Accessor& stored : Accessors()) {
        PreferenceStore store(dir_);
        store.Load();
        stored.set(store);
        for (const Accessor& read : Accessors()) {
            SCOPED_TRACE(std::string("stored ") + stored.name + ", read as " + read.name);
            if (&read == &stored) {
                EXPECT_TRUE(read.readsBack(store));
            } else {
                EXPECT_TRUE(read.answersDefault(store));
            }
        }
    }
}

// The nine pairs share one folder, so each round after the first starts with the entry the round
// before saved. The entry must end up with a single type: an "int" left beside a "string" would
// make it an entry of two types, which a load drops.
TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesValueAndType) {
    for (const Accessor& first : Accessors()) {
        for (const Accessor& second : Accessors()) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            PreferenceStore store(dir_);
            store.Load();
            first.set(store);
            second.set(store);
            ASSERT_TRUE(store.Save());

            PreferenceStore reloaded(dir_);
            reloaded.Load();
            EXPECT_TRUE(second.readsBack(reloaded));
            const json file = ReadFileJson();
            ASSERT_EQ(file.size(), 1u);
            ASSERT_EQ(file["k"].size(), 1u) << file.dump();
            EXPECT_TRUE(file["k"].contains(second.name)) << file.dump();
        }
    }
}

TEST_F(PreferenceStoreTest, ValuesJsonCannotHoldAreRefusedAndTheOldValueKept) {
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it. The json library by default
    // throws when it dumps such text, and it writes NaN and infinity as null, so these values have
    // to be turned away when they are set.
    const std::string badUtf8 = "caf\xC3";
    PreferenceStore store(dir_);
    store.Load();
    store.SetString("s", "before");
    store.SetFloat("f", 1.0f);

    store.SetString("s", badUtf8);
    store.SetString(badUtf8, "value");
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    store.SetFloat("f", -std::numeric_limits<float>::infinity());

    // Two strings, one of them with the bad text as its key, and three floats: one error for each
    // refused call.
    EXPECT_EQ(errors_.size(), 5u);
    EXPECT_EQ(store.GetString("s"), "before");
    EXPECT_FALSE(store.HasKey(badUtf8));
    EXPECT_EQ(store.GetFloat("f"), 1.0f);
    // The refusals must not have left anything behind that breaks Save.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFileJson(), (json{{"s", {{"string", "before"}}}, {"f", {{"float", 1.0}}}}));
}

TEST_F(PreferenceStoreTest, HandEditedFormsThatAreStillValidLoad) {
    // Starts with a UTF-8 byte order mark and holds numbers at the limits. 3.4028235e38 read as a
    // double is slightly above the largest float, about 3.40282347e38, and has to round to it
    // instead of being refused as out of range.
    WriteBytes(PrefsFile(),
               "\xEF\xBB\xBF{ \"max\": {\"int\": 2147483647}, \"min\": {\"int\": -2147483648},\n"
               "  \"whole\": {\"float\": 2}, \"edge\": {\"float\": 3.4028235e38},\n"
               "  \"\": {\"string\": \"\"} }");
    PreferenceStore store(dir_);
    store.Load();
    // gtest evaluates the streamed part when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    EXPECT_EQ(store.GetFloat("edge"), std::numeric_limits<float>::max());
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreTest, SaveWithoutChangesLeavesTheFileAlone) {
    // Compact text that Save itself would not produce, since it indents; a rewrite would change
    // the bytes even where the values stay equal.
    const std::string handWritten = "{\"volume\":{\"float\":0.5}}";
    WriteBytes(PrefsFile(), handWritten);
    PreferenceStore store(dir_);
    store.Load();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(PrefsFile()), handWritten);

    store.SetFloat("volume", 0.5f);  // same value: still nothing to write
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(PrefsFile()), handWritten);

    store.SetFloat("volume", 0.25f);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFileJson(), (json{{"volume", {{"float", 0.25}}}}));
}

TEST_F(PreferenceStoreTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
    const fs::path folder = dir_ / "data" / "gloamwick";
    PreferenceStore store(folder);
    store.Load();
    for (int i = 0; i < 3; ++i) {
        store.SetInt("saves", i);
        ASSERT_TRUE(store.Save());
        // From the second save on, the one before stays beside it.
        EXPECT_EQ(Listing(folder), (i == 0 ? std::vector<std::string>{"prefs.json"}
                                           : std::vector<std::string>{"prefs.json", "prefs.json.last-good"}));
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, SaveBeforeLoadRefusesToReplaceTheFileUnread) {
    const std::string existing = "{\"name\":{\"string\":\"mine\"}}";
    WriteBytes(PrefsFile(), existing);
    PreferenceStore store(dir_);
    // Values may be set before Load, but a Save would then drop the "name" it has not read. It
    // gives false with one error, and the bytes stay.
    store.SetInt("other", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ReadBytes(PrefsFile()), existing);
}

TEST_F(PreferenceStoreTest, SaveFailureIsLoggedNotThrown) {
    // A file where the data folder should be: the folder cannot be created.
    WriteBytes(dir_ / "blocker", "not a folder");
    // Load takes a path that runs through a plain file as a store that is not there, so no error
    // is logged until Save needs the folder.
    PreferenceStore store(dir_ / "blocker" / "data");
    store.Load();
    EXPECT_TRUE(errors_.empty());
    store.SetInt("runs", 1);
    // Starts as true so that a throw, which skips the assignment, also shows in the check of the
    // result.
    bool saved = true;
    EXPECT_NO_THROW(saved = store.Save());
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("prefs.json"), std::string::npos) << errors_[0];
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "not a folder");
    EXPECT_EQ(store.GetInt("runs"), 1);  // still in memory for a later try
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* why = "it is not valid JSON";  // found in the error line
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface and not TestWithParam, since PreferenceStoreTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class PreferenceStoreDamagedFile : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PreferenceStoreDamagedFile, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    const std::string bytes = GetParam().bytes;
    WriteBytes(PrefsFile(), bytes);

    PreferenceStore store(dir_);
    store.Load();
    // Some rows hold an entry that looks usable, such as "a" after a comment line or inside a
    // top-level array. Those are not picked out: the store starts empty.
    EXPECT_EQ(store.Raw(), json::object());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("good"));

    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Listing(dir_), copies);  // prefs.json itself is gone
    const fs::path copy = dir_ / copies[0];
    EXPECT_EQ(ReadBytes(copy), bytes);

    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(PrefsFile().string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(copy.string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(GetParam().why), std::string::npos) << errors_[0];

    // Carrying on must not cost the damaged copy.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(copy), bytes);
    PreferenceStore reloaded(dir_);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("fresh"), 1);
    EXPECT_EQ(DamagedCopies(dir_), copies);
}

// {"k0": entry, "k1": entry, ...}
std::string ManyEntries(std::size_t count, const std::string& entry) {
    // A comma goes before each entry but the first. For count 2 and entry {} this gives
    // {"k0":{},"k1":{}}.
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + entry;
    return text + "}";
}

// The text with a null in it is passed with its length, because the const char* constructor would
// stop at that byte. The size rows go just past their limit: one key more than kMaxKeys, 17
// oversized numbers against 16, and a string of kMaxFileBytes characters that the braces and
// quotes around it push over 4 MiB. The 100 brackets are well past the depth of 64.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreDamagedFile,
    ::testing::Values(
        DamagedCase{"CutInsideItsOnlyEntry", "{\"a\": {\"float\": 0.5"}, DamagedCase{"Empty", ""},
        DamagedCase{"Garbage", std::string("\x00\xFF\x13 prefs", 9)},
        DamagedCase{"Comment", "// settings\n{\"a\": {\"int\": 1}}"},
        DamagedCase{"InvalidUtf8", "{\"a\": {\"string\": \"caf\xC3\"}}"},
        DamagedCase{"ArrayAtTop", "[{\"a\": {\"int\": 1}}]", "top level is not an object"},
        DamagedCase{"StringAtTop", "\"a\"", "top level is not an object"},
        DamagedCase{"OverflowingNumberAtTop", "1e400", "top level is not an object"},
        DamagedCase{"NestedTooDeeply", "{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}",
                    "nested more than 64 deep"},
        DamagedCase{"TooManyKeys", ManyEntries(PreferenceStore::kMaxKeys + 1, "{\"int\":1}"), "more than 100000 keys"},
        // Each such number costs one more reading of the text.
        DamagedCase{"TooManyNumbersTooLarge", ManyEntries(17, "{\"float\":1e400}"),
                    "more than 16 numbers too large to read"},
        DamagedCase{"TooLarge", "{\"a\": {\"string\": \"" + std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}}",
                    "larger than 4 MiB"}),
    [](const ::testing::TestParamInfo<DamagedCase>& tested) { return std::string(tested.param.name); });

// A file that parses keeps every entry the store understands.
struct MixedCase {
    const char* name;
    std::string bytes;
    json kept;
    std::vector<std::string> dropped;
};

void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

// Warnings are collected from construction to destruction. warnings_ is declared before the token
// so that it exists when the callback is registered, and it is still there when the destructor's
// body unsubscribes.
class PreferenceStoreWarningsTest : public PreferenceStoreTest {
protected:
    std::vector<std::string> warnings_;
    int warningToken_ = Debug::Subscribe([this](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Warning) warnings_.push_back(message);
    });
    ~PreferenceStoreWarningsTest() override { Debug::Unsubscribe(warningToken_); }
};

class PreferenceStoreMixedFile : public PreferenceStoreWarningsTest, public ::testing::WithParamInterface<MixedCase> {};

TEST_P(PreferenceStoreMixedFile, KeepsTheGoodEntriesAndACopyOfTheFileAsItWas) {
    const MixedCase& c = GetParam();
    WriteBytes(PrefsFile(), c.bytes);

    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(store.Raw(), c.kept);
    // The report says recovered, yet no error is logged: entries dropped one by one cost a warning
    // each, and the rest of the store is in use.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(store.loadReport().recovered);
    EXPECT_FALSE(store.loadReport().savesBlocked);

    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / copies[0]), c.bytes);
    // The copy this load kept already holds what was read.
    EXPECT_TRUE(store.KeepDamagedCopy("a record is damaged"));
    EXPECT_EQ(DamagedCopies(dir_), copies);
    ASSERT_EQ(warnings_.size(), c.dropped.size());
    for (std::size_t i = 0; i < c.dropped.size(); ++i) {
        EXPECT_NE(warnings_[i].find("\"" + c.dropped[i] + "\""), std::string::npos) << warnings_[i];
        EXPECT_NE(warnings_[i].find((dir_ / copies[0]).string()), std::string::npos) << warnings_[i];
    }
    // Rewritten without the dropped entries at once, so the next start has
    // nothing to warn about and copies nothing again.
    EXPECT_EQ(ReadFileJson(), c.kept);
    warnings_.clear();
    PreferenceStore next(dir_);
    next.Load();
    EXPECT_EQ(next.Raw(), c.kept);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(DamagedCopies(dir_), copies);
}

// The two entries the rows share, here as values and below as text. Change them together, as the
// tests write the text and expect the values.
const json kGood = {{"SaveData", {{"string", "{\"SavedLevelNormal\":3}"}}}, {"volume", {{"float", 0.5}}}};
const std::string kGoodText = R"("SaveData": {"string": "{\"SavedLevelNormal\":3}"}, "volume": {"float": 0.5})";

// Appends one bad entry to the good text, with badValue pasted in as raw JSON. Mixed("BareValue",
// "a", "5") gives the two good entries followed by "a": 5 and expects kGood plus one warning about
// "a".
MixedCase Mixed(const char* name, const std::string& badKey, const std::string& badValue) {
    return {name, "{" + kGoodText + ", \"" + badKey + "\": " + badValue + "}", kGood, {badKey}};
}

// Values of the wrong form sit beside numbers out of range. 1e400 and -2e308 overflow a double,
// whose limit is about 1.8e308; 1e39 fits a double but not a float; 2147483648 and -2147483649 are
// one past the ends of a 32-bit int. A key given twice loses both values, as neither is preferred,
// and yields one warning.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreMixedFile,
    ::testing::Values(
        Mixed("OverflowingFloat", "v", "{\"float\": 1e400}"), Mixed("OverflowingBareNumber", "v", "-1e400"),
        Mixed("OverflowingInteger", "v", "{\"int\": 1" + std::string(400, '0') + "}"),
        Mixed("FractionalLegacyLevel", "SavedLevel", "{\"int\": 3.7}"), Mixed("UntypedSettings", "Settings", "\"x\""),
        Mixed("BareValue", "a", "5"), Mixed("UnknownType", "a", "{\"bool\": true}"), Mixed("EmptyEntry", "a", "{}"),
        Mixed("TwoTypes", "a", "{\"int\": 1, \"float\": 1.0}"), Mixed("IntHoldingText", "a", "{\"int\": \"7\"}"),
        Mixed("FloatHoldingText", "a", "{\"float\": \"0.5\"}"), Mixed("StringHoldingNumber", "a", "{\"string\": 5}"),
        Mixed("IntAboveRange", "a", "{\"int\": 2147483648}"), Mixed("IntBelowRange", "a", "{\"int\": -2147483649}"),
        Mixed("IntFarAboveRange", "a", "{\"int\": 99999999999999999999999}"),
        Mixed("FloatAboveRange", "a", "{\"float\": 1e39}"), Mixed("NullValue", "a", "{\"int\": null}"),
        Mixed("DeepButWithinLimits", "a", std::string(20, '[') + std::string(20, ']')),
        Mixed("RepeatedKeyInsideEntry", "a", "{\"int\": 1, \"int\": 2}"),
        MixedCase{"RepeatedKey", "{" + kGoodText + ", \"a\": {\"int\": 1}, \"a\": {\"int\": 2}}", kGood, {"a"}},
        MixedCase{"SeveralBad",
                  "{\"a\": {\"float\": 1e400}, " + kGoodText + ", \"b\": {\"int\": 1.5}, \"c\": {\"float\": -2e308}}",
                  kGood,
                  {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<MixedCase>& tested) { return std::string(tested.param.name); });

// A player's progress as the game stores it: level 3, two secrets found, two
// achievements unlocked.
const json kProgressStore = {
    {"Achievements", {{"string", R"([{"id":"AUCH!","status":3},{"id":"Claustrophobia","status":3}])"}}},
    {"SaveData",
     {{"string",
       R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})"}}},
    {"Settings", {{"string", R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":1,"sound3D":true})"}}}};

// Two spaces, the key, then the entry on one line, without a comma. The key has to be one of the
// three in kProgressStore: operator[] on a const json cannot add an absent key and must not be
// given one.
std::string EntryText(const char* key) { return "  \"" + std::string(key) + "\": " + kProgressStore[key].dump(); }

// The progress store as the game writes it, with `extra` (whole lines)
// between its first and second entries.
std::string ProgressText(const std::string& extra = {}) {
    // Callers end each extra line with a comma and a newline, since SaveData follows directly. The
    // text ends in newline, brace, newline, which is what Cut counts back from: 2 bytes take the
    // brace, 3 also the line end after Settings.
    return "{\n" + EntryText("Achievements") + ",\n" + extra + EntryText("SaveData") + ",\n" + EntryText("Settings") +
           "\n}\n";
}

// A store that does not read as JSON as a whole: what must survive, what is
// dropped, and how many lines of damage no key names.
struct SalvageCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> dropped;
    std::size_t unnamed = 0;
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreSalvage : public PreferenceStoreWarningsTest, public ::testing::WithParamInterface<SalvageCase> {};

TEST_P(PreferenceStoreSalvage, KeepsEveryEntryThatReadsAndACopyOfTheFileAsItWas) {
    const SalvageCase& c = GetParam();
    WriteBytes(PrefsFile(), c.bytes);

    PreferenceStore store(dir_);
    store.Load();
    // Whatever a row adds or cuts, the three progress entries have to come out whole, though the
    // text around them is not JSON. There is no last good copy here, so they can come from the
    // damaged text alone.
    EXPECT_EQ(store.Raw(), kProgressStore);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(store.loadReport().recovered);
    EXPECT_FALSE(store.loadReport().fromLastGoodCopy);
    EXPECT_FALSE(store.loadReport().savesBlocked);

    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / copies[0]), c.bytes);
    ASSERT_EQ(warnings_.size(), c.dropped.size() + c.unnamed) << ::testing::PrintToString(warnings_);
    for (std::size_t i = 0; i < c.dropped.size(); ++i) {
        EXPECT_NE(warnings_[i].find("dropped the entry \"" + c.dropped[i] + "\""), std::string::npos) << warnings_[i];
        EXPECT_NE(warnings_[i].find((dir_ / copies[0]).string()), std::string::npos) << warnings_[i];
    }
    // Strict dumping throws on text that is not valid UTF-8, so a raw byte copied from a damaged
    // key into the log would fail here; it has to be escaped, as in caf\xc3. A line break would
    // let one warning pass for two.
    for (const std::string& line : warnings_) {
        // Whatever the file held, the log gets one line of valid text.
        EXPECT_TRUE(json::accept(json(line).dump(-1, ' ', false, json::error_handler_t::strict)));
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    // Rewritten at once; the next start reads it whole.
    EXPECT_EQ(ReadFileJson(), kProgressStore);
    warnings_.clear();
    PreferenceStore next(dir_);
    next.Load();
    EXPECT_EQ(next.Raw(), kProgressStore);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_FALSE(next.loadReport().recovered);
    EXPECT_EQ(DamagedCopies(dir_), copies);
}

// Removes bytes from the end. The count must not exceed the length: the subtraction is unsigned
// and would wrap to a huge size.
std::string Cut(std::string text, std::size_t bytes) {
    text.resize(text.size() - bytes);
    return text;
}

std::string Repeated(std::size_t count, const std::function<std::string(std::size_t)>& line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line(i);
    return text;
}

// Sorted as text, which puts Big10 before Big2, because the warnings are expected in key order and
// not in file order.
std::vector<std::string> Names(const char* prefix, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    std::sort(names.begin(), names.end());
    return names;
}

// Cutting 2 bytes leaves the last entry whole and takes the closing brace, so nothing is dropped
// and one warning names no key; cutting 3 and adding the start of "volume" loses that entry. In
// AnEntry65Deep the top-level object is the first level and the 64 arrays bring it to 65, one over
// the limit. Seventeen oversized numbers sink a store that holds nothing else; here forty of them
// cost their own entries and no more.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreSalvage,
    ::testing::Values(
        SalvageCase{"LastTwoBytesCut", Cut(ProgressText(), 2), {}, 1},
        SalvageCase{"CutInsideTheLastEntry", Cut(ProgressText(), 3) + ",\n  \"volume\": {\"float\": 0.7", {"volume"}},
        SalvageCase{"CutAfterAComma", Cut(ProgressText(), 3) + ",\n  ", {}, 1},
        SalvageCase{"NaNInAnotherEntry", ProgressText("  \"Brightness\": {\"float\": NaN},\n"), {"Brightness"}},
        SalvageCase{"MinusInfinityAsAnEntry", ProgressText("  \"Brightness\": -Infinity,\n"), {"Brightness"}},
        SalvageCase{"InvalidUtf8InAValue", ProgressText("  \"Name\": {\"string\": \"caf\xC3\"},\n"), {"Name"}},
        SalvageCase{"InvalidUtf8InAKey", ProgressText("  \"caf\xC3\": {\"int\": 1},\n"), {"caf\\xc3"}},
        SalvageCase{"ControlCharacterInAKey", ProgressText("  \"a\x1b[2Jb\": {\"int\": 1},\n"), {"a\\x1b[2Jb"}},
        SalvageCase{"AnEntry65Deep",
                    ProgressText("  \"Deep\": " + std::string(64, '[') + std::string(64, ']') + ",\n"),
                    {"Deep"}},
        SalvageCase{"MoreOverflowingNumbersThanOnceCouldBeRead",
                    ProgressText(Repeated(
                        40, [](std::size_t i) { return "  \"Big" + std::to_string(i) + "\": {\"float\": 1e400},\n"; })),
                    Names("Big", 40)},
        SalvageCase{"StrayTextBetweenEntries", ProgressText("  oops,\n"), {}, 1},
        SalvageCase{"MissingValue", ProgressText("  \"Empty\": ,\n"), {"Empty"}},
        SalvageCase{"RepeatedKeyBesideDamage",
                    ProgressText("  \"a\": {\"int\": 1},\n  \"a\": {\"int\": 2},\n  \"b\": nul,\n"),
                    {"a", "b"}}),
    [](const ::testing::TestParamInfo<SalvageCase>& tested) { return std::string(tested.param.name); });

// Shared by parameterised tests and plain TEST_F tests. The plain ones have no parameter, so they
// must not call GetParam.
class PreferenceStoreLastGoodCopy : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {
protected:
    fs::path LastGood() const { return dir_ / "prefs.json.last-good"; }

    // The progress saved, then one more change saved over it: the progress
    // is the last good copy.
    void SaveProgressTwice() {
        // The first save writes three entries and makes no copy. The second adds volume, and the
        // state before it becomes the last good copy. The copy therefore has no volume, which lets
        // tests see which file the values came from.
        PreferenceStore store(dir_);
        store.Load();
        for (const auto& [key, entry] : kProgressStore.items())
            store.SetString(key, entry["string"].get<std::string>());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(fs::exists(LastGood())) << "nothing came before the first save";
        store.SetFloat("volume", 0.25f);
        ASSERT_TRUE(store.Save());
        ASSERT_EQ(json::parse(ReadBytes(LastGood())), kProgressStore);
    }
};

TEST_P(PreferenceStoreLastGoodCopy, IsLoadedWhenNothingInTheStoreCanBeRead) {
    SaveProgressTwice();
    const std::string lastGood = ReadBytes(LastGood());
    WriteBytes(PrefsFile(), GetParam().bytes);

    PreferenceStore store(dir_);
    store.Load();
    // volume was in the lost file alone, so it does not come back: the store equals the copy, not
    // the last state saved.
    EXPECT_EQ(store.Raw(), kProgressStore);
    EXPECT_TRUE(store.loadReport().fromLastGoodCopy);
    EXPECT_FALSE(store.loadReport().savesBlocked);
    ASSERT_EQ(errors_.size(), 1u) << ::testing::PrintToString(errors_);
    EXPECT_NE(errors_[0].find("loaded the last good copy " + LastGood().string()), std::string::npos) << errors_[0];

    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / copies[0]), GetParam().bytes);
    // prefs.json holds the progress again; the copy it came from is untouched.
    EXPECT_EQ(ReadFileJson(), kProgressStore);
    EXPECT_EQ(ReadBytes(LastGood()), lastGood);

    // What KeepDamagedCopy keeps from now on is what the values came from.
    EXPECT_TRUE(store.KeepDamagedCopy("a record is damaged"));
    // There are two damaged copies now: one with the bytes that could not be read, one with those
    // of the last good copy. Contents are sorted before comparing, because the names depend on the
    // clock.
    std::vector<std::string> contents;
    for (const std::string& name : DamagedCopies(dir_)) contents.push_back(ReadBytes(dir_ / name));
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {GetParam().bytes, lastGood};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

// These rows leave nothing usable. That includes text that parses, such as an int holding "3":
// with a good entry beside it this costs a warning, without one the store falls back to the copy.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreLastGoodCopy,
    ::testing::Values(DamagedCase{"NotJson", "{ this is not json"}, DamagedCase{"Empty", ""},
                      DamagedCase{"Garbage", std::string("\x00\xFF\x13 prefs", 9)},
                      DamagedCase{"CutInsideItsOnlyEntry", "{\"SaveData\": {\"string\": \"{\\\"Saved"},
                      DamagedCase{"OnlyEntriesOfTheWrongForm", "{\"SaveData\": {\"int\": \"3\"}}"},
                      DamagedCase{"OnlyNaN", "{\"a\": NaN, \"b\": {\"float\": -Infinity}}"},
                      DamagedCase{"TooLarge", "{\"a\": {\"string\": \"" +
                                                  std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}}"}),
    [](const ::testing::TestParamInfo<DamagedCase>& tested) { return std::string(tested.param.name); });

// A store loaded damaged or recovered never replaces the last good copy in
// its run, however often it saves; the next start, reading it whole, may.
TEST_F(PreferenceStoreLastGoodCopy, ADamagedStoreNeverBecomesTheLastGoodCopy) {
    SaveProgressTwice();
    const std::string lastGood = ReadBytes(LastGood());
    // Cut inside its last entry, which the copy still holds whole.
    WriteBytes(PrefsFile(), Cut(ProgressText(), 20));
    PreferenceStore store(dir_);
    store.Load();
    ASSERT_TRUE(store.loadReport().recovered);
    EXPECT_EQ(store.loadReport().takenFromCopy, std::vector<std::string>{"Settings"});
    EXPECT_EQ(store.Raw(), kProgressStore);
    // After an undamaged load, a second save would push the state of the first into the copy. Here
    // the copy keeps its bytes over three saves.
    for (const int runs : {1, 2, 3}) {
        store.SetInt("runs", runs);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(LastGood()), lastGood) << "save " << runs;
    }
    // This start reads a whole file with runs 3, so its first save moves that state into the copy
    // and writes runs 4.
    PreferenceStore next(dir_);
    next.Load();
    EXPECT_FALSE(next.loadReport().recovered);
    next.SetInt("runs", 4);
    ASSERT_TRUE(next.Save());
    EXPECT_EQ(json::parse(ReadBytes(LastGood()))["runs"], (json{{"int", 3}}));
}

// What the damage took is taken from the copy; what the damaged store still
// holds is newer than the copy and is kept.
TEST_F(PreferenceStoreLastGoodCopy, EntriesTheDamageTookAreTakenFromTheCopyAndNewerOnesKept) {
    SaveProgressTwice();
    // Shorter than the copy's list, so a load that preferred the copy would be noticed. SaveData
    // is cut before its value and Settings is not in the file at all, so those two have to come
    // from the copy.
    const json newer = json{{"string", R"([{"id":"AUCH!","status":3}])"}};
    WriteBytes(PrefsFile(), "{\n  \"Achievements\": " + newer.dump() + ",\n  \"SaveData\": {\"strin");
    PreferenceStore store(dir_);
    store.Load();
    json expected = kProgressStore;
    expected["Achievements"] = newer;
    EXPECT_EQ(store.Raw(), expected);
    EXPECT_EQ(store.loadReport().takenFromCopy, (std::vector<std::string>{"SaveData", "Settings"}));
    EXPECT_EQ(store.LastGoodString("SaveData"), kProgressStore["SaveData"]["string"]);
    EXPECT_EQ(store.LastGoodString("volume"), "") << "saved after the copy";
    EXPECT_EQ(ReadFileJson(), expected) << "written back at once";
}

// A store that is gone (removed, or a start killed while it recovered) beside
// a copy that reads is recovered from the copy; the copy stays as it was.
TEST_F(PreferenceStoreLastGoodCopy, AMissingStoreIsRecoveredFromTheCopy) {
    SaveProgressTwice();
    const std::string lastGood = ReadBytes(LastGood());
    fs::remove(PrefsFile());
    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(store.Raw(), kProgressStore);
    // missing is set because the copy shows that there was a store; with neither file present it
    // stays false, as DeleteAllForgetsTheCopyToo checks at its end.
    EXPECT_TRUE(store.loadReport().missing);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("is missing; loaded the last good copy"), std::string::npos) << errors_[0];
    EXPECT_EQ(ReadFileJson(), kProgressStore);
    store.SetInt("runs", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(LastGood()), lastGood);
}

// A wipe asked for is no damage: the copy goes with everything else.
TEST_F(PreferenceStoreLastGoodCopy, DeleteAllForgetsTheCopyToo) {
    SaveProgressTwice();
    PreferenceStore store(dir_);
    store.Load();
    store.DeleteAll();
    // In memory the copy is forgotten at once, on disk by the next Save. If the file stayed, the
    // last load here would find a copy beside a missing store and bring the wiped values back.
    EXPECT_EQ(store.LastGoodString("SaveData"), "");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(LastGood()));
    fs::remove(PrefsFile());
    PreferenceStore next(dir_);
    next.Load();
    EXPECT_EQ(next.Raw(), json::object());
    EXPECT_FALSE(next.loadReport().missing);
}

// A damaged store behind a link is recovered through it: the link stays a
// link, whether the copy gives the entries back or nothing can.
TEST_F(PreferenceStoreLastGoodCopy, ARecoveredLinkedStoreStaysALink) {
    for (const bool withCopy : {true, false}) {
        SCOPED_TRACE(withCopy ? "beside a good copy" : "with no copy");
        const fs::path synced = dir_ / "synced";
        fs::remove_all(synced);
        // Takes away the link of the round before, not its target, and does nothing in the first
        // round, when there is none.
        fs::remove(PrefsFile());
        fs::create_directories(synced);
        // The copy is named after the link's target and lies beside it, not beside the link in
        // dir_.
        if (withCopy) WriteBytes(synced / "store.json.last-good", kProgressStore.dump());
        WriteBytes(synced / "store.json", "\x01 not json");
        fs::create_symlink(synced / "store.json", PrefsFile());

        PreferenceStore store(dir_);
        store.Load();
        EXPECT_EQ(store.Raw(), withCopy ? kProgressStore : json::object());
        store.SetInt("runs", 1);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(fs::is_symlink(PrefsFile()));
        EXPECT_EQ(fs::read_symlink(PrefsFile()), synced / "store.json");
        EXPECT_EQ(json::parse(ReadBytes(synced / "store.json"))["runs"], (json{{"int", 1}}));
        ASSERT_FALSE(store.loadReport().damagedCopy.empty());
        EXPECT_EQ(ReadBytes(store.loadReport().damagedCopy), "\x01 not json");
    }
}

// The first save that does not reach disk is kept with what it left
// unsaved; later failures do not replace it, and a success clears nothing.
TEST_F(PreferenceStoreTest, TheFirstFailedSaveIsKeptWithWhatItLeftUnsaved) {
    for (const auto call : {FailingFileAccess::Call::Write, FailingFileAccess::Call::Fsync}) {
        fs::remove(PrefsFile());
        PreferenceStore store(dir_);
        store.Load();
        store.SetString("SaveData", "{}");
        ASSERT_TRUE(store.Save());
        // Fails the chosen call twice with ENOSPC, then lets it through: two saves fail and the
        // third succeeds, so a failed save does not retry by itself.
        FailingFileAccess full(call, ENOSPC, 2);
        store.SetFileAccess(&full);
        store.SetString("Achievements", "[]");
        EXPECT_FALSE(store.Save());
        store.SetInt("runs", 1);
        EXPECT_FALSE(store.Save());
        ASSERT_TRUE(store.firstSaveFailure());
        EXPECT_EQ(store.firstSaveFailure()->unsaved, std::vector<std::string>{"Achievements"});
        EXPECT_NE(store.firstSaveFailure()->why.find("No space left on device"), std::string::npos);
        EXPECT_TRUE(store.Save()) << "the disk has room again";
        EXPECT_EQ(store.firstSaveFailure()->unsaved, std::vector<std::string>{"Achievements"});
        EXPECT_EQ(ReadFileJson()["runs"], (json{{"int", 1}}));
        // full is declared after store and so is destroyed before it; the store must not be left
        // with a pointer to it.
        store.SetFileAccess(nullptr);
    }
}

TEST_F(PreferenceStoreLastGoodCopy, ADamagedLastGoodCopyIsNotUsed) {
    // Neither file can be used. The errors come in order: first the copy is turned down, then the
    // start with empty preferences is reported. The copy stays where it is, with its bytes.
    WriteBytes(LastGood(), "{\"SaveData\": ");
    WriteBytes(PrefsFile(), "not json");
    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(store.Raw(), json::object());
    EXPECT_FALSE(store.loadReport().fromLastGoodCopy);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find(LastGood().string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("started with empty preferences"), std::string::npos) << errors_[1];
    EXPECT_EQ(ReadBytes(LastGood()), "{\"SaveData\": ");
}

// The store may be a link into another folder (a synced one, say): saves
// reach the link's target, atomically beside it, and the link stays a link.
TEST_F(PreferenceStoreTest, SavesThroughASymbolicLinkWriteItsTarget) {
    for (const bool relative : {true, false}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        const fs::path synced = dir_ / "synced";
        fs::remove_all(synced);
        fs::remove(PrefsFile());
        fs::create_directories(synced);
        WriteBytes(synced / "store.json", kProgressStore.dump());
        // The relative form is resolved against the link's own folder, not the working directory,
        // and the link has to keep its text as written.
        const fs::path link = relative ? fs::path("synced/store.json") : synced / "store.json";
        fs::create_symlink(link, PrefsFile());

        PreferenceStore store(dir_);
        store.Load();
        EXPECT_EQ(store.Raw(), kProgressStore);
        for (const int runs : {1, 2}) {
            store.SetInt("runs", runs);
            ASSERT_TRUE(store.Save());
            ASSERT_TRUE(fs::is_symlink(PrefsFile()));
            EXPECT_EQ(fs::read_symlink(PrefsFile()), link);
            EXPECT_EQ(json::parse(ReadBytes(synced / "store.json"))["runs"], (json{{"int", runs}}));
        }
        // A rename onto prefs.json itself would have turned the link into a file. Nothing else may
        // appear beside the link, as the last good copy goes next to the target. After saves with
        // runs 1 and 2 that copy holds runs 1.
        EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"prefs.json", "synced"}));
        EXPECT_EQ(Listing(synced), (std::vector<std::string>{"store.json", "store.json.last-good"}));
        EXPECT_EQ(json::parse(ReadBytes(synced / "store.json.last-good"))["runs"], (json{{"int", 1}}));
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PreferenceStoreTest, DamagedCopiesNeverReplaceEarlierOnes) {
    // Copies already named for the next few seconds, so the new copy has to
    // pick another name.
    std::vector<fs::path> decoys;
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < 3; ++s) {
        decoys.push_back(dir_ / ("prefs.json.damaged-" + UtcStamp(now + s)));
        WriteBytes(decoys.back(), "decoy " + std::to_string(s));
    }
    WriteBytes(PrefsFile(), "first damage");
    PreferenceStore store(dir_);
    store.Load();
    WriteBytes(PrefsFile(), "second damage");
    store.Load();

    for (std::size_t s = 0; s < decoys.size(); ++s) EXPECT_EQ(ReadBytes(decoys[s]), "decoy " + std::to_string(s));
    std::vector<std::string> contents;
    for (const std::string& name : DamagedCopies(dir_)) contents.push_back(ReadBytes(dir_ / name));
    std::sort(contents.begin(), contents.end());
    // Three decoys and two new copies make five files, none overwritten; the second damage also
    // had to avoid the name given to the first.
    EXPECT_EQ(contents, (std::vector<std::string>{"decoy 0", "decoy 1", "decoy 2", "first damage", "second damage"}));
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_EQ(errors_.size(), 2u);
}

// Only regular files are read: anything else in the store's place is moved
// aside untouched (the copy is the same kind of thing) and the store starts
// afresh, without waiting or reading without end.
struct NotAFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> isTheOriginal;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreNotAFile : public PreferenceStoreTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(PreferenceStoreNotAFile, IsMovedAsideWithoutBeingRead) {
    GetParam().make(PrefsFile());
    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(store.Raw(), json::object());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("not a regular file"), std::string::npos) << errors_[0];

    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(errors_[0].find((dir_ / copies[0]).string()), std::string::npos) << errors_[0];
    EXPECT_TRUE(GetParam().isTheOriginal(dir_ / copies[0]));

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFileJson(), (json{{"fresh", {{"int", 1}}}}));
}

// Opening a fifo for reading normally waits for a writer, and /dev/zero has no end, so a load that
// treated them as files would hang. symlink_status and read_symlink look at the moved entry
// itself, not at what it points to.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreNotAFile,
    ::testing::Values(NotAFileCase{"Directory",
                                   [](const fs::path& p) {
                                       fs::create_directory(p);
                                       WriteBytes(p / "inside", "kept");
                                   },
                                   [](const fs::path& p) { return ReadBytes(p / "inside") == "kept"; }},
                      NotAFileCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                   [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
                      NotAFileCase{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                                   [](const fs::path& p) { return fs::read_symlink(p) == "/dev/zero"; }}),
    [](const ::testing::TestParamInfo<NotAFileCase>& tested) { return std::string(tested.param.name); });

struct ReadFailureCase {
    const char* name;
    FailingFileAccess::Call call;
    int error;
};

void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreReadFailure : public PreferenceStoreTest, public ::testing::WithParamInterface<ReadFailureCase> {};

// A valid store with level 3, which the tests can tell from the level 1 that is later set as a
// default.
const std::string kProgress = "{\"SaveData\": {\"string\": \"{\\\"SavedLevelNormal\\\":3}\"}}";

TEST_P(PreferenceStoreReadFailure, LeavesTheFileInPlaceAndRefusesToSaveOverIt) {
    WriteBytes(PrefsFile(), kProgress);
    // The 1000 failures are far more than one load and one save should use up, so the call keeps
    // failing while the store exists. access is declared outside the inner scope and outlives the
    // store that points to it.
    FailingFileAccess access(GetParam().call, GetParam().error, 1000);
    {
        PreferenceStore store(dir_);
        store.SetFileAccess(&access);
        store.Load();
        EXPECT_GT(access.calls, 0);
        // A file that cannot be read is neither gone nor known to be damaged. So it is not moved
        // and no copy is made; the store holds nothing and blocks saves, or the default set below
        // would replace level 3.
        EXPECT_EQ(store.Raw(), json::object());
        EXPECT_TRUE(store.loadReport().savesBlocked);
        EXPECT_FALSE(store.loadReport().recovered);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(std::error_code(GetParam().error, std::system_category()).message()),
                  std::string::npos)
            << errors_[0];

        // What the game does next at start: store defaults and save.
        store.SetString("SaveData", "{\"SavedLevelNormal\":1}");
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(errors_.size(), 2u);
    }
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(ReadBytes(PrefsFile()), kProgress);

    PreferenceStore nextStart(dir_);
    nextStart.Load();
    EXPECT_EQ(nextStart.GetString("SaveData"), "{\"SavedLevelNormal\":3}");
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreReadFailure,
    ::testing::Values(ReadFailureCase{"OpenTooManyFiles", FailingFileAccess::Call::Open, EMFILE},
                      ReadFailureCase{"OpenTooManyFilesInSystem", FailingFileAccess::Call::Open, ENFILE},
                      ReadFailureCase{"OpenIoError", FailingFileAccess::Call::Open, EIO},
                      ReadFailureCase{"OpenNoMemory", FailingFileAccess::Call::Open, ENOMEM},
                      ReadFailureCase{"OpenNoPermission", FailingFileAccess::Call::Open, EACCES},
                      ReadFailureCase{"StatIoError", FailingFileAccess::Call::Fstat, EIO},
                      ReadFailureCase{"ReadIoError", FailingFileAccess::Call::Read, EIO}),
    [](const ::testing::TestParamInfo<ReadFailureCase>& tested) { return std::string(tested.param.name); });

TEST_F(PreferenceStoreTest, InterruptedCallsAreRetried) {
    for (const FailingFileAccess::Call call : {FailingFileAccess::Call::Open, FailingFileAccess::Call::Read}) {
        WriteBytes(PrefsFile(), kProgress);
        // Three EINTR failures and then success make at least 4 calls, and none of it reaches the
        // error log.
        FailingFileAccess access(call, EINTR, 3);
        PreferenceStore store(dir_);
        store.SetFileAccess(&access);
        store.Load();
        EXPECT_EQ(store.GetString("SaveData"), "{\"SavedLevelNormal\":3}");
        EXPECT_GE(access.calls, 4);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PreferenceStoreTest, LoadRemovesTemporaryFilesLeftByInterruptedSaves) {
    // The two names that get removed have six characters after "tmp-". "short" has five, dir123 is
    // a folder and the other.json file has a different prefix, so those stay. Zz9999 holds a
    // complete store and is removed all the same.
    WriteBytes(PrefsFile(), kProgress);
    WriteBytes(dir_ / "prefs.json.tmp-a1B2c3", "{\"half\": ");
    WriteBytes(dir_ / "prefs.json.tmp-Zz9999", kProgress);
    // Not names Save makes: left alone.
    WriteBytes(dir_ / "prefs.json.tmp-short", "x");
    WriteBytes(dir_ / "other.json.tmp-a1B2c3", "x");
    fs::create_directory(dir_ / "prefs.json.tmp-dir123");

    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"other.json.tmp-a1B2c3", "prefs.json", "prefs.json.tmp-dir123",
                                                       "prefs.json.tmp-short"}));
    EXPECT_EQ(store.GetString("SaveData"), "{\"SavedLevelNormal\":3}");
    EXPECT_TRUE(errors_.empty());
}

// A folder whose path is so long that prefs.json and Save's temporary file fit
// under PATH_MAX but the damaged copy's name does not: the one way to make the
// move aside fail that also works when the tests run as root.
fs::path FolderWithPathLength(const fs::path& base, std::size_t length) {
    fs::path folder = base;
    // Each round adds a separator and up to 200 characters, below the usual limit of 255 for one
    // name. With 201 characters of room, 200 would leave space for a separator and no name, so 199
    // are added, then a separator and one character, which meets the length exactly. A base
    // already that long is returned as it is.
    while (folder.string().size() < length) {
        std::size_t room = length - folder.string().size() - 1;  // minus the separator
        std::size_t part = std::min<std::size_t>(room, 200);
        if (room - part == 1) --part;  // no room left for a one-char component
        folder /= std::string(part, 'd');
    }
    return folder;
}

TEST_F(PreferenceStoreTest, SaveRefusesWhileAnUnmovableDamagedFileIsInPlace) {
    // On Linux a path may have 4095 characters. prefs.json makes 4066 + 1 + 10 = 4077, and a
    // temporary name of 21 characters makes 4088, so both fit; a damaged copy's name has at least
    // 35 and would need 4102.
    const fs::path folder = FolderWithPathLength(dir_, 4066);
    ASSERT_EQ(folder.string().size(), 4066u);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    // Parses, but its one entry has the wrong form, so there is nothing to keep and the load tries
    // to move the file aside.
    const std::string damaged = "{\"a\": {\"int\": \"oops\"}}";
    WriteBytes(file, damaged);

    PreferenceStore store(folder);
    store.Load();
    EXPECT_EQ(store.Raw(), json::object());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file.string()), std::string::npos);

    store.SetInt("fresh", 1);
    // Saving would overwrite the one place where the damaged bytes exist, so it is refused and
    // logged.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(ReadBytes(file), damaged);
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"prefs.json"});
}

// A caller that found a stored value damaged keeps the file as it was read
// before overwriting the value; once per load, however often it asks.
TEST_F(PreferenceStoreTest, KeepDamagedCopyKeepsTheFileAsReadOncePerLoad) {
    // The store's own JSON is whole; the text inside the string is cut. Load does not look into
    // it, so it reports nothing and makes no copy, and the caller has to ask for one.
    const std::string cut = "{\"Achievements\": {\"string\": \"[{\\\"id\\\":\\\"AUCH!\\\",\\\"sta\"}}";
    WriteBytes(PrefsFile(), cut);
    PreferenceStore store(dir_);
    store.Load();
    EXPECT_EQ(store.loadReport().recovered, false);
    EXPECT_TRUE(DamagedCopies(dir_).empty());

    // The value is changed in memory before the copy is asked for, yet the copy has to show the
    // file as read. The second request, with another reason, gives true and adds no file.
    store.SetString("Achievements", "[]");
    ASSERT_TRUE(store.KeepDamagedCopy("the record \"Achievements\" is damaged"));
    ASSERT_TRUE(store.KeepDamagedCopy("the record \"SaveData\" is damaged"));
    ASSERT_TRUE(store.Save());
    const std::vector<std::string> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / copies[0]), cut);
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    // Nothing was read from a missing file: there is nothing to keep.
    PreferenceStore fresh(dir_ / "empty");
    fresh.Load();
    EXPECT_FALSE(fresh.KeepDamagedCopy("a record is damaged"));
    EXPECT_EQ(errors_.size(), 1u);
}

class PlayerPrefsTest : public PreferenceStoreTest {};

TEST_F(PlayerPrefsTest, UnboundFacadeAnswersDefaultsAndLogsOncePerCall) {
    PlayerPrefs::Bind(nullptr);
    // One lambda for each facade call, so that the loop can hold them all to the same rule:
    // getters give the default, calls that report success give false, and exactly one error is
    // logged.
    const std::vector<std::function<void()>> calls = {
        [] { EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), "dflt"); },
        [] { EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3); },
        [] { EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f); },
        [] { EXPECT_FALSE(PlayerPrefs::HasKey("k")); },
        [] { PlayerPrefs::SetString("k", "v"); },
        [] { PlayerPrefs::SetInt("k", 1); },
        [] { PlayerPrefs::SetFloat("k", 1.0f); },
        [] { PlayerPrefs::DeleteKey("k"); },
        [] { PlayerPrefs::DeleteAll(); },
        [] { EXPECT_FALSE(PlayerPrefs::Save()); },
        [] {
            const PreferenceStore::LoadReport report = PlayerPrefs::LoadReport();
            EXPECT_FALSE(report.recovered || report.fromLastGoodCopy || report.savesBlocked);
        },
        [] { EXPECT_FALSE(PlayerPrefs::KeepDamagedCopy("why")); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        errors_.clear();
        calls[i]();
        EXPECT_EQ(errors_, std::vector<std::string>{"PlayerPrefs: no preference store is bound"});
    }
    EXPECT_TRUE(Listing(dir_).empty());
}

TEST_F(PlayerPrefsTest, FacadeForwardsToTheBoundStore) {
    // An existing file, even an empty object, gives KeepDamagedCopy something that was read;
    // without it the request further down would be refused.
    WriteBytes(PrefsFile(), "{}");
    PreferenceStore store(dir_);
    store.Load();
    PlayerPrefs::Bind(&store);
    EXPECT_EQ(PlayerPrefs::Current(), &store);

    PlayerPrefs::SetString("name", "Señor");
    PlayerPrefs::SetInt("runs", 4);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_EQ(store.GetString("name"), "Señor");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Señor");
    EXPECT_EQ(PlayerPrefs::GetInt("runs"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("runs"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFileJson()["runs"], (json{{"int", 4}}));

    EXPECT_FALSE(PlayerPrefs::LoadReport().recovered);
    EXPECT_TRUE(PlayerPrefs::KeepDamagedCopy("why"));
    EXPECT_EQ(DamagedCopies(dir_).size(), 1u);

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.Raw(), json::object());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, DestroyedStoreUnbindsItself) {
    auto store = std::make_unique<PreferenceStore>(dir_);
    store->Load();
    PlayerPrefs::Bind(store.get());
    store.reset();
    // An assertion, not an expectation: if the store were still bound, the call below would go
    // through a dangling pointer.
    ASSERT_EQ(PlayerPrefs::Current(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);  // logs, does not touch freed memory
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
