/*
 * Boots the game's first scene in a test engine and checks how achievements are read, unlocked,
 * stored, announced and exchanged with the online service. A test scripts the fake client, the
 * stored preferences or the asset files first, then boots, because the manager reads its stored
 * list and tries to sign in during the boot. Online answers arrive on later frames, so the tests
 * run a few frames before looking at their effects. Results are read from four places: the
 * manager's list, the stored JSON, the calls recorded by the client and the log, whose exact texts
 * are part of what is checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Core/Others/UnlockAchievementOnStart.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "Scenes/Scenes.h"
#include "StoredFiles.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/GameServices.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using Status = Achievement::Status;
using Rarity = Achievement::Rarity;

namespace {

// Holds a scripted client and an engine for a single test. The client is installed globally before
// any boot, and removed in TearDown while both members still exist.
class GPGSManagerTest : public ::testing::Test {
protected:
    // Runs once per test suite, derived fixtures included, so that Boot can find its scene by
    // name.
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void SetUp() override {
        client = std::make_shared<ScriptedGameServicesClient>();
        GameServices::SetClient(client);
    }
    void TearDown() override {
        // Client and assets directory are global settings that would otherwise leak into the next
        // test. The second reset matters after a test that pointed the assets at its own
        // directory.
        GameServices::SetClient(nullptr);
        SetAssetsDirForTesting({});
    }
    // Anything the start has to see must be in place before this call: client script, stored list,
    // asset files. English is selected first because the expected titles and log lines are the
    // English ones. One step is enough to sign in an authenticated client, but not to finish the
    // synchronisation, which is why callers add RunFrames.
    void Boot() {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        t.engine().LoadFirstScene("Pre Load");
        t.Step();
    }
    GPGSManager& manager() { return *GPGSManager::Instance(); }
    // Gives null for an id outside the catalogue. The pointer is borrowed from the manager's list,
    // so fetch it again after a restart.
    const Achievement* Get(const std::string& id) {
        for (const auto& a : manager().GetAchievements())
            if (a->id == id) return a.get();
        return nullptr;
    }
    // Reads the preferences, not the manager, so a test can tell a stored unlock from one that is
    // only in memory. A missing key counts as an empty list, while malformed text makes the parse
    // throw. Use it only where the list is expected to be whole.
    std::vector<std::pair<std::string, int>> StoredStatuses() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : nlohmann::json::parse(PlayerPrefs::GetString("Achievements", "[]")))
            out.emplace_back(e["id"].get<std::string>(), e["status"].get<int>());
        return out;
    }
    // Returns -1 for an id that is not stored, which no expected status uses. With duplicate ids
    // the first entry wins.
    int StoredStatus(const std::string& id) {
        for (const auto& [sid, status] : StoredStatuses())
            if (sid == id) return status;
        return -1;
    }
    // Other unlocks may already be waiting in the queue, so compare the size before and after an
    // action instead of expecting a fixed number.
    std::size_t Queued() { return AchievementsNotify::Instance()->notifyItems.size(); }

    std::shared_ptr<ScriptedGameServicesClient> client;
    TestEngine t;
};

TEST_F(GPGSManagerTest, ShippedCatalogueLoadsEveryIdentifierOnceAndWritesNothing) {
    Boot();
    std::vector<std::string> ids = {
        AchievementsIDs::AUCH,           AchievementsIDs::ThisSoundsFamiliar, AchievementsIDs::PleaseRuskelDontBeAngry,
        AchievementsIDs::ThisBegins,     AchievementsIDs::GoldenVoice,        AchievementsIDs::Claustrophobia,
        AchievementsIDs::SpecialCake,    AchievementsIDs::IDontWantPizza,     AchievementsIDs::CupcakeRecipe,
        AchievementsIDs::SeeYouNextTime, AchievementsIDs::Q42023NOV,          "No More Fans",
        AchievementsIDs::ImOnTheNet()};
    EXPECT_FALSE(AchievementsIDs::ImOnTheNet().empty());
    for (const auto& id : ids) EXPECT_NE(Get(id), nullptr) << id;
    // The lookups above show that no id is missing; the equal size adds that the catalogue has no
    // duplicate and no entry absent from this list.
    EXPECT_EQ(manager().GetAchievements().size(), ids.size());
    // Loading alone must not store anything: the key appears only once something has to be saved.
    EXPECT_FALSE(PlayerPrefs::HasKey("Achievements"));
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

TEST_F(GPGSManagerTest, UnlockWhileDisconnectedStaysLocalAndIsAnnounced) {
    Boot();
    ASSERT_EQ(manager().loginStatus(), GPGSManager::LoginStatus::Disconnected);
    // Drops the lines logged by the boot, so the counts below belong to the unlock alone.
    t.log().Clear();
    manager().UnlockAchievement(AchievementsIDs::AUCH);
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Completed);
    EXPECT_EQ(t.log().Count("Logro desbloqueado [AUCH!]", LogType::Log), 1);
    EXPECT_EQ(t.log().Count("Logros guardados", LogType::Log), 1);
    // 3 is the stored number of Status::Completed, here and in the JSON texts further down.
    EXPECT_EQ(StoredStatus(AchievementsIDs::AUCH), 3);
    EXPECT_EQ(StoredStatuses().size(), manager().GetAchievements().size()) << "every achievement is written";
    EXPECT_EQ(client->unlocked.size(), 0u);
    EXPECT_EQ(AchievementsNotify::Instance()->title->text(), "AUCH!");

    // A repeated unlock must be a complete no-op: with the log emptied, even one more "Logros
    // guardados" line would fail the check.
    t.log().Clear();
    manager().UnlockAchievement(AchievementsIDs::AUCH);
    manager().UnlockAchievement("no such achievement");
    EXPECT_TRUE(t.log().lines.empty()) << "an achieved or unknown id changes nothing";
}

TEST_F(GPGSManagerTest, UnlockWhileConnectedIsSentOnlineAndAFailureIsLogged) {
    client->authenticated = true;
    client->failingUnlocks = {AchievementsIDs::ThisBegins};
    // An empty vector is a successful load that found nothing. It differs from std::nullopt, which
    // stands for a load that gave no result.
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    Boot();
    t.RunFrames(3);
    ASSERT_EQ(manager().loginStatus(), GPGSManager::LoginStatus::Connected);
    // Synchronisation can send unlocks of its own, so the record is emptied to leave only the two
    // made below.
    client->unlocked.clear();
    manager().UnlockAchievement(AchievementsIDs::AUCH);
    manager().UnlockAchievement(AchievementsIDs::ThisBegins);
    EXPECT_EQ(client->unlocked, (std::vector<std::string>{AchievementsIDs::AUCH, AchievementsIDs::ThisBegins}));
    // The client's refusal comes back on a later frame. The call itself returns with the unlock
    // sent and no error logged yet.
    EXPECT_EQ(t.log().Count("Error al guardar en Google Play el logro [This Begins]."), 0) << "not before the answer";
    t.Step();
    EXPECT_EQ(t.log().Count("Error al guardar en Google Play el logro [This Begins].", LogType::Error), 1);
    EXPECT_EQ(StoredStatus(AchievementsIDs::ThisBegins), 3) << "the local unlock stands";

    // This achievement is not sent although the manager is connected, so the count stays at the
    // two earlier ids.
    manager().UnlockAchievement(AchievementsIDs::Q42023NOV);  // not online
    EXPECT_EQ(client->unlocked.size(), 2u);
}

TEST_F(GPGSManagerTest, ThrowingOnlineUnlockStillStoresAndAnnounces) {
    client->authenticated = true;
    // A throwing unlock fails inside the call, unlike failingUnlocks, whose answer comes a frame
    // later. The exception must not escape or skip the storing and the announcement.
    client->throwingUnlocks = {AchievementsIDs::AUCH};
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    Boot();
    t.RunFrames(3);
    const std::size_t before = Queued();
    manager().UnlockAchievement(AchievementsIDs::AUCH);
    EXPECT_EQ(StoredStatus(AchievementsIDs::AUCH), 3);
    EXPECT_EQ(Queued(), before + 1);
    EXPECT_TRUE(t.log().Contains("game services client failed to unlock AUCH!"));
    // Starts a new run on the same data. The status found after the second boot has to come from
    // the stored list, as this unlock never succeeded online.
    t.Restart();
    Boot();
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Completed) << "kept across runs";
}

TEST_F(GPGSManagerTest, SynchronisationMergesPullsAndPushes) {
    // Seeds a local unlock that the online side does not have, so the merge has something to push.
    PlayerPrefs::SetString("Achievements", R"([{"id":"AUCH!","status":3}])");
    client->authenticated = true;
    client->onlineAchievements = std::vector<OnlineAchievement>{
        {AchievementsIDs::Claustrophobia, true},  // done elsewhere: pulled in silently
        {AchievementsIDs::AUCH, false},           // done here only: pushed online
        {"not in this game", true},
    };
    Boot();
    EXPECT_EQ(t.log().Count("Sesion iniciada en Google Play", LogType::Log), 1);
    EXPECT_EQ(t.log().Count("Obteniendo trofeos de Google Play...", LogType::Log), 1);
    // The online list arrives during these frames; until then only the sign-in and the request
    // have been logged.
    t.RunFrames(2);
    EXPECT_EQ(t.log().Count("Sincronizado trofeos...", LogType::Log), 1);
    EXPECT_EQ(Get(AchievementsIDs::Claustrophobia)->status, Status::Completed);
    EXPECT_EQ(t.log().Count("Logro desbloqueado [Claustrophobia]"), 0) << "a pulled unlock is not announced";
    // Only the first id sent is compared, since the synchronisation may send more after it.
    EXPECT_EQ(client->unlocked.front(), AchievementsIDs::AUCH);
    // A completed synchronisation unlocks this achievement by itself: it is neither in the stored
    // list nor in the online one above.
    EXPECT_EQ(Get(AchievementsIDs::ImOnTheNet())->status, Status::Completed);
    EXPECT_EQ(StoredStatus(AchievementsIDs::Claustrophobia), 3);
    EXPECT_EQ(StoredStatus(AchievementsIDs::ImOnTheNet()), 3);
    // An online id without a catalogue entry is dropped. A stored id without one is treated
    // differently and kept, as a later test shows.
    EXPECT_EQ(StoredStatus("not in this game"), -1);
}

TEST_F(GPGSManagerTest, SynchronisationWithoutAResultChangesNothing) {
    client->authenticated = true;
    // No value means the load failed. Treating it like an empty list would count as a successful
    // synchronisation, unlock ImOnTheNet and write the store.
    client->onlineAchievements = std::nullopt;
    Boot();
    t.RunFrames(3);
    bool logged = false;
    // Finding the text at position 0 makes this a prefix test, because the message goes on after
    // the line break with details that are not compared.
    for (const auto& l : t.log().lines)
        logged |= l.type == LogType::Error &&
                  l.message.rfind("No se han podido obtenido correctamente los trofeos online\n", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(PlayerPrefs::HasKey("Achievements"));
    EXPECT_NE(Get(AchievementsIDs::ImOnTheNet())->status, Status::Completed);
}

TEST_F(GPGSManagerTest, SynchronisationWhileDisconnectedOnlyWarns) {
    Boot();
    t.log().Clear();
    manager().SyncAchievements();
    // The extra frames show that no request was left pending that would log something later.
    t.RunFrames(3);
    ASSERT_EQ(t.log().lines.size(), 1u);
    EXPECT_EQ(t.log().lines[0].message,
              "No se puede sincronizar los logros con Google Play ya que no se ha autentificado");
    EXPECT_EQ(t.log().lines[0].type, LogType::Warning);
}

// The two result lists script what the client answers to the silent and the interactive attempt.
// The calls field is the exact sequence expected, so an extra or missing attempt fails the case.
struct SignInCase {
    const char* name;
    std::vector<SignInStatus> silent;
    std::vector<SignInStatus> interactive;
    GPGSManager::LoginStatus expected;
    int errors;
    std::vector<std::string> calls;
};

class SignInTest : public GPGSManagerTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, SilentFirstThenInteractive) {
    const SignInCase c = GetParam();
    client->silentResults = c.silent;
    client->interactiveResults = c.interactive;
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    Boot();
    // Each attempt is answered asynchronously, so the frames must cover the silent try, the
    // interactive one and the synchronisation that follows a success.
    t.RunFrames(4);
    EXPECT_EQ(manager().loginStatus(), c.expected);
    EXPECT_EQ(t.log().Count("Error al iniciar sesion en Google Play", LogType::Error), c.errors);
    std::vector<std::string> signIns;
    // Keeps only the authentication calls. Others, such as loading the achievements after a
    // success, would make the sequence depend on more than the sign-in.
    for (const auto& call : client->calls)
        if (call.rfind("SignIn", 0) == 0 || call == "IsAuthenticated") signIns.push_back(call);
    EXPECT_EQ(signIns, c.calls);
}

// The cases also fix when an error is logged. With InternalError twice, the interactive fallback
// is still tried and one error is logged for the two failures. With Canceled twice, the calls are
// the same but nothing is logged, since a player who declines is not an error. The last argument
// names each test after its case, so the names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(SignIn, SignInTest,
                         ::testing::Values(SignInCase{"SilentSucceeds",
                                                      {SignInStatus::Success},
                                                      {},
                                                      GPGSManager::LoginStatus::Connected,
                                                      0,
                                                      {"IsAuthenticated", "SignInSilently"}},
                                           SignInCase{"InteractiveSucceeds",
                                                      {SignInStatus::Canceled},
                                                      {SignInStatus::Success},
                                                      GPGSManager::LoginStatus::Connected,
                                                      0,
                                                      {"IsAuthenticated", "SignInSilently", "SignInInteractively"}},
                                           SignInCase{"InteractiveFails",
                                                      {SignInStatus::InternalError},
                                                      {SignInStatus::InternalError},
                                                      GPGSManager::LoginStatus::Disconnected,
                                                      1,
                                                      {"IsAuthenticated", "SignInSilently", "SignInInteractively"}},
                                           SignInCase{"InteractiveCancelled",
                                                      {SignInStatus::Canceled},
                                                      {SignInStatus::Canceled},
                                                      GPGSManager::LoginStatus::Disconnected,
                                                      0,
                                                      {"IsAuthenticated", "SignInSilently", "SignInInteractively"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(GPGSManagerTest, OfflineClientLeavesThePlayerDisconnectedQuietly) {
    // Replaces the scripted client before the boot, so the manager starts with none set. Unlike a
    // sign-in that fails with an internal error, this must log no error.
    GameServices::SetClient(nullptr);
    Boot();
    t.RunFrames(4);
    EXPECT_EQ(manager().loginStatus(), GPGSManager::LoginStatus::Disconnected);
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
}

TEST_F(GPGSManagerTest, SigningInAgainPassesThroughDisconnectedAndSyncsAgain) {
    client->authenticated = true;
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    Boot();
    t.RunFrames(3);
    // Set only after the first synchronisation has finished. From here a load stays pending until
    // ReleaseLoads, which separates the effect of signing in from that of synchronising.
    client->holdLoads = true;
    t.log().Clear();
    manager().LoginGooglePlay();
    EXPECT_EQ(manager().loginStatus(), GPGSManager::LoginStatus::Connected);
    // The manager was already connected, so a new session line shows that the second login went
    // through the whole change of state and did not return early.
    EXPECT_EQ(t.log().Count("Sesion iniciada en Google Play"), 1);
    client->ReleaseLoads();
    t.RunFrames(2);
    // One store in total, made by the second synchronisation once its load was released.
    EXPECT_EQ(t.log().Count("Logros guardados"), 1);
}

TEST_F(GPGSManagerTest, ShowOnlineScreenOnlyWhenConnected) {
    Boot();
    manager().ShowAchievementsOnline();
    EXPECT_EQ(client->showCount, 0);
    client->authenticated = true;
    client->onlineAchievements = std::vector<OnlineAchievement>{};
    // With an authenticated client the login connects within the call, so no frame is needed
    // before showing the screen.
    manager().LoginGooglePlay();
    manager().ShowAchievementsOnline();
    EXPECT_EQ(client->showCount, 1);
}

TEST_F(GPGSManagerTest, DamagedStoredListIsIgnoredWithAWarning) {
    PlayerPrefs::SetString("Achievements", "[{\"id\":\"AUCH!\"");
    Boot();
    // Damage in the store must not stop the other singletons from starting.
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()->isInitialized());
    EXPECT_TRUE(t.log().Contains("No se han podido leer los logros guardados"));
    // The text ends before the entry gets its status or closing brace, so the entry is not whole
    // and unlocks nothing.
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Locked);
}

struct DamagedListCase {
    const char* name;
    std::string stored;
    std::vector<std::string> kept;  // the unlocks read back
};

class DamagedListTest : public GPGSManagerTest, public ::testing::WithParamInterface<DamagedListCase> {};

// A stored list that does not read whole keeps every entry that is whole
// before the damage; the start keeps a copy of the file, once, and writes the
// list back at once.
TEST_P(DamagedListTest, KeepsTheEntriesBeforeTheDamageAndACopyBeforeTheFirstStore) {
    const DamagedListCase& c = GetParam();
    const std::string file = stored_files::PreferenceFile({{"Achievements", c.stored}});
    // The engine already exists when the test body runs, so the file is written under it and the
    // preferences are loaded again. A real file is needed because the copy is made from it.
    stored_files::WriteFile(t.dataDir() / "prefs.json", file);
    t.engine().Prefs().Load();
    Boot();
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()->isInitialized());
    EXPECT_TRUE(t.log().Contains("No se han podido leer los logros guardados"));
    EXPECT_TRUE(manager().recoveredDamagedList());
    std::size_t completed = 0;
    for (const auto& a : manager().GetAchievements()) completed += a->status == Status::Completed;
    // The count together with the lookups below shows that exactly the kept ids are completed,
    // with none guessed from the damaged part.
    EXPECT_EQ(completed, c.kept.size());
    for (const auto& id : c.kept) EXPECT_EQ(Get(id)->status, Status::Completed) << id;
    const auto copies = stored_files::DamagedCopies(t.dataDir());
    ASSERT_EQ(copies.size(), 1u);
    // The copy is the whole preference file, byte for byte, not just the achievements record.
    EXPECT_EQ(copies[0], file);
    // Read from disk before any unlock, so only the start can have written these entries back.
    std::string written = stored_files::StoredRecord(t.dataDir(), "Achievements");
    for (const auto& id : c.kept) EXPECT_TRUE(stored_files::UnlockedIn(written, id)) << id << " written back at start";

    manager().UnlockAchievement(AchievementsIDs::SeeYouNextTime);
    written = stored_files::StoredRecord(t.dataDir(), "Achievements");
    for (const auto& id : c.kept) EXPECT_TRUE(stored_files::UnlockedIn(written, id)) << id;
    EXPECT_TRUE(stored_files::UnlockedIn(written, AchievementsIDs::SeeYouNextTime));
    // The start replaced the damaged list with a whole one, so this later store finds nothing to
    // preserve and makes no second copy.
    EXPECT_EQ(stored_files::DamagedCopies(t.dataDir()).size(), 1u) << "the list is whole again";
}

// Reading stops at the first damage. Cutting ten characters off the shared list spoils its last
// entry and keeps the three before it. With @@ in the middle, "AUCH!" is kept but "Golden Voice"
// is not, although its entry is well formed. The last case is valid JSON but an object and not an
// array, so nothing is taken from it.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedListTest,
    ::testing::Values(DamagedListCase{"CutInsideItsLastEntry",
                                      stored_files::kUnlocks.substr(0, stored_files::kUnlocks.size() - 10),
                                      {"Claustrophobia", "Golden Voice", "Special Cake"}},
                      DamagedListCase{"SpoiltInTheMiddle",
                                      R"([{"id":"AUCH!","status":3},@@,{"id":"Golden Voice","status":3}])",
                                      {"AUCH!"}},
                      DamagedListCase{"CutInsideItsFirstEntry", R"([{"id":"AUCH!","sta)", {}},
                      DamagedListCase{"NotAList", R"({"id":"AUCH!","status":3})", {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Without a copy, what the damage hid would be lost for good: the list is
// not written over, and the unlock waits in memory.
TEST_F(GPGSManagerTest, ADamagedListWithoutACopyIsNotWrittenOver) {
    // The first entry is whole and the second is cut inside its id, so "AUCH!" can be read while
    // the rest is lost.
    const std::string damaged = R"([{"id":"AUCH!","status":3},{"id":"Go)";
    PlayerPrefs::SetString("Achievements", damaged);  // in memory only: no file to copy
    Boot();
    manager().UnlockAchievement(AchievementsIDs::ThisBegins);
    // The text must stay exactly as it was, even after an unlock that would normally store the
    // list.
    EXPECT_EQ(PlayerPrefs::GetString("Achievements"), damaged);
    EXPECT_TRUE(t.log().Contains("The stored achievements are damaged and no copy of them could be kept"));
    EXPECT_EQ(t.log().Count("Logros guardados"), 0);
    EXPECT_EQ(Get(AchievementsIDs::ThisBegins)->status, Status::Completed);
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Completed);
}

TEST_F(GPGSManagerTest, UnreadableStoredEntriesCostOnlyThemselves) {
    // Entries the list cannot use, each between or beside good ones.
    PlayerPrefs::SetString("Achievements", R"([{"id":"AUCH!","status":3},{"id":"This Begins"},)"
                                           R"({"status":3},{"id":"Claustrophobia","status":1e400},)"
                                           R"({"id":"Special Cake","status":3.0},{"id":"Golden Voice","status":9},)"
                                           R"(7,{"id":"","status":3},{"id":"Cupcake Recipe","status":3}])");
    Boot();
    EXPECT_TRUE(FindObjectOfType<SingeltonsManager>()->isInitialized());
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Completed);
    EXPECT_EQ(Get(AchievementsIDs::CupcakeRecipe)->status, Status::Completed);
    // An entry is named by its id if it has a usable one, otherwise by its position counted from
    // 1: {"status":3} is the third entry, the bare 7 the seventh and the empty id the eighth.
    // Statuses must be whole numbers in the valid range, so 3.0 is refused as well as 9, and
    // 1e400, too large for a double, costs only its own entry.
    for (const char* name :
         {"[This Begins]", "numero 3", "[Claustrophobia]", "[Special Cake]", "[Golden Voice]", "numero 7", "numero 8"})
        EXPECT_EQ(t.log().Count(std::string("Logro guardado ignorado ") + name + ": le falta un id o un estado valido",
                                LogType::Warning),
                  1)
            << name;

    // The next store keeps what was read.
    manager().UnlockAchievement(AchievementsIDs::ThisBegins);
    EXPECT_EQ(StoredStatus(AchievementsIDs::AUCH), 3);
    EXPECT_EQ(StoredStatus(AchievementsIDs::CupcakeRecipe), 3);
    EXPECT_EQ(StoredStatus(AchievementsIDs::ThisBegins), 3);
}

TEST_F(GPGSManagerTest, OnlyCompletedEntriesUnlockAndEntriesWithoutAnAssetAreWrittenBackAfterTheCatalogue) {
    PlayerPrefs::SetString("Achievements", R"([{"id":"ghost","status":3},{"id":"AUCH!","status":3},)"
                                           R"({"id":"This Begins","status":0},{"id":"old","status":1},)"
                                           R"({"id":"ghost","status":0}])");
    Boot();
    EXPECT_EQ(Get(AchievementsIDs::AUCH)->status, Status::Completed);
    EXPECT_EQ(Get(AchievementsIDs::ThisBegins)->status, Status::Locked);
    EXPECT_EQ(Get("ghost"), nullptr) << "no asset, so nothing to show";
    // "ghost" is stored twice but warned about once, so duplicates are merged before the warning
    // is logged.
    for (const char* id : {"ghost", "old"})
        EXPECT_EQ(t.log().Count(std::string("Stored achievement [") + id +
                                    "] has no asset in this run; it is kept in the store as it was",
                                LogType::Warning),
                  1)
            << id;
    manager().UnlockAchievement(AchievementsIDs::ThisBegins);
    EXPECT_EQ(manager().GetAchievements().front()->id, AchievementsIDs::AUCH) << "completed ones lead the list";

    const auto stored = StoredStatuses();
    // The two extra entries are "ghost" and "old"; the second "ghost" adds none.
    ASSERT_EQ(stored.size(), manager().GetAchievements().size() + 2);
    for (std::size_t i = 0; i < manager().GetAchievements().size(); ++i)
        EXPECT_EQ(stored[i].first, manager().GetAchievements()[i]->id) << "the catalogue's order first";
    // The stored pair was ghost with 3 and then ghost with 0. The completed one wins, so a later,
    // lower status cannot take an unlock away.
    EXPECT_EQ(stored[stored.size() - 2], (std::pair<std::string, int>{"ghost", 3})) << "once, completed";
    EXPECT_EQ(stored.back(), (std::pair<std::string, int>{"old", 1}));
}

TEST_F(GPGSManagerTest, UnlockOnStartUnlocksItsIdsInOrder) {
    // The builder runs when the scene is loaded, after the boot, so the manager exists by the time
    // the component unlocks its ids.
    SceneManager::RegisterScene("Unlock On Start Test", [] {
        auto* u = GameObject::Create("unlocker")->AddComponent<UnlockAchievementOnStart>();
        u->ids = {AchievementsIDs::SeeYouNextTime, AchievementsIDs::Q42023NOV};
    });
    Boot();
    SceneManager::LoadScene("Unlock On Start Test");
    t.RunFrames(2);
    EXPECT_EQ(Get(AchievementsIDs::SeeYouNextTime)->status, Status::Completed);
    EXPECT_EQ(Get(AchievementsIDs::Q42023NOV)->status, Status::Completed);
    const auto& items = AchievementsNotify::Instance()->notifyItems;
    ASSERT_FALSE(items.empty());
    // The first announcement belongs to the first id, which is how the order of the unlocks is
    // checked.
    EXPECT_EQ(items.front().title, "See You Next Time!");
}

// A catalogue of our own, to check the display order and duplicate handling.
class OwnCatalogueTest : public GPGSManagerTest {
protected:
    // Writes one asset file and must be called before Boot, which loads the catalogue. The folder
    // is chosen by the caller and is not derived from the rarity. The running number ends up in
    // the file name: the first file for "twin" is twin0.json, the next twin1.json, so equal ids
    // never overwrite each other.
    void Write(const std::string& folder, const std::string& id, Rarity rarity, int order, Status status) {
        const auto dir = assets.path() / "Resources" / "Achievements" / folder;
        std::filesystem::create_directories(dir);
        nlohmann::json j = {{"id", id},
                            {"order", order},
                            {"title", {{"english", id}, {"spanish", id + " es"}}},
                            {"description", {{"english", "d"}, {"spanish", "d es"}}},
                            {"rarity", static_cast<int>(rarity)},
                            {"status", static_cast<int>(status)},
                            {"isOnGooglePlay", true},
                            {"image", nullptr}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(dir / (id + std::to_string(fileCounter++) + ".json")) << j.dump();
    }
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (const auto& a : manager().GetAchievements()) ids.push_back(a->id);
        return ids;
    }
    // Outlives TearDown, which resets the assets directory before this one is destroyed.
    engine::testing::TempDir assets;
    int fileCounter = 0;
};

TEST_F(OwnCatalogueTest, CompletedByRarityDownThenLockedAndHiddenByRarityUp) {
    Write("Common", "c-done-1", Rarity::Common, 1, Status::Completed);
    Write("Legendary", "l-done-5", Rarity::Legendary, 5, Status::Completed);
    Write("Rare", "r-locked-1", Rarity::Rare, 1, Status::Locked);
    Write("Common", "c-locked-9", Rarity::Common, 9, Status::Locked);
    Write("Common", "c-hidden-1", Rarity::Common, 1, Status::Hidden);
    Write("Common", "c-hiddendesc-0", Rarity::Common, 0, Status::HiddenWithDescription);
    SetAssetsDirForTesting(assets.path());
    Boot();
    // Rarity counts before order: l-done-5 leads c-done-1 despite its higher order, and c-locked-9
    // precedes r-locked-1 because locked ones run from common upwards. The hidden ones come after
    // every locked one, whatever their rarity. Both hidden statuses form one group, so order 0
    // puts c-hiddendesc-0 before c-hidden-1.
    EXPECT_EQ(Order(), (std::vector<std::string>{"l-done-5", "c-done-1", "c-locked-9", "r-locked-1", "c-hiddendesc-0",
                                                 "c-hidden-1"}));
}

TEST_F(OwnCatalogueTest, DuplicateIdsKeepTheFirstWithAWarning) {
    Write("Common", "twin", Rarity::Common, 1, Status::Locked);
    Write("Rare", "twin", Rarity::Rare, 2, Status::Locked);
    SetAssetsDirForTesting(assets.path());
    Boot();
    ASSERT_EQ(manager().GetAchievements().size(), 1u);
    EXPECT_EQ(manager().GetAchievements()[0]->rarity, Rarity::Common);
    EXPECT_TRUE(t.log().Contains("twin"));
}

// An asset's numbers fill 32-bit fields: one beyond them is refused with its
// file named, never converted (which is undefined), and the rest still load.
TEST_F(OwnCatalogueTest, NumbersBeyondTheirFieldsRefuseTheirAssetWithALogLine) {
    // The limits are tested from both sides. 2147483647 fits and 2147483648 does not.
    // -2147483648.5 loads because its fraction is cut off first, which leaves the smallest int.
    // The unsigned case is the largest 64-bit value, which would turn into -1 if it were narrowed
    // blindly.
    const struct {
        const char* id;
        const char* numbers;
        bool loads;
    } cases[] = {
        {"huge-order", R"("order": 1e300)", false},
        {"tiny-order", R"("order": -1e300)", false},
        {"order-past-int", R"("order": 2147483648)", false},
        {"order-below-int", R"("order": -2147483649)", false},
        {"unsigned-order", R"("order": 18446744073709551615)", false},
        {"huge-rarity", R"("order": 1, "rarity": 1e300)", false},
        {"huge-status", R"("order": 1, "status": -1e19)", false},
        {"largest-order", R"("order": 2147483647)", true},
        {"smallest-order", R"("order": -2147483648.5)", true},
        {"fraction-order", R"("order": 3.7, "rarity": 2.0)", true},
    };
    const auto dir = assets.path() / "Resources" / "Achievements" / "Common";
    std::filesystem::create_directories(dir);
    // Each file holds only the id and the numbers under test, for example {"id": "huge-order",
    // "order": 1e300}. The cases that load therefore also show that the other fields may be
    // absent.
    for (const auto& c : cases)
        std::ofstream(dir / (std::string(c.id) + ".json")) << R"({"id": ")" << c.id << R"(", )" << c.numbers << "}";
    SetAssetsDirForTesting(assets.path());
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Checked both ways: an asset is either in the catalogue or named in the log, never both
        // and never neither.
        EXPECT_EQ(Get(c.id) != nullptr, c.loads);
        EXPECT_EQ(
            t.log().Contains("Common/" + std::string(c.id) + " (achievement [" + c.id + "]) is not an achievement"),
            !c.loads);
    }
    ASSERT_NE(Get("fraction-order"), nullptr);
    EXPECT_EQ(Get("fraction-order")->order, 3);
    EXPECT_EQ(Get("fraction-order")->rarity, Rarity::Rare);
    ASSERT_NE(Get("smallest-order"), nullptr);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(Get("smallest-order")->order, -2147483647 - 1);
    EXPECT_TRUE(t.log().Contains(R"("order" 1e+300 is out of range)"));
}

TEST(AchievementRecordTest, StoredFormAndItsEmptyForms) {
    EXPECT_EQ(Achievement::ToJsonArray({}), "[]");
    EXPECT_FALSE(Achievement::FromJsonArray(std::nullopt));
    EXPECT_FALSE(Achievement::FromJsonArray(std::string()));
    // The exact text "[]" counts as no list at all, while "[ ]" below is parsed and gives a list
    // with no entries. Callers have to handle both forms.
    EXPECT_FALSE(Achievement::FromJsonArray(std::string("[]")));
    const auto spaced = Achievement::FromJsonArray(std::string("[ ]"));
    ASSERT_TRUE(spaced);
    EXPECT_TRUE(spaced->empty());
    const auto one = Achievement::FromJsonArray(std::string(R"([{"id":"AUCH!","status":3}])"));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].id, "AUCH!");
    EXPECT_EQ((*one)[0].status, Status::Completed);
    // The record reader throws on anything but an array. Surviving such a store is the manager's
    // job, covered by the NotAList case.
    EXPECT_THROW(Achievement::FromJsonArray(std::string("{}")), std::exception);

    auto a = std::make_shared<Achievement>();
    a->id = "AUCH!";
    a->status = Status::Completed;
    auto b = std::make_shared<Achievement>();
    b->id = "This Begins";
    // Fixes the stored form exactly: id before status, no spaces, and no other field, so titles
    // and rarity come from the assets on each run.
    EXPECT_EQ(Achievement::ToJsonArray({a, b}), R"([{"id":"AUCH!","status":3},{"id":"This Begins","status":0}])");
}

TEST(AchievementRecordTest, TextsFollowTheSelectedLocaleExactly) {
    // This test has no fixture, so it needs an engine of its own for the locale selection.
    TestEngine t;
    Achievement a;
    // English comes first and Spanish second, as the two locale checks below show.
    a.title = {"Title", "Titulo"};
    a.description = {"Text", "Texto"};
    a.order = 4;
    a.rarity = Rarity::Rare;
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
    EXPECT_EQ(a.GetTitle(), "Titulo");
    EXPECT_EQ(a.GetDescription(), "Texto");
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    EXPECT_EQ(a.GetTitle(), "Title");
    // The id was left unset, so its line ends after the label. The name and description follow the
    // locale selected last.
    EXPECT_EQ(a.ToString(),
              "Achievement (Title){\n\tID: \n\tOrder: 4\n\tName: Title\n\tDescription: Text\n\tRarity: Rare\n\tStatus: "
              "Locked\n}");
}

}  // namespace
