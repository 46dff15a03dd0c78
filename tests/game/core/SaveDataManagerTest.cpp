/*
 * Checks how the player's progress is read, repaired, converted and written as JSON text under the
 * "SaveData" key. Most tests first fill the store or its file and then call Boot, which runs the
 * start-up scene in which the manager loads its record; seeding after Boot would come too late.
 * They compare three places: the record in memory, the text in PlayerPrefs and the file on disk.
 * Counts of log messages show whether a save really took place.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Scenes/Scenes.h"
#include "StoredFiles.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "support/FailingFileAccess.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::FailingFileAccess;
using engine::testing::TestEngine;

namespace {

// Compared as exact text, so the order of the fields and the absence of spaces matter as much as
// the values.
constexpr const char* kDefaults =
    R"({"SavedLevelNormal":1,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})";
// Expected not only for an empty store: the same warning is logged once when a single field falls
// back to its default.
constexpr const char* kNoData = "No se encontraron datos guardados. Se han establecido valores predeterminados.";
constexpr const char* kLegacy =
    "Se ha detectado un guardado con formato antiguo, este se ha convertido al nuevo formato.";

// Only the normal level varies and the rest are defaults, so Record(1) is the same text as
// kDefaults.
std::string Record(int normal) {
    return R"({"SavedLevelNormal":)" + std::to_string(normal) +
           R"(,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})";
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void Boot() {
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
    }
    // Looks the instance up on each call, so no pointer is held across a restart. It dereferences
    // the result, so Boot must have run first.
    SaveDataManager& manager() { return *SaveDataManager::Instance(); }
    TestEngine t;
};

TEST_F(SaveDataManagerTest, EmptyStoreStoresTheDefaultsOnce) {
    Boot();
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), kDefaults);
    EXPECT_EQ(t.log().Count(kNoData, LogType::Warning), 1);
    EXPECT_EQ(t.log().Count("Datos guardados", LogType::Log), 1);
    // A second store on the same directory reads what reached the disk, independently of the
    // values the engine holds in memory.
    PreferenceStore disk(t.dataDir());
    disk.Load();
    EXPECT_EQ(disk.GetString("SaveData"), kDefaults) << "the save flushes the store";
}

struct LegacyCase {
    const char* name;
    const char* stored;  // nullptr: no SaveData key
    int legacy;
    int expectedNormal;
    // False when the old key holds the level already stored: the text does not change, so nothing
    // is saved, yet the old key is still removed.
    bool expectSave;
};

class LegacyMigrationTest : public SaveDataManagerTest, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyMigrationTest, OlderLevelKeyIsMovedOverOnceAndDeleted) {
    const LegacyCase c = GetParam();
    if (c.stored) PlayerPrefs::SetString("SaveData", c.stored);
    // The older key wins even when it is lower: with 3 in the record and 2 here, the level becomes
    // 2.
    PlayerPrefs::SetInt("SavedLevel", c.legacy);
    Boot();
    EXPECT_EQ(t.log().Count(kLegacy, LogType::Log), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedLevel"));
    EXPECT_EQ(manager().saveData.SavedLevelNormal, c.expectedNormal);
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), Record(c.expectedNormal));
    EXPECT_EQ(t.log().Count("Datos guardados"), c.expectSave ? 1 : 0);
    // A missing record causes the warning even though the old key then supplies the level; with a
    // record present there is none.
    EXPECT_EQ(t.log().Count(kNoData), c.stored ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Legacy, LegacyMigrationTest,
                         ::testing::Values(LegacyCase{"NoRecord", nullptr, 3, 3, true},
                                           LegacyCase{"LowerThanStored",
                                                      "{\"SavedLevelNormal\":3,\"SavedLevelHard\":1,"
                                                      "\"easterEggs\":{\"Grumbo\":false,\"Quibbet\":"
                                                      "false,\"Drossa\":false}}",
                                                      2, 2, true},
                                           LegacyCase{"EqualToStored",
                                                      "{\"SavedLevelNormal\":2,\"SavedLevelHard\":1,"
                                                      "\"easterEggs\":{\"Grumbo\":false,\"Quibbet\":"
                                                      "false,\"Drossa\":false}}",
                                                      2, 2, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SaveDataManagerTest, StoredRecordIsLoadedAndNotWrittenBack) {
    PlayerPrefs::SetString(
        "SaveData",
        R"({"SavedLevelNormal":3,"SavedLevelHard":2,"easterEggs":{"Grumbo":true,"Quibbet":false,"Drossa":true}})");
    Boot();
    EXPECT_EQ(t.log().Count("Datos cargados", LogType::Log), 1);
    // The loaded record turns back into the same text, so the start has nothing to write.
    EXPECT_EQ(t.log().Count("Datos guardados"), 0);
    const auto& d = manager().saveData;
    EXPECT_EQ(d.SavedLevelNormal, 3);
    EXPECT_EQ(d.SavedLevelHard, 2);
    EXPECT_TRUE(d.easterEggs.Grumbo);
    EXPECT_FALSE(d.easterEggs.Quibbet);
    EXPECT_TRUE(d.easterEggs.Drossa);
}

TEST_F(SaveDataManagerTest, SaveWritesOnlyWhenTheTextChanged) {
    Boot();
    // Drops the messages of the start, which already include one save of the defaults.
    t.log().Clear();
    manager().Save();
    EXPECT_EQ(t.log().Count("Datos guardados"), 0);
    manager().saveData.easterEggs.Quibbet = true;
    manager().Save();
    // The second call finds the text that the first one stored, so the two calls make one write.
    manager().Save();
    EXPECT_EQ(t.log().Count("Datos guardados"), 1);
    EXPECT_NE(PlayerPrefs::GetString("SaveData").find("\"Quibbet\":true"), std::string::npos);
}

struct DamagedRecordCase {
    const char* name;
    // Owns its text because one case cuts its record from a longer string when the table is built.
    std::string stored;
    const char* loaded;  // the record in memory after the start
};

class DamagedRecordTest : public SaveDataManagerTest, public ::testing::WithParamInterface<DamagedRecordCase> {};

// Each level and secret read before the damage is the progress; the start
// keeps a copy of the file, once, then writes what was read back at once, so
// the next start reads it whole.
TEST_P(DamagedRecordTest, KeepsWhatIsWholeAndACopyBeforeTheFirstSaveOverIt) {
    const DamagedRecordCase& c = GetParam();
    const std::string file = stored_files::PreferenceFile({{"SaveData", c.stored}});
    // The damaged record has to be in the file and not just in memory, since the copy is made from
    // the file. The store is then loaded again to pick up text written after the engine was
    // created.
    stored_files::WriteFile(t.dataDir() / "prefs.json", file);
    t.engine().Prefs().Load();
    Boot();
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()->isInitialized());
    EXPECT_EQ(manager().saveData.ToJson(), c.loaded);
    EXPECT_EQ(t.log().Count(kNoData, LogType::Warning), 1);
    EXPECT_TRUE(t.log().Contains("Los datos guardados estaban danados"));
    EXPECT_TRUE(manager().recoveredDamagedRecord());
    EXPECT_FALSE(manager().recoveredFromLastGoodCopy()) << "there is no copy";
    EXPECT_EQ(stored_files::StoredRecord(t.dataDir(), "SaveData"), c.loaded) << "written back at start";
    auto copies = stored_files::DamagedCopies(t.dataDir());
    ASSERT_EQ(copies.size(), 1u);
    // The copy must equal the whole file as it was before the start, not the repaired record.
    EXPECT_EQ(copies[0], file);

    // A later change saves normally and makes no second copy, because the start has already
    // replaced the damaged text with a readable record.
    manager().saveData.easterEggs.Drossa = true;
    manager().Save();
    SaveDataManager::SaveData expected = SaveDataManager::SaveData::FromJson(c.loaded);
    expected.easterEggs.Drossa = true;
    EXPECT_EQ(stored_files::StoredRecord(t.dataDir(), "SaveData"), expected.ToJson());
    EXPECT_EQ(stored_files::DamagedCopies(t.dataDir()).size(), 1u) << "the record is whole again";
}

// Reading stops at the damage, and what came before it counts. In "SpoiltInTheMiddle" level 2 is
// kept, while the hard level falls back to 1 and Grumbo to false, although its own text further on
// is intact. A value of the wrong type before the cut also falls back, and text that is not an
// object yields the defaults.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedRecordTest,
    ::testing::Values(
        DamagedRecordCase{
            "CutInsideTheSecrets", stored_files::kProgress.substr(0, stored_files::kProgress.size() - 10),
            R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})"},
        DamagedRecordCase{
            "CutInsideTheLevels", R"({"SavedLevelNormal":3,"SavedLevelHa)",
            R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})"},
        DamagedRecordCase{
            "SpoiltInTheMiddle", R"({"SavedLevelNormal":2,"SavedLevelHard":@,"easterEggs":{"Grumbo":true}})",
            R"({"SavedLevelNormal":2,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})"},
        DamagedRecordCase{"CutAfterAFieldOfTheWrongType", R"({"SavedLevelNormal":"three")", kDefaults},
        DamagedRecordCase{"NotAnObject", "[3]", kDefaults}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Without a copy, what the damage hid would be lost for good: the record is
// not written over, and the progress waits in memory.
TEST_F(SaveDataManagerTest, ADamagedRecordWithoutACopyIsNotWrittenOver) {
    PlayerPrefs::SetString("SaveData", "{\"SavedLevelNormal\":3,");  // in memory only: no file to copy
    Boot();
    EXPECT_EQ(manager().saveData.SavedLevelNormal, 3);
    manager().saveData.easterEggs.Grumbo = true;
    // This save would change the record, yet it is refused: the damaged text stays in the store,
    // and the change to Grumbo lives on in memory only.
    manager().Save();
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), "{\"SavedLevelNormal\":3,");
    EXPECT_TRUE(t.log().Contains("The stored progress is damaged and no copy of it could be kept"));
    EXPECT_EQ(t.log().Count("Datos guardados"), 0);
    EXPECT_TRUE(manager().saveData.easterEggs.Grumbo);
}

TEST_F(SaveDataManagerTest, RepeatedInitializeReloadsFromTheStore) {
    Boot();
    PlayerPrefs::DeleteAll();
    // A value that exists only in memory, to show that Initialize discards it. With the store
    // emptied, the level returns to 1 and the defaults are stored again.
    manager().saveData.SavedLevelNormal = 3;
    manager().Initialize();
    EXPECT_EQ(manager().saveData.SavedLevelNormal, 1);
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), kDefaults);
}

struct StoredProgressCase {
    const char* name;
    std::string stored;
    const char* loaded;  // the record in memory after the start
    // One warning covers the whole record, however many fields fell back; "LevelsOutOfRange" has
    // two bad levels and still expects 1.
    int warnings;
};

class StoredProgressTest : public SaveDataManagerTest, public ::testing::WithParamInterface<StoredProgressCase> {};

TEST_P(StoredProgressTest, EachFieldOutsideItsTypeOrRangeFallsBackAlone) {
    const StoredProgressCase& c = GetParam();
    PlayerPrefs::SetString("SaveData", c.stored);
    Boot();
    EXPECT_EQ(manager().saveData.ToJson(), c.loaded);
    EXPECT_EQ(t.log().Count(kNoData, LogType::Warning), c.warnings);
    EXPECT_EQ(t.log().Count("Datos cargados", LogType::Log), 1);
    // Holds even when fields fell back: the text is well formed, so it stays as it was until a
    // save finds a difference. A damaged record, by contrast, is rewritten at the start.
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), c.stored) << "a loaded record is not written back";
}

// Levels count from 1 to 3, so 4 and 0 both become 1. A fraction is not rounded: 3.7 gives 1, not
// 3. Numbers too large for an int, or even for a double such as -1e400, must cost only their own
// field, and the rest is still read. A field that is simply missing takes its default without a
// warning, as "AllGood" shows.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredProgressTest,
    ::testing::Values(
        StoredProgressCase{
            "AllGood", R"({"SavedLevelNormal":3,"SavedLevelHard":2,"easterEggs":{"Grumbo":true}})",
            R"({"SavedLevelNormal":3,"SavedLevelHard":2,"easterEggs":{"Grumbo":true,"Quibbet":false,"Drossa":false}})",
            0},
        StoredProgressCase{
            "FractionalLevel", R"({"SavedLevelNormal":3.7,"SavedLevelHard":2,"easterEggs":{"Grumbo":true}})",
            R"({"SavedLevelNormal":1,"SavedLevelHard":2,"easterEggs":{"Grumbo":true,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "HugeLevel", R"({"SavedLevelNormal":1e300,"SavedLevelHard":3})",
            R"({"SavedLevelNormal":1,"SavedLevelHard":3,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "LevelTooLargeToRead", R"({"SavedLevelNormal":2,"SavedLevelHard":-1e400})",
            R"({"SavedLevelNormal":2,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "LevelsOutOfRange", R"({"SavedLevelNormal":4,"SavedLevelHard":0,"easterEggs":{"Drossa":true}})",
            R"({"SavedLevelNormal":1,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":true}})",
            1},
        StoredProgressCase{
            "LevelBeyond64Bits", R"({"SavedLevelNormal":18446744073709551615,"SavedLevelHard":2})",
            R"({"SavedLevelNormal":1,"SavedLevelHard":2,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "LevelAsText", R"({"SavedLevelNormal":"3","SavedLevelHard":2})",
            R"({"SavedLevelNormal":1,"SavedLevelHard":2,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "FlagNotABool", R"({"SavedLevelNormal":3,"easterEggs":{"Grumbo":true,"Quibbet":1}})",
            R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":false,"Drossa":false}})",
            1},
        StoredProgressCase{
            "SecretsNotAnObject", R"({"SavedLevelNormal":3,"easterEggs":true})",
            R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})",
            1}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SaveDataManagerTest, OlderLevelKeyOutOfRangeKeepsTheStoredLevel) {
    PlayerPrefs::SetString("SaveData", Record(2));
    // 7 lies outside the range 1 to 3, so the stored level 2 stands. The old key is deleted all
    // the same, which keeps the next start from meeting it again.
    PlayerPrefs::SetInt("SavedLevel", 7);
    Boot();
    EXPECT_EQ(manager().saveData.SavedLevelNormal, 2);
    EXPECT_EQ(t.log().Count(kNoData, LogType::Warning), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedLevel"));
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"), Record(2));
}

TEST_F(SaveDataManagerTest, AStoreThatCannotBeReadIsNeverSavedOver) {
    const std::string stored = nlohmann::json{{"SaveData", {{"string", Record(3)}}}}.dump();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(t.dataDir() / "prefs.json") << stored;
    // Covers both ways a read can fail: the file cannot be opened for lack of file handles, or it
    // opens and reading it then fails. Either must be told apart from a store that does not exist.
    for (const auto& [call, error] :
         {std::pair{FailingFileAccess::Call::Open, EMFILE}, std::pair{FailingFileAccess::Call::Read, EIO}}) {
        // The store is given this object's address, so it has to stay alive through the restart
        // further down, whose quit also tries to save.
        FailingFileAccess failing(call, error, 1);
        t.engine().Prefs().SetFileAccess(&failing);
        // Loads again because the file was written after the engine was created, and so that the
        // failure happens in this read.
        t.engine().Prefs().Load();
        Boot();
        // The start-up tries to store its defaults, as with no store at all,
        // and says nothing of a save that did not happen...
        EXPECT_EQ(manager().saveData.SavedLevelNormal, 1);
        EXPECT_EQ(t.log().Count("Datos guardados"), 0);
        t.Restart();  // ...and the quit saves; neither reaches the disk.
        t.log().Clear();
        std::ifstream in(t.dataDir() / "prefs.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
    }
    // With the failure gone, the untouched file is read normally and level 3 is back.
    Boot();
    EXPECT_EQ(manager().saveData.SavedLevelNormal, 3);
}

// Needs no engine: the record's conversion to and from text works on strings alone.
TEST(SaveDataRecordTest, RoundTripsAndKeepsDefaultsForMissingFields) {
    SaveDataManager::SaveData d;
    d.SavedLevelNormal = 3;
    d.easterEggs.Drossa = true;
    EXPECT_EQ(SaveDataManager::SaveData::FromJson(d.ToJson()).ToJson(), d.ToJson());
    EXPECT_EQ(SaveDataManager::SaveData::FromJson("{\"SavedLevelNormal\":2}").ToJson(), Record(2));
    // FromJson is strict and throws for text that is not an object or is cut short; Salvage
    // accepts cut text and returns the fields it could read.
    EXPECT_THROW(SaveDataManager::SaveData::FromJson("[]"), std::exception);
    EXPECT_THROW(SaveDataManager::SaveData::FromJson("{\"SavedLevelNormal\":"), std::exception);
    EXPECT_EQ(
        SaveDataManager::SaveData::Salvage("{\"SavedLevelNormal\":2,\"easterEggs\":{\"Quibbet\":true,").ToJson(),
        R"({"SavedLevelNormal":2,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":true,"Drossa":false}})");

    // Collects the fields that were present but unusable, nested ones with a dotted path. Missing
    // fields are not listed: the hard level, Grumbo and Quibbet are absent from the text and from
    // the result.
    std::vector<std::string> fellBack;
    SaveDataManager::SaveData::FromJson(R"({"SavedLevelNormal":3.5,"easterEggs":{"Drossa":"yes"}})", &fellBack);
    EXPECT_EQ(fellBack, (std::vector<std::string>{"SavedLevelNormal", "easterEggs.Drossa"}));
}

}  // namespace
