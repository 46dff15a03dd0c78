/*
 * Drives the error window through a running engine and compares the exact text the player reads,
 * heading included. The first tests open the main menu, log exceptions and watch one shared pop-up
 * open, change its text and close. The store tests prepare preference files or make file access
 * fail, start the game from its first scene and read the notice that waits on the main menu. Order
 * matters there: the files have to be on disk before the preferences are loaded, and the window
 * has to be closed before a test can show that a notice does not come back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "StoredFiles.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/UI/Text.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/FailingFileAccess.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::TestEngine;

// Throws in each frame until it is destroyed. The class name is part of what is tested: the window
// shows it in the stack line "ErrorPopUpThrower.Update ()", so renaming the class changes the
// expected text.
class ErrorPopUpThrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("the fan broke"); }
};

namespace {

// Gives each test an open main menu with the pop-up hidden and no start-up window over it.
class ErrorHandlePopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the menu opens: on a first start the menu brings up "Beta Warning
        // Window", which would lie over the buttons these tests click.
        Gloamwick::testing::MarkStartUpWindowsSeen();
        Gloamwick::testing::OpenMainMenu(t);
        t.Step();
        // A fatal failure in SetUp keeps the test body from running, so popUp() is not used on a
        // null instance.
        ASSERT_TRUE(ErrorHandlePopUp::Instance());
    }
    ErrorHandlePopUp& popUp() { return *ErrorHandlePopUp::Instance(); }
    bool Shown() { return popUp().PopUp_Window->activeSelf(); }
    const std::string& Text() { return popUp().txtError->text(); }
    // A running total of the sounds played on the shared output. Tests take it before a click and
    // compare the difference, since opening the menu may already have added to it.
    std::size_t Presses() { return SingleSound2D::Instance()->output->played().size(); }

    TestEngine t{31.0};
};

// The text is the heading, the message and at most two stack lines, each part on its own line.
// With the stack "A ()\nB ()\nC ()\nD ()\nE ()" the cut falls before the second line break, so "A
// ()\nB ()" remains.
TEST_F(ErrorHandlePopUpTest, AnExceptionShowsItsMessageAndTheFirstTwoStackLines) {
    ASSERT_FALSE(Shown());
    struct Case {
        const char* stack;
        const char* text;
    };
    // An empty stack still leaves the line break after the message, and "A ()\n" keeps its own,
    // because the empty rest counts as the second line.
    const Case cases[] = {
        {"", "Error:\nBoom\n"},
        {"Level1.GameController.Update ()", "Error:\nBoom\nLevel1.GameController.Update ()"},
        {"A ()\nB ()\nC ()\nD ()\nE ()", "Error:\nBoom\nA ()\nB ()"},
        {"A ()\n", "Error:\nBoom\nA ()\n"},
    };
    // The window is not closed between cases, so from the second case on it is the changed text
    // that proves the new exception arrived.
    for (const Case& c : cases) {
        Debug::LogException("Boom", c.stack);
        EXPECT_TRUE(Shown()) << c.stack;
        EXPECT_EQ(Text(), c.text) << c.stack;
    }
    Debug::LogException("Second", "Later ()");
    EXPECT_EQ(Text(), "Error:\nSecond\nLater ()") << "the newest replaces the text; no queue";
}

// Only the exception type opens the window. Errors, warnings, plain lines and assertions go to the
// log alone, so the game can log in its own words without disturbing the player.
TEST_F(ErrorHandlePopUpTest, TheGamesOwnLogLinesNeverReachThePlayer) {
    Debug::LogError("Error al guardar");
    Debug::LogWarning("No hay configuracion guardada");
    Debug::Log("Datos guardados");
    Debug::LogAssertion("assert");
    EXPECT_FALSE(Shown());
}

TEST_F(ErrorHandlePopUpTest, AFailingComponentIsShownAndTheWindowClosesWithASound) {
    GameObject::Create("Thrower")->AddComponent<ErrorPopUpThrower>();
    // The component's Update runs in this frame. The engine catches what it throws and logs it as
    // an exception, with the component and method as the stack line.
    t.Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Error:\nthe fan broke\nErrorPopUpThrower.Update ()");
    // The thrower has to go before the click, or its next Update would throw again and could
    // reopen the window that is about to close.
    Object::Destroy(GameObject::Find("Thrower"));

    const std::size_t before = Presses();
    Click(t, "Close Error");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Presses(), before + 1);
    // Called directly, because a hidden window has no button to click. The count stays at before +
    // 1, so the sound belongs to the change from open to closed and not to the call.
    popUp().ClosePopUp();
    EXPECT_EQ(Presses(), before + 1) << "closing a hidden window plays nothing";
}

TEST_F(ErrorHandlePopUpTest, MessagesArePlainTextOfASaneLength) {
    // With rich text off, the tags come out as typed. A message holding markup can neither colour
    // the window nor lose characters.
    Debug::LogException("<color=red>bad</color> <b>", "At ()");
    EXPECT_FALSE(popUp().txtError->supportRichText());
    EXPECT_EQ(Text(), "Error:\n<color=red>bad</color> <b>\nAt ()");

    // The accented letter takes two bytes in UTF-8, here bytes 1000 and 1001. A cut after byte
    // 1000 would leave half of it, so the whole letter has to go and the ellipsis follows the
    // 999th x.
    const std::string huge = std::string(999, 'x') + "\u00e9" + std::string(50000, 'y');
    Debug::LogException(huge, std::string(5000, 's'));
    // Message and stack are limited separately, hence twice the limit. The 40 extra bytes leave
    // room for the 7 bytes of "Error:\n", the line break between the parts and an ellipsis of 3
    // bytes for each.
    EXPECT_LT(Text().size(), 2 * ErrorHandlePopUp::kMaxPartBytes + 40);
    EXPECT_EQ(Text().find("\u00e9"), std::string::npos) << "a character is never cut in half";
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the expected part.
    EXPECT_EQ(Text().rfind("Error:\n" + std::string(999, 'x') + "\u2026\n", 0), 0u);

    // A text shown directly has no stack part, so no line break follows it, unlike an exception
    // with an empty stack.
    popUp().ShowError("<i>plain</i>");
    EXPECT_EQ(Text(), "Error:\n<i>plain</i>");
}

TEST_F(ErrorHandlePopUpTest, OnlyTheFirstPopUpListensAndItOutlivesSceneChanges) {
    // Kept as a bare pointer and used only before the scene change. The test compares its address
    // with the instance to show that the first pop-up keeps its place.
    auto* second = GameObject::Create("Second PopUp")->AddComponent<ErrorHandlePopUp>();
    second->PopUp_Window = GameObject::Create("Second Window");
    second->PopUp_Window->SetActive(false);
    second->Initialize();
    EXPECT_NE(ErrorHandlePopUp::Instance().get(), second);

    SceneManager::LoadScene("Main Menu");
    // A scene change waits for a frame to run, so the exception below is logged only once the new
    // menu stands.
    t.RunFrames(2);
    Debug::LogException("After the reload", "");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(t.log().Count("After the reload", LogType::Exception), 1);
}

// Does without the fixture, which marks the start-up windows as seen: here the notice has to
// appear. "Close Error" is clicked while both windows are open, so the click reaches it only if
// the pop-up lies on top. "Got It" then shows that the notice underneath still works.
TEST(ErrorHandlePopUpOverTest, ItLiesOverAWindowThatCoversTheWholeScene) {
    TestEngine t{31.0};
    Gloamwick::testing::OpenMainMenu(t);
    t.Step();
    ASSERT_TRUE(GameObject::Find("Beta Warning Window")) << "a first start: the notice covers the menu";
    Debug::LogException("Boom", "At ()");
    Click(t, "Close Error");
    EXPECT_FALSE(ErrorHandlePopUp::Instance()->PopUp_Window->activeSelf());
    Click(t, "Got It");
    EXPECT_FALSE(GameObject::Find("Beta Warning Window"));
}

// What the start found in the store, told once in the player's language.
enum class StoreState {
    Healthy,
    // One extra entry holds a bare number where the others hold objects. The rest of the file is
    // sound and there is no copy.
    EntryDropped,
    // The file can be read, but the achievements record inside it lacks its last 10 characters.
    RecordDamaged,
    NothingReadable,
    // The file on disk is whole, but opening it fails with an input/output error. The contents are
    // unknown rather than damaged, which is why this case has a text of its own.
    ReadFails,
    // The type key of the SaveData entry is changed from string to strinG, 20 characters replaced
    // by 20, so just this entry is lost from the main file while the copy still has it.
    EntryTakenFromCopy,
    Missing,
    SettingsDamaged
};

struct StoreNoticeCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    StoreState state;
    const char* language;
    std::optional<std::string> text;  // the window's text; none: no window
};

class StoreNoticeTest : public ::testing::TestWithParam<StoreNoticeCase> {
protected:
    // The start loads its scenes by name, so they have to be registered before the first test
    // runs.
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    // The preferences may still hold the address of readFails, which is declared after the engine
    // and so destroyed before it. Taking the pointer back here keeps the engine from using it
    // while shutting down.
    void TearDown() override { t.engine().Prefs().SetFileAccess(nullptr); }

    TestEngine t{31.0};
    engine::testing::FailingFileAccess readFails{engine::testing::FailingFileAccess::Call::Open, EIO, 1};
};

// Builds the store for one state, starts the game as a player would and reads the window. The
// damage goes in layers: first single records, then the file made of them, then access to the
// file.
TEST_P(StoreNoticeTest, ARealStartTellsWhatTheStoreMetOnceInThePlayersLanguage) {
    const StoreNoticeCase& c = GetParam();
    const auto language = std::string(c.language) == "es" ? SettingsManager::Settings::Language::Spanish
                                                          : SettingsManager::Settings::Language::English;
    // The settings record carries the language, so in the states where it can be read the notice
    // follows the stored choice.
    std::map<std::string, std::string> records = {{"SaveData", stored_files::kProgress},
                                                  {"Achievements", stored_files::kUnlocks},
                                                  {"Settings", stored_files::SettingsIn(language)}};
    if (c.state == StoreState::RecordDamaged)
        records["Achievements"] = stored_files::kUnlocks.substr(0, stored_files::kUnlocks.size() - 10);
    if (c.state == StoreState::SettingsDamaged)
        records["Settings"] = records["Settings"].substr(0, records["Settings"].size() - 5);
    std::string file = stored_files::PreferenceFile(records);
    // Position 1 is just after the opening brace, so the new entry comes first and its trailing
    // comma joins it to the others.
    if (c.state == StoreState::EntryDropped) file.insert(1, R"("Broken":5,)");
    // The copy is written while the text is still sound. Moved below the next steps, it would hold
    // the same damage as the main file and there would be nothing good to load.
    if (c.state == StoreState::NothingReadable || c.state == StoreState::EntryTakenFromCopy ||
        c.state == StoreState::Missing)
        stored_files::WriteFile(t.dataDir() / "prefs.json.last-good", file);
    if (c.state == StoreState::NothingReadable) file = "\x01\x02 not a store";
    // An entry of the wrong form is dropped: the copy still holds it.
    if (c.state == StoreState::EntryTakenFromCopy)
        file.replace(file.find("\"SaveData\":{\"string\""), 20, "\"SaveData\":{\"strinG\"");
    if (c.state != StoreState::Missing) stored_files::WriteFile(t.dataDir() / "prefs.json", file);
    if (c.state == StoreState::ReadFails) t.engine().Prefs().SetFileAccess(&readFails);
    // The engine was built before these files existed, so they have to be loaded explicitly, with
    // any fault already in place.
    t.engine().Prefs().Load();
    // Where the store cannot say, the device's language is the player's.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(c.language));

    t.engine().LoadFirstScene("Pre Load");
    ASSERT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Main Menu"; }, 120.0));
    t.Step();
    const auto popUp = ErrorHandlePopUp::Instance();
    ASSERT_TRUE(popUp);
    // A healthy store has to stay silent in both places: no window for the player and no error in
    // the log.
    if (!c.text) {
        EXPECT_FALSE(popUp->PopUp_Window->activeSelf()) << popUp->txtError->text();
        EXPECT_EQ(t.log().CountType(LogType::Error), 0);
        return;
    }
    ASSERT_TRUE(popUp->PopUp_Window->activeSelf());
    EXPECT_EQ(popUp->txtError->text(), "Error:\n" + *c.text);
    if (c.state == StoreState::SettingsDamaged) {
        EXPECT_EQ(stored_files::DamagedCopies(t.dataDir()).size(), 1u) << "the damaged record is kept aside";
    }

    Click(t, "Close Error");
    EXPECT_FALSE(popUp->PopUp_Window->activeSelf());
    // Asks for the notice again directly, then by way of a fresh menu. Neither may reopen it, so
    // having told it has to outlast the scene.
    popUp->ShowStoreNotice();
    SceneManager::LoadScene("Main Menu");
    t.RunFrames(3);
    EXPECT_FALSE(popUp->PopUp_Window->activeSelf()) << "once in a run";
}

// Expected when no copy is at hand: it promises what could still be read and no more. A dropped
// entry and a damaged record share it.
const std::string kRecoveredEn =
    "Your saved progress was damaged. Everything that could still be read has been recovered, and the damaged file "
    "is kept as a copy.";
const std::string kRecoveredEs =
    "Tu progreso guardado estaba da\u00f1ado. Se ha recuperado todo lo que a\u00fan se pod\u00eda leer, y el archivo "
    "da\u00f1ado se conserva como copia.";
const std::string kLastGoodEn =
    "Your saved progress could not be read, so its last good copy was loaded. Anything saved after that copy may be "
    "missing.";
const std::string kLastGoodEs =
    "No se pudo leer tu progreso guardado, as\u00ed que se ha cargado su \u00faltima copia buena. Puede faltar lo que "
    "se guard\u00f3 despu\u00e9s de esa copia.";
// A failed read does not prove damage, so this text speaks of leaving the file alone and of not
// saving, rather than of recovery.
const std::string kBlockedEn =
    "Your saved progress could not be read. It has been left as it is, and nothing will be saved until you restart "
    "the game.";
const std::string kBlockedEs =
    "No se pudo leer tu progreso guardado. Se ha dejado tal como estaba, y no se guardar\u00e1 nada hasta que "
    "reinicies el juego.";

// Names what came from the copy. Only SaveData is lost in this case, which the player reads as
// levels and secrets.
const std::string kFromCopyEn =
    "Your saved progress was damaged. Everything that could still be read has been kept, and what the damage took "
    "has been recovered from its last good copy: your levels and secrets. The damaged file is kept as a copy.";
const std::string kFromCopyEs =
    "Tu progreso guardado estaba da\u00f1ado. Se ha conservado todo lo que a\u00fan se pod\u00eda leer, y lo que el "
    "da\u00f1o se llev\u00f3 se ha recuperado de su \u00faltima copia buena: tus niveles y secretos. El archivo "
    "da\u00f1ado se conserva como copia.";
const std::string kMissingEn =
    "Your saved progress was missing, so its last good copy was loaded. Anything saved after that copy may be "
    "missing.";
const std::string kMissingEs =
    "Faltaba tu progreso guardado, as\u00ed que se ha cargado su \u00faltima copia buena. Puede faltar lo que se "
    "guard\u00f3 despu\u00e9s de esa copia.";
const std::string kSettingsLostEn = "Your saved settings were damaged. What could not be read is back to its default.";
const std::string kSettingsLostEs =
    "Tu configuraci\u00f3n guardada estaba da\u00f1ada. Lo que no se pudo leer ha vuelto a su valor por defecto.";

// Each of the 8 states runs in both languages, which makes 16 tests. A new state needs two lines
// here and its own step in the test body.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreNoticeTest,
    ::testing::Values(StoreNoticeCase{"HealthyEnglish", StoreState::Healthy, "en", std::nullopt},
                      StoreNoticeCase{"HealthySpanish", StoreState::Healthy, "es", std::nullopt},
                      StoreNoticeCase{"EntryDroppedEnglish", StoreState::EntryDropped, "en", kRecoveredEn},
                      StoreNoticeCase{"EntryDroppedSpanish", StoreState::EntryDropped, "es", kRecoveredEs},
                      StoreNoticeCase{"RecordDamagedEnglish", StoreState::RecordDamaged, "en", kRecoveredEn},
                      StoreNoticeCase{"RecordDamagedSpanish", StoreState::RecordDamaged, "es", kRecoveredEs},
                      StoreNoticeCase{"NothingReadableEnglish", StoreState::NothingReadable, "en", kLastGoodEn},
                      StoreNoticeCase{"NothingReadableSpanish", StoreState::NothingReadable, "es", kLastGoodEs},
                      StoreNoticeCase{"ReadFailsEnglish", StoreState::ReadFails, "en", kBlockedEn},
                      StoreNoticeCase{"ReadFailsSpanish", StoreState::ReadFails, "es", kBlockedEs},
                      StoreNoticeCase{"EntryTakenFromCopyEnglish", StoreState::EntryTakenFromCopy, "en", kFromCopyEn},
                      StoreNoticeCase{"EntryTakenFromCopySpanish", StoreState::EntryTakenFromCopy, "es", kFromCopyEs},
                      StoreNoticeCase{"MissingEnglish", StoreState::Missing, "en", kMissingEn},
                      StoreNoticeCase{"MissingSpanish", StoreState::Missing, "es", kMissingEs},
                      StoreNoticeCase{"SettingsDamagedEnglish", StoreState::SettingsDamaged, "en", kSettingsLostEn},
                      StoreNoticeCase{"SettingsDamagedSpanish", StoreState::SettingsDamaged, "es", kSettingsLostEs}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Losses no copy can mend, told in the player's language.
class StoreLossNoticeTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    // The failing file access of the full-disk test is a local of the test body and already gone
    // by now, so its address must not stay behind in the preferences.
    void TearDown() override { t.engine().Prefs().SetFileAccess(nullptr); }

    // Any file a test needs has to be written before this call, since it starts with the load. The
    // locale comes from the parameter, because these tests write no settings record that could
    // name a language.
    void StartToTheMenu() {
        t.engine().Prefs().Load();
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(GetParam()));
        t.engine().LoadFirstScene("Pre Load");
        ASSERT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Main Menu"; }, 120.0));
        t.Step();
    }
    bool Spanish() const { return std::string(GetParam()) == "es"; }
    ErrorHandlePopUp& popUp() { return *ErrorHandlePopUp::Instance(); }

    TestEngine t{31.0};
};

TEST_P(StoreLossNoticeTest, AStoreResetToNothingSaysWhereTheDamagedFileIsKept) {
    stored_files::WriteFile(t.dataDir() / "prefs.json", "\x01\x02 not a store");
    // The copy breaks off in the middle of its first entry, so neither file can be used and the
    // game has to start afresh.
    stored_files::WriteFile(t.dataDir() / "prefs.json.last-good", "{\"SaveData\": ");
    StartToTheMenu();
    std::string kept;
    // The end of the kept file's name is not known here, so the folder is searched by prefix. The
    // full path is needed below, because the notice names it.
    for (const auto& entry : std::filesystem::directory_iterator(t.dataDir()))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) kept = entry.path().string();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(stored_files::ReadFile(kept), "\x01\x02 not a store");
    ASSERT_TRUE(popUp().PopUp_Window->activeSelf());
    const std::string text =
        Spanish() ? "No se pudo leer tu progreso guardado ni se encontr\u00f3 una copia buena, as\u00ed que el juego "
                    "empieza de cero. El archivo da\u00f1ado se conserva como " +
                        kept + "."
                  : "Your saved progress could not be read, and no good copy of it was found, so the game starts "
                    "afresh. The damaged file is kept as " +
                        kept + ".";
    EXPECT_EQ(popUp().txtError->text(), "Error:\n" + text);
}

// The disk fills during the run: the first save that fails is told with
// what it did not save, later ones are not, and no line says it was saved.
TEST_P(StoreLossNoticeTest, TheFirstSaveThatFailsOnAFullDiskIsToldOnce) {
    Gloamwick::testing::MarkStartUpWindowsSeen();
    StartToTheMenu();
    // An ordinary start shows nothing, so the window checked further down can only come from the
    // failed save.
    ASSERT_FALSE(popUp().PopUp_Window->activeSelf()) << popUp().txtError->text();
    const std::string before = stored_files::ReadFile(t.dataDir() / "prefs.json");
    engine::testing::FailingFileAccess full{engine::testing::FailingFileAccess::Call::Write, ENOSPC, 1000};
    // Set only after the start, so loading and the first saves work normally and just the later
    // writes meet the full disk.
    t.engine().Prefs().SetFileAccess(&full);
    // Drops the lines of the successful start, so the counts below cover only the saves that fail.
    t.log().Clear();

    GPGSManager::Instance()->UnlockAchievement("AUCH!");
    t.Step();
    ASSERT_TRUE(popUp().PopUp_Window->activeSelf());
    // The menu's own entries, changed since the last save, are the other
    // preferences.
    const std::string text = Spanish() ? "No se pudo guardar la partida. No se ha guardado: tus logros, otras "
                                         "preferencias. El juego lo intentar\u00e1 de nuevo en cada guardado."
                                       : "The game could not be saved. Not saved: your achievements, other "
                                         "preferences. The game tries again at each save.";
    EXPECT_EQ(popUp().txtError->text(), "Error:\n" + text);
    // This line reports saved achievements, so it must not appear when the write failed.
    EXPECT_EQ(t.log().Count("Logros guardados"), 0);
    EXPECT_TRUE(t.log().Contains("No space left on device"));

    // The window has to be closed first, or a second notice could not be told from the first one
    // still standing.
    Click(t, "Close Error");
    GPGSManager::Instance()->UnlockAchievement("No More Fans");
    t.RunFrames(3);
    EXPECT_FALSE(popUp().PopUp_Window->activeSelf()) << "once in a run";
    EXPECT_EQ(t.log().Count("Logros guardados"), 0);
    // A failed save has to leave the old file byte for byte as it was, not cut short or half
    // written.
    EXPECT_EQ(stored_files::ReadFile(t.dataDir() / "prefs.json"), before);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreLossNoticeTest, ::testing::Values("en", "es"),
                         [](const auto& tested) { return std::string(tested.param); });

}  // namespace
