#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Scenes/Scenes.h"
#include "StoredFiles.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/FileAccess.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestEngine;
using namespace stored_files;

namespace {

// Refuses the first open of one file, as a process out of descriptors would.
class OneOpenFails : public FileAccess {
public:
    OneOpenFails(std::string suffix, int error) : suffix_(std::move(suffix)), error_(error) {}
    int Open(const char* path, int flags) override {
        const std::string_view p(path);
        if (!failed_ && p.size() >= suffix_.size() && p.substr(p.size() - suffix_.size()) == suffix_) {
            failed_ = true;
            errno = error_;
            return -1;
        }
        return FileAccess::Open(path, flags);
    }

private:
    std::string suffix_;
    int error_;
    bool failed_ = false;
};

enum class AssetFault { None, OpenFails, Missing, Damaged };

struct SurvivalCase {
    const char* name;
    AssetFault fault;
    // Damage to the preference file's text as a whole.
    std::function<std::string(std::string)> damage;
    std::string progress;
    std::string unlocks;
    // Unlocks the damage itself took: the kept copy holds what is left of
    // them.
    std::vector<std::string> lost;
    bool copyKept;
    // What the log must tell, each in a warning or an error line.
    std::vector<std::string> said;
};

constexpr const char* kAsset = "Resources/Achievements/Common/ThisBegins.json";

class StoredProgressSurvivalTest : public ::testing::TestWithParam<SurvivalCase> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void TearDown() override {
        GPGSManager::SetAssetFileAccess(nullptr);
        SetAssetsDirForTesting({});
    }

    void PutFault(AssetFault fault) {
        if (fault == AssetFault::OpenFails) GPGSManager::SetAssetFileAccess(&openFails_);
        if (fault != AssetFault::Missing && fault != AssetFault::Damaged) return;
        std::filesystem::copy(AssetsDir(), assets_.path(), std::filesystem::copy_options::recursive);
        const auto file = assets_.path() / kAsset;
        if (fault == AssetFault::Missing) {
            std::filesystem::remove(file);
        } else {
            const std::string text = ReadFile(file);
            WriteFile(file, text.substr(0, text.size() / 2));
        }
        SetAssetsDirForTesting(assets_.path());
    }

    void Start(const std::string& next) {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        Random::InitState(1234);
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([next] { SceneManager::LoadScene(next); });
        t.Step();
    }

    bool Said(const std::string& fragment) const {
        for (const auto& line : t.log().lines)
            if (line.type != LogType::Log && line.message.find(fragment) != std::string::npos) return true;
        return false;
    }

    OneOpenFails openFails_{"/ThisBegins.json", EMFILE};
    TempDir assets_;
    TestEngine t;
};

// The stored file, one fault, then a night lost in "Level 1": the unlock it
// brings is stored, and nothing stored before is lost but what the damage
// itself took, which the kept copy still holds.
TEST_P(StoredProgressSurvivalTest, ALostNightKeepsTheLevelTheSecretsAndTheUnlocks) {
    const SurvivalCase& c = GetParam();
    const std::string file = c.damage(PreferenceFile({{"SaveData", c.progress}, {"Achievements", c.unlocks}}));
    WriteFile(t.dataDir() / "prefs.json", file);
    t.engine().Prefs().Load();
    PutFault(c.fault);

    Start("Level 1");
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Level 1");
    const auto game = [] { return FindObjectOfType<Gloamwick::Level1::GameController>(); };
    ASSERT_TRUE(t.RunUntil([&] { return game() && game()->isGameOver(); }, 300.0));
    ASSERT_TRUE(t.RunUntil([&] { return UnlockedIn(StoredRecord(t.dataDir(), "Achievements"), "AUCH!"); }, 60.0));
    for (const auto& fragment : c.said) EXPECT_TRUE(Said(fragment)) << fragment;

    const std::string unlocks = StoredRecord(t.dataDir(), "Achievements");
    const std::vector<std::string> copies = DamagedCopies(t.dataDir());
    for (const auto& id : kUnlocked) {
        const bool lost = std::find(c.lost.begin(), c.lost.end(), id) != c.lost.end();
        EXPECT_EQ(UnlockedIn(unlocks, id), !lost) << id << " in " << unlocks;
    }
    ASSERT_EQ(copies.size(), c.copyKept ? 1u : 0u);
    if (c.copyKept) {
        EXPECT_EQ(copies[0], file) << "the copy is the file as it was read, damage and all";
    }

    // The next start reads the progress back whole.
    t.Restart();
    Start("Main Menu");
    const SaveDataManager::SaveData& progress = SaveDataManager::Instance()->saveData;
    EXPECT_EQ(progress.SavedLevelNormal, 3);
    EXPECT_TRUE(progress.easterEggs.Grumbo);
    EXPECT_TRUE(progress.easterEggs.Quibbet);
    EXPECT_EQ(DamagedCopies(t.dataDir()).size(), copies.size()) << "one copy, whatever the later runs do";
}

