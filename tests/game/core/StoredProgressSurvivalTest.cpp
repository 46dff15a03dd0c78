/*
 * Plays the game against stored preferences that are cut, spoilt or caught halfway through a
 * recovery, and checks that progress comes through the starts that follow. The parameterised suite
 * sets up one fault, plays "Level 1" until the night is lost, compares the store with its kept
 * copy and restarts. The second suite lets PreferenceStore write the store, damages it beside its
 * last good copy and asks the running managers what they still know. The files must lie in the
 * data folder before Prefs().Load(), and that load must come before the first scene, where the
 * managers read the store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/ScriptableObjects/Achievement.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Scenes/Scenes.h"
#include "StoredFiles.h"
#include "engine/Application.h"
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
        // The length test has to come first: for a path shorter than the suffix the subtraction
        // would wrap round and substr would throw. A 5-character path against the 16 characters of
        // "/ThisBegins.json" stops here and goes to the real Open.
        if (!failed_ && p.size() >= suffix_.size() && p.substr(p.size() - suffix_.size()) == suffix_) {
            // Set on the first match, so a later open of the same asset reaches the real file.
            failed_ = true;
            // The caller gets what open() gives on failure, -1 with the reason in errno; the
            // expected log line spells out that reason.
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

// What is wrong with the one asset kAsset names. None leaves the assets alone, for the rows whose
// damage is in the preference file.
enum class AssetFault { None, OpenFails, Missing, Damaged };

struct SurvivalCase {
    const char* name;
    AssetFault fault;
    // Damage to the preference file's text as a whole.
    std::function<std::string(std::string)> damage;
    // The text of the "SaveData" record, held as a JSON string inside the JSON file. A record cut
    // here leaves the file around it valid, so the damage shows only when the record itself is
    // parsed.
    std::string progress;
    std::string unlocks;
    // Unlocks the damage itself took: the kept copy holds what is left of
    // them.
    std::vector<std::string> lost;
    // True expects exactly one damaged copy in the data folder, false expects none.
    bool copyKept;
    // What the log must tell, each in a warning or an error line.
    std::vector<std::string> said;
};

// Relative to the assets folder. Its achievement, "This Begins", is one of kUnlocked, so losing
// the unlock along with the asset fails the test.
constexpr const char* kAsset = "Resources/Achievements/Common/ThisBegins.json";

// Members are destroyed in reverse order, so the engine goes before the asset folder and the file
// access it was given.
class StoredProgressSurvivalTest : public ::testing::TestWithParam<SurvivalCase> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void TearDown() override {
        // Neither override belongs to the fixture, so both would reach the next test: the first as
        // a pointer to a destroyed openFails_, the second as the path of this test's folder.
        GPGSManager::SetAssetFileAccess(nullptr);
        SetAssetsDirForTesting({});
    }

    // Must run before Start, which brings the achievements up. Missing and Damaged work on a copy
    // of the whole assets folder, so the real assets are not touched.
    void PutFault(AssetFault fault) {
        if (fault == AssetFault::OpenFails) GPGSManager::SetAssetFileAccess(&openFails_);
        if (fault != AssetFault::Missing && fault != AssetFault::Damaged) return;
        // Without the recursive option copy takes a folder's own files but not its subfolders, and
        // kAsset lies three folders down.
        std::filesystem::copy(AssetsDir(), assets_.path(), std::filesystem::copy_options::recursive);
        const auto file = assets_.path() / kAsset;
        if (fault == AssetFault::Missing) {
            std::filesystem::remove(file);
        } else {
            // Half the text is no longer valid JSON, yet the expected log line still names the
            // achievement the file belongs to.
            const std::string text = ReadFile(file);
            WriteFile(file, text.substr(0, text.size() / 2));
        }
        SetAssetsDirForTesting(assets_.path());
    }

    // Goes through "Pre Load" first, so the managers are up before the wanted scene. The hook is
    // registered after LoadFirstScene, so it acts on the load that follows and not on "Pre Load"
    // itself. The fixed seed makes the night's random draws repeatable.
    void Start(const std::string& next) {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        Random::InitState(1234);
        t.engine().LoadFirstScene("Pre Load");
        t.engine().BeforeNextSceneLoad([next] { SceneManager::LoadScene(next); });
        t.Step();
    }

    // Looks through the log of the run so far; a plain Log line does not count, even if it holds
    // the fragment.
    bool Said(const std::string& fragment) const {
        for (const auto& line : t.log().lines)
            if (line.type != LogType::Log && line.message.find(fragment) != std::string::npos) return true;
        return false;
    }

    // The leading slash ties the match to the whole file name: a path ending in
    // "NotThisBegins.json" would not match.
    OneOpenFails openFails_{"/ThisBegins.json", EMFILE};
    TempDir assets_;
    TestEngine t;
};

// The stored file, one fault, then a night lost in "Level 1": the unlock it
// brings is stored, and nothing stored before is lost but what the damage
// itself took, which the kept copy still holds.
TEST_P(StoredProgressSurvivalTest, ALostNightKeepsTheLevelTheSecretsAndTheUnlocks) {
    const SurvivalCase& c = GetParam();
    // Kept in a variable because the damaged copy is later compared with it byte for byte.
    const std::string file = c.damage(PreferenceFile({{"SaveData", c.progress}, {"Achievements", c.unlocks}}));
    WriteFile(t.dataDir() / "prefs.json", file);
    // The fixture built the engine before this file existed, so the load has to be asked for.
    t.engine().Prefs().Load();
    PutFault(c.fault);

    Start("Level 1");
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Level 1");
    const auto game = [] { return FindObjectOfType<Gloamwick::Level1::GameController>(); };
    // The controller is looked up again on every poll, and the null test covers the time before it
    // exists.
    ASSERT_TRUE(t.RunUntil([&] { return game() && game()->isGameOver(); }, 300.0));
    // Polls the file on disk and not the running game. "AUCH!" is stored with status 0, so a
    // status of 3 there proves that the night's unlock was both given and saved before the file is
    // compared.
    ASSERT_TRUE(t.RunUntil([&] { return UnlockedIn(StoredRecord(t.dataDir(), "Achievements"), "AUCH!"); }, 60.0));
    for (const auto& fragment : c.said) EXPECT_TRUE(Said(fragment)) << fragment;

    const std::string unlocks = StoredRecord(t.dataDir(), "Achievements");
    const std::vector<std::string> copies = DamagedCopies(t.dataDir());
    for (const auto& id : kUnlocked) {
        const bool lost = std::find(c.lost.begin(), c.lost.end(), id) != c.lost.end();
        // Compared for equality, so the table is exact in both directions: an unlock listed as
        // lost must really be gone, and one not listed must be there.
        EXPECT_EQ(UnlockedIn(unlocks, id), !lost) << id << " in " << unlocks;
    }
    // An ASSERT, since copies[0] is read next.
    ASSERT_EQ(copies.size(), c.copyKept ? 1u : 0u);
    if (c.copyKept) {
        EXPECT_EQ(copies[0], file) << "the copy is the file as it was read, damage and all";
    }

    // The next start reads the progress back whole.
    t.Restart();
    // Only what was true in kProgress is checked from here on; Drossa was false to begin with.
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
    // Position 1 is just behind the opening brace, so {"Achievements":… becomes
    // {"Volume":{"float":NaN},"Achievements":…. The bad entry stands before every good one, and a
    // reader that stopped at the first error would lose them all.
    return [entry](std::string file) { return file.insert(1, entry + ","); };
}
// The compact text ends in "}}", closing the last entry and the file. Keys are sorted, so that
// last entry is "oldVersion" and both records lie whole before the cut.
std::string CutAtTheEnd(std::string file) { return file.substr(0, file.size() - 2); }
std::string ManyNumbersTooLarge(std::string file) {
    // 1e400 is well-formed JSON but beyond a double, whose limit is about 1.8e308. Each pass
    // inserts in front of the one before, so Big16 ends up first in the file and Big0 last of the
    // 17.
    for (int i = 0; i < 17; ++i) file = WithEntry("\"Big" + std::to_string(i) + "\":{\"float\":1e400}")(file);
    return file;
}

// Ends in {"id":"This Begins","s, so the sixth entry has no status and the five before it are
// whole, the 5 the log line counts.
const std::string kCutUnlocks = kUnlocks.substr(0, kUnlocks.size() - 10);
// Ends inside the key "Drossa"; the levels and the two secrets found stand before the cut.
const std::string kCutProgress = kProgress.substr(0, kProgress.size() - 10);

// The three asset rows leave the store whole and expect no copy; the other rows damage the file or
// one record and expect one. StoreCutAtTheEnd lists no log fragments, so its log goes unchecked.
// The names become part of the test names, which limits them to unique ones of letters, digits and
// underscores.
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
        SurvivalCase{"NaNBesideGoodEntries",
                     AssetFault::None,
                     WithEntry(R"("Volume":{"float":NaN})"),
                     kProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Volume"}},
        SurvivalCase{"InvalidUtf8InOneValue",
                     AssetFault::None,
                     WithEntry("\"Name\":{\"string\":\"\xff\"}"),
                     kProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Name"}},
        SurvivalCase{"EntryTooDeep",
                     AssetFault::None,
                     WithEntry("\"Deep\":" + std::string(65, '[') + std::string(65, ']')),
                     kProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Deep"}},
        SurvivalCase{"MoreNumbersTooLargeThanTheReaderRetries",
                     AssetFault::None,
                     ManyNumbersTooLarge,
                     kProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Big16"}},
        SurvivalCase{"SaveDataRecordCut",
                     AssetFault::None,
                     Whole,
                     kCutProgress,
                     kUnlocks,
                     {},
                     true,
                     {"Los datos guardados estaban danados"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace

namespace {

// Level 3, all three secrets, four unlocks and Spanish, as the game leaves
// them: the store written and saved once more, so the progress is also the
// last good copy beside it.
struct GameWrittenStore {
    std::string store;
    std::string lastGood;
};

// All three secrets are true here, unlike in kProgress, so the loss of any one of them can be
// noticed.
const std::string kAllSecrets =
    R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":true}})";

GameWrittenStore WriteStoreAsTheGameDoes() {
    TempDir dir;
    PreferenceStore store(dir.path());
    store.Load();
    const std::string version = Application::version();
    store.SetString("Version", version);
    store.SetInt("DisableBetaWarning", 1);
    store.SetString("oldVersion", version);
    store.SetString("SaveData", kAllSecrets);
    store.SetString("Achievements", kUnlocks);
    store.SetString("Settings", SettingsIn(SettingsManager::Settings::Language::Spanish));
    store.Save();
    // The records were all in place before the first Save, so both files returned below hold them,
    // whichever save the last good copy stems from.
    store.SetInt("runs", 1);
    store.Save();
    return {ReadFile(dir.path() / "prefs.json"), ReadFile(dir.path() / "prefs.json.last-good")};
}

// A start as far as the managers' set-up: they read the store, recover what
// they must and write it back.
void StartTheGame(TestEngine& t) {
    // On a new TestEngine the caller loads the preferences first; after a Restart it comes
    // straight here.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    t.engine().LoadFirstScene("Pre Load");
    t.Step();
}

// What must survive, read from the running game.
std::string ProgressMissing() {
    // Collects the names of what is gone, so a failed comparison with "" tells it: a lost level
    // and language give " level language".
    std::string missing;
    const auto saveData = SaveDataManager::Instance();
    const auto achievements = GPGSManager::Instance();
    const auto settings = SettingsManager::Instance();
    // Checked before any use, so a start that failed to bring the managers up is reported and does
    // not crash the test run.
    if (!saveData || !achievements || !settings) return "the managers are not up";
    const SaveDataManager::SaveData& p = saveData->saveData;
    if (p.SavedLevelNormal != 3) missing += " level";
    if (!p.easterEggs.Grumbo || !p.easterEggs.Quibbet || !p.easterEggs.Drossa) missing += " secrets";
    const auto& list = achievements->GetAchievements();
    for (const auto& id : kUnlocked) {
        // An achievement that has dropped out of the list counts as missing just as a locked one
        // does.
        const bool unlocked = std::any_of(list.begin(), list.end(), [&id](const auto& a) {
            return a->id == id && a->status == Achievement::Status::Completed;
        });
        if (!unlocked) missing += " " + id;
    }
    if (settings->settings().language != SettingsManager::Settings::Language::Spanish) missing += " language";
    return missing;
}

// Holds no engine of its own: the tests build a new one for every damage, so nothing carries over
// from one round to the next.
class DamagedStoreBesideItsCopyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
};

// Every 6th byte of the store cut there, made a byte that is never UTF-8, or
// made a stray '#': two starts later nothing is lost, as the copy beside it
// holds whatever the damage took.
TEST_F(DamagedStoreBesideItsCopyTest, EverySixthBytePositionLosesNothingOverTwoStarts) {
    const GameWrittenStore written = WriteStoreAsTheGameDoes();
    // More than 300 bytes also secures the count at the end: 301 bytes give 51 positions, times
    // three damages and two starts makes 306.
    ASSERT_GT(written.store.size(), 300u);
    ASSERT_FALSE(written.lastGood.empty());
    struct Damage {
        const char* name;
        std::function<std::string(std::string, std::size_t)> apply;
    };
    // The cut at 0 leaves an empty file, so everything must come from the copy. A '#' that falls
    // inside a string leaves valid JSON: "SaveData" turned into "#aveData" parses without an
    // error, but the record is no longer found under its key.
    const Damage damages[] = {
        {"cut", [](std::string text, std::size_t at) { return text.substr(0, at); }},
        {"not UTF-8",
         [](std::string text, std::size_t at) {
             text[at] = '\xff';
             return text;
         }},
        {"stray '#'",
         [](std::string text, std::size_t at) {
             text[at] = '#';
             return text;
         }},
    };
    int starts = 0;
    for (const Damage& damage : damages) {
        for (std::size_t at = 0; at < written.store.size(); at += 6) {
            SCOPED_TRACE(std::string(damage.name) + " at byte " + std::to_string(at));
            TestEngine t;
            WriteFile(t.dataDir() / "prefs.json", damage.apply(written.store, at));
            WriteFile(t.dataDir() / "prefs.json.last-good", written.lastGood);
            t.engine().Prefs().Load();
            StartTheGame(t);
            EXPECT_EQ(ProgressMissing(), "") << "on the first start";
            // The second start reads what the first one wrote back, so a repair made in memory but
            // not stored would show here.
            t.Restart();
            StartTheGame(t);
            EXPECT_EQ(ProgressMissing(), "") << "on the second start";
            starts += 2;
        }
    }
    EXPECT_GT(starts, 3 * 100);
}

// Kills the process at its n-th fsync, before it runs: whatever was renamed
// or written before it is all the next start finds.
class KilledAtFsync : public FileAccess {
public:
    explicit KilledAtFsync(int n) : left_(n) {}
    int Fsync(int fd) override {
        // Counts from 1: with n = 2 the first call goes through and the second kills. SIGKILL
        // cannot be caught, so no destructor or exit handler gets to tidy the folder.
        if (--left_ == 0) ::raise(SIGKILL);
        return FileAccess::Fsync(fd);
    }

private:
    int left_;
};

struct RecoveringStart {
    const char* name;
    // Puts the damaged store in place beside the good copy.
    std::function<void(const std::filesystem::path& dataDir, const GameWrittenStore&)> damage;
};

// A start recovering from the last good copy, killed at its first, second or
// third fsync; the next start keeps all the progress.
TEST_F(DamagedStoreBesideItsCopyTest, AKillAtAnyFsyncOfARecoveringStartLosesNothing) {
    const GameWrittenStore written = WriteStoreAsTheGameDoes();
    // In the last case nothing is written, so the last good copy is the sole file the start finds.
    const RecoveringStart starts[] = {
        {"store cut in half",
         [](const auto& dir, const auto& w) { WriteFile(dir / "prefs.json", w.store.substr(0, w.store.size() / 2)); }},
        {"store of nothing readable", [](const auto& dir, const auto&) { WriteFile(dir / "prefs.json", "\x01 ##"); }},
        {"a folder in the store's place",
         [](const auto& dir, const auto&) { std::filesystem::create_directory(dir / "prefs.json"); }},
        {"store missing", [](const auto&, const auto&) {}},
    };
    for (const RecoveringStart& start : starts) {
        for (const int fsync : {1, 2, 3}) {
            SCOPED_TRACE(std::string(start.name) + ", killed at fsync " + std::to_string(fsync));
            TestEngine t;
            WriteFile(t.dataDir() / "prefs.json.last-good", written.lastGood);
            // The engine exists before the fork, so the child runs on its own copy of the memory
            // while both processes share the data folder on disk.
            const pid_t child = ::fork();
            if (child == 0) {
                // Nothing may keep the child from its kill for long.
                ::alarm(30);
                KilledAtFsync killer(fsync);
                start.damage(t.dataDir(), written);
                // Set before Load, so that fsyncs made while loading are counted too.
                t.engine().Prefs().SetFileAccess(&killer);
                t.engine().Prefs().Load();
                StartTheGame(t);
                // A save on quitting is still within the killer's count. The _exit below then
                // skips destructors and keeps the child from running on into the remaining tests.
                t.engine().Shutdown();
                ::_exit(0);
            }
            int status = 0;
            // The child must have ended before this process reads the folder.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A child stopped by the alarm or by a crash also ends through a signal, but not
            // SIGKILL, so it fails the check below.
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            // Every recovering start writes the store and syncs its folder; a
            // third fsync comes only where a damaged copy is written first.
            if (fsync < 3) {
                EXPECT_TRUE(killed) << "status " << status;
            }
            EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
            // This process never loaded the store: it quits without saving.
            t.Restart(false);
            // The first start in this process, reading whatever the killed child left behind.
            StartTheGame(t);
            EXPECT_EQ(ProgressMissing(), "") << "on the start after the kill";
            t.Restart();
            StartTheGame(t);
            EXPECT_EQ(ProgressMissing(), "") << "on the start after that";
        }
    }
}

}  // namespace
