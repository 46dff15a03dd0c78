/*
 * Checks what is kept of JSON text that breaks off or is spoilt partway: the parts completed
 * before the damage and nothing after it. A table of texts goes through ReadWhatIsWhole and the
 * result is compared as compact JSON. The last test hands lists to Achievement::SalvageJsonArray,
 * which also turns down entries whose values are wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Core/Managers/StoredRecordReader.h"
#include "Core/ScriptableObjects/Achievement.h"

using StoredRecordReader::ReadWhatIsWhole;
using StoredRecordReader::Unfinished;

namespace {

struct DamagedTextCase {
    const char* name;
    std::string text;
    // Decides the fate of an object the damage interrupts inside a list. DropBelowTop drops it,
    // while KeepMembers keeps its finished members: {"id":"b","status":31 becomes {"id":"b"}.
    Unfinished unfinished;
    // Members come out sorted by key, so "SavedLevelHard" stands before "SavedLevelNormal" though
    // the text has them the other way round.
    std::string kept;  // the value read, as compact JSON
    // Says that no damage is reported, which is more than that nothing was lost: {"a":1}x keeps
    // its whole value and is still damaged.
    bool whole;
};

class DamagedTextTest : public ::testing::TestWithParam<DamagedTextCase> {};

TEST_P(DamagedTextTest, KeepsWhatTheTextCompletesBeforeTheDamage) {
    const DamagedTextCase& c = GetParam();
    const StoredRecordReader::Salvaged read = ReadWhatIsWhole(c.text, c.unfinished);
    // When nothing could be read the value is JSON null, which dumps as "null".
    EXPECT_EQ(read.value.dump(), c.kept);
    EXPECT_EQ(read.damage.empty(), c.whole) << read.damage;
}

// Ten characters less end the text in {"id":"Golden Voice","s; one less takes just the closing
// bracket, and all three entries stay.
const std::string kList =
    R"([{"id":"AUCH!","status":3},{"id":"This Begins","status":0},{"id":"Golden Voice","status":3}])";
// Cut by ten it ends inside the key "Drossa"; its first 30 characters end inside "SavedLevelHard",
// right after the finished SavedLevelNormal.
const std::string kRecord =
    R"({"SavedLevelNormal":3,"SavedLevelHard":2,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":true}})";

// A number that touches the damage is dropped, as 31 may be the start of 310; a 3 followed by a
// comma is known to be complete. Nesting is kept down to 64 levels, so the 65th bracket counts as
// damage.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedTextTest,
    ::testing::Values(
        DamagedTextCase{
            "WholeList", kList, Unfinished::DropBelowTop,
            R"([{"id":"AUCH!","status":3},{"id":"This Begins","status":0},{"id":"Golden Voice","status":3}])", true},
        DamagedTextCase{"ListCutInsideItsLastEntry", kList.substr(0, kList.size() - 10), Unfinished::DropBelowTop,
                        R"([{"id":"AUCH!","status":3},{"id":"This Begins","status":0}])", false},
        DamagedTextCase{"ListCutRightAfterAnEntry", kList.substr(0, kList.size() - 1), Unfinished::DropBelowTop,
                        kList.substr(0, kList.size() - 1) + "]", false},
        DamagedTextCase{"ListSpoiltInTheMiddle",
                        R"([{"id":"AUCH!","status":3},{"id":"This Begins",@@,{"id":"Golden Voice","status":3}])",
                        Unfinished::DropBelowTop, R"([{"id":"AUCH!","status":3}])", false},
        DamagedTextCase{"InvalidUtf8InAnEntry", "[{\"id\":\"AUCH!\",\"status\":3},{\"id\":\"\xff\",\"status\":3}]",
                        Unfinished::DropBelowTop, R"([{"id":"AUCH!","status":3}])", false},
        DamagedTextCase{"NumberCutAtTheEndMayHaveLostDigits", R"([{"id":"a","status":3},{"id":"b","status":31)",
                        Unfinished::KeepMembers, R"([{"id":"a","status":3},{"id":"b"}])", false},
        DamagedTextCase{"NumberBeforeACutNumberIsKept", R"({"a":1,"b":-1.5e)", Unfinished::KeepMembers, R"({"a":1})",
                        false},
        DamagedTextCase{"NumberEndedBeforeTheDamageIsKept", R"({"SavedLevelNormal":3,@)", Unfinished::KeepMembers,
                        R"({"SavedLevelNormal":3})", false},
        DamagedTextCase{"RecordCutInsideItsSecrets", kRecord.substr(0, kRecord.size() - 10), Unfinished::KeepMembers,
                        R"({"SavedLevelHard":2,"SavedLevelNormal":3,"easterEggs":{"Grumbo":true,"Quibbet":true}})",
                        false},
        DamagedTextCase{"RecordCutInsideAKey", kRecord.substr(0, 30), Unfinished::KeepMembers,
                        R"({"SavedLevelNormal":3})", false},
        DamagedTextCase{"NestedTooDeep", std::string(65, '[') + std::string(65, ']'), Unfinished::KeepMembers,
                        std::string(64, '[') + std::string(64, ']'), false},
        DamagedTextCase{"TrailingGarbageAfterAWholeValue", R"({"a":1}x)", Unfinished::KeepMembers, R"({"a":1})", false},
        DamagedTextCase{"NothingBeforeTheDamage", "@", Unfinished::DropBelowTop, "null", false},
        DamagedTextCase{"Empty", "", Unfinished::DropBelowTop, "null", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(SalvagedAchievementListTest, EntriesWholeBeforeTheDamageAreCheckedAsAWholeListIs) {
    // Four entries, two kept: "Golden Voice" is whole but its status 9 is refused, and the last
    // breaks off inside its id. The refused entry does not end the reading, as "This Begins"
    // behind it is kept.
    const Achievement::SalvagedList salvaged = Achievement::SalvageJsonArray(
        R"([{"id":"AUCH!","status":3},{"id":"Golden Voice","status":9},{"id":"This Begins","status":3},{"id":"Clau)");
    ASSERT_EQ(salvaged.entries.size(), 2u);
    EXPECT_EQ(salvaged.entries[0].id, "AUCH!");
    EXPECT_EQ(salvaged.entries[1].id, "This Begins");
    EXPECT_EQ(salvaged.entries[1].status, Achievement::Status::Completed);
    EXPECT_FALSE(salvaged.damage.empty());

    // Valid JSON, but an object where a list is expected gives no entries.
    EXPECT_TRUE(Achievement::SalvageJsonArray(R"({"id":"AUCH!","status":3})").entries.empty()) << "not a list";
}

}  // namespace