std::string Whole(std::string file) { return file; }
// An entry of its own put first, beside the good ones.
std::function<std::string(std::string)> WithEntry(std::string entry) {
    return [entry](std::string file) { return file.insert(1, entry + ","); };
}
std::string CutAtTheEnd(std::string file) { return file.substr(0, file.size() - 2); }
std::string ManyNumbersTooLarge(std::string file) {
    for (int i = 0; i < 17; ++i) file = WithEntry("\"Big" + std::to_string(i) + "\":{\"float\":1e400}")(file);
    return file;
}

const std::string kCutUnlocks = kUnlocks.substr(0, kUnlocks.size() - 10);
const std::string kCutProgress = kProgress.substr(0, kProgress.size() - 10);

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, StoredProgressSurvivalTest,
    ::testing::Values(
        SurvivalCase{"AssetOpenFails",
                     AssetFault::OpenFails,
                     Whole,
                     kProgress,
                     kUnlocks,
                     {},
                     false,
                     {"Achievement asset Achievements/Common/ThisBegins.json could not be opened (Too many open files)",
                      "Stored achievement [This Begins] has no asset in this run"}},
        SurvivalCase{"AssetMissing",
                     AssetFault::Missing,
                     Whole,
                     kProgress,
                     kUnlocks,
                     {},
                     false,
                     {"Stored achievement [This Begins] has no asset in this run"}},
        SurvivalCase{"AssetDamaged",
                     AssetFault::Damaged,
                     Whole,
                     kProgress,
                     kUnlocks,
                     {},
                     false,
                     {"Achievement asset Achievements/Common/ThisBegins.json (achievement [This Begins]) is not valid "
                      "JSON"}},
        SurvivalCase{"AchievementsRecordCut",
                     AssetFault::None,
                     Whole,
                     kProgress,
                     kCutUnlocks,
                     {"This Begins"},
                     true,
                     {"No se han podido leer los logros guardados", "se conservan los 5 que estaban enteros"}},
        SurvivalCase{"StoreCutAtTheEnd", AssetFault::None, CutAtTheEnd, kProgress, kUnlocks, {}, true, {}},
        SurvivalCase{"NaNBesideGoodEntries", AssetFault::None, WithEntry(R"("Volume":{"float":NaN})"), kProgress,
                     kUnlocks, {}, true, {"Volume"}},
        SurvivalCase{"InvalidUtf8InOneValue", AssetFault::None, WithEntry("\"Name\":{\"string\":\"\xff\"}"), kProgress,
                     kUnlocks, {}, true, {"Name"}},
        SurvivalCase{"EntryTooDeep", AssetFault::None,
                     WithEntry("\"Deep\":" + std::string(65, '[') + std::string(65, ']')), kProgress, kUnlocks, {},
                     true, {"Deep"}},
        SurvivalCase{"MoreNumbersTooLargeThanTheReaderRetries", AssetFault::None, ManyNumbersTooLarge, kProgress,
                     kUnlocks, {}, true, {"Big16"}},
        SurvivalCase{"SaveDataRecordCut",
                     AssetFault::None,
                     Whole,
                     kCutProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Los datos guardados estaban danados"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
