#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/Text.h"
#include "StoredFiles.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/FailingFileAccess.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::TestEngine;

class ErrorPopUpThrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("the fan broke"); }
};

namespace {

class ErrorHandlePopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gloamwick::testing::MarkStartUpWindowsSeen();
        Gloamwick::testing::OpenMainMenu(t);
        t.Step();
        ASSERT_TRUE(ErrorHandlePopUp::Instance());
    }
    ErrorHandlePopUp& popUp() { return *ErrorHandlePopUp::Instance(); }
    bool Shown() { return popUp().PopUp_Window->activeSelf(); }
    const std::string& Text() { return popUp().txtError->text(); }
    std::size_t Presses() { return SingleSound2D::Instance()->output->played().size(); }

    TestEngine t{31.0};
};

TEST_F(ErrorHandlePopUpTest, AnExceptionShowsItsMessageAndTheFirstTwoStackLines) {
    ASSERT_FALSE(Shown());
    struct Case {
        const char* stack;
        const char* text;
    };
    const Case cases[] = {
        {"", "Error:\nBoom\n"},
        {"Level1.GameController.Update ()", "Error:\nBoom\nLevel1.GameController.Update ()"},
        {"A ()\nB ()\nC ()\nD ()\nE ()", "Error:\nBoom\nA ()\nB ()"},
        {"A ()\n", "Error:\nBoom\nA ()\n"},
    };
    for (const Case& c : cases) {
        Debug::LogException("Boom", c.stack);
        EXPECT_TRUE(Shown()) << c.stack;
        EXPECT_EQ(Text(), c.text) << c.stack;
    }
    Debug::LogException("Second", "Later ()");
    EXPECT_EQ(Text(), "Error:\nSecond\nLater ()") << "the newest replaces the text; no queue";
}

TEST_F(ErrorHandlePopUpTest, TheGamesOwnLogLinesNeverReachThePlayer) {
    Debug::LogError("Error al guardar");
    Debug::LogWarning("No hay configuracion guardada");
    Debug::Log("Datos guardados");
    Debug::LogAssertion("assert");
    EXPECT_FALSE(Shown());
}

TEST_F(ErrorHandlePopUpTest, AFailingComponentIsShownAndTheWindowClosesWithASound) {
    GameObject::Create("Thrower")->AddComponent<ErrorPopUpThrower>();
    t.Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Error:\nthe fan broke\nErrorPopUpThrower.Update ()");
    Object::Destroy(GameObject::Find("Thrower"));

    const std::size_t before = Presses();
    Click(t, "Close Error");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Presses(), before + 1);
    popUp().ClosePopUp();
    EXPECT_EQ(Presses(), before + 1) << "closing a hidden window plays nothing";
}

TEST_F(ErrorHandlePopUpTest, MessagesArePlainTextOfASaneLength) {
    Debug::LogException("<color=red>bad</color> <b>", "At ()");
    EXPECT_FALSE(popUp().txtError->supportRichText());
    EXPECT_EQ(Text(), "Error:\n<color=red>bad</color> <b>\nAt ()");

    const std::string huge = std::string(999, 'x') + "\u00e9" + std::string(50000, 'y');
    Debug::LogException(huge, std::string(5000, 's'));
    EXPECT_LT(Text().size(), 2 * ErrorHandlePopUp::kMaxPartBytes + 40);
    EXPECT_EQ(Text().find("\u00e9"), std::string::npos) << "a character is never cut in half";
    EXPECT_EQ(Text().rfind("Error:\n" + std::string(999, 'x') + "\u2026\n", 0), 0u);

    popUp().ShowError("<i>plain</i>");
    EXPECT_EQ(Text(), "Error:\n<i>plain</i>");
}

TEST_F(ErrorHandlePopUpTest, OnlyTheFirstPopUpListensAndItOutlivesSceneChanges) {
    auto* second = GameObject::Create("Second PopUp")->AddComponent<ErrorHandlePopUp>();
    second->PopUp_Window = GameObject::Create("Second Window");
    second->PopUp_Window->SetActive(false);
    second->Initialize();
    EXPECT_NE(ErrorHandlePopUp::Instance().get(), second);

    SceneManager::LoadScene("Main Menu");
    t.RunFrames(2);
    Debug::LogException("After the reload", "");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(t.log().Count("After the reload", LogType::Exception), 1);
}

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
enum class StoreState { Healthy, EntryDropped, RecordDamaged, NothingReadable, ReadFails };

struct StoreNoticeCase {
    const char* name;
    StoreState state;
    const char* language;
    std::optional<std::string> text;  // the window's text; none: no window
};

class StoreNoticeTest : public ::testing::TestWithParam<StoreNoticeCase> {
protected:
    static void SetUpTestSuite() { Gloamwick::Scenes::RegisterAll(); }
    void TearDown() override { t.engine().Prefs().SetFileAccess(nullptr); }

    TestEngine t{31.0};
    engine::testing::FailingFileAccess readFails{engine::testing::FailingFileAccess::Call::Open, EIO, 1};
};

TEST_P(StoreNoticeTest, ARealStartTellsWhatTheStoreMetOnceInThePlayersLanguage) {
    const StoreNoticeCase& c = GetParam();
    const auto language = std::string(c.language) == "es" ? SettingsManager::Settings::Language::Spanish
                                                          : SettingsManager::Settings::Language::English;
    std::map<std::string, std::string> records = {{"SaveData", stored_files::kProgress},
                                                  {"Achievements", stored_files::kUnlocks},
                                                  {"Settings", stored_files::SettingsIn(language)}};
    if (c.state == StoreState::RecordDamaged)
        records["Achievements"] = stored_files::kUnlocks.substr(0, stored_files::kUnlocks.size() - 10);
    std::string file = stored_files::PreferenceFile(records);
    if (c.state == StoreState::EntryDropped) file.insert(1, R"("Broken":5,)");
    if (c.state == StoreState::NothingReadable) {
        stored_files::WriteFile(t.dataDir() / "prefs.json.last-good", file);
        file = "\x01\x02 not a store";
    }
    stored_files::WriteFile(t.dataDir() / "prefs.json", file);
    if (c.state == StoreState::ReadFails) t.engine().Prefs().SetFileAccess(&readFails);
    t.engine().Prefs().Load();
    // Where the store cannot say, the device's language is the player's.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(c.language));

    t.engine().LoadFirstScene("Pre Load");
    ASSERT_TRUE(t.RunUntil([] { return SceneManager::GetActiveSceneName() == "Main Menu"; }, 120.0));
    t.Step();
    const auto popUp = ErrorHandlePopUp::Instance();
    ASSERT_TRUE(popUp);
    if (!c.text) {
        EXPECT_FALSE(popUp->PopUp_Window->activeSelf()) << popUp->txtError->text();
        EXPECT_EQ(t.log().CountType(LogType::Error), 0);
        return;
    }
    ASSERT_TRUE(popUp->PopUp_Window->activeSelf());
    EXPECT_EQ(popUp->txtError->text(), "Error:\n" + *c.text);

    Click(t, "Close Error");
    EXPECT_FALSE(popUp->PopUp_Window->activeSelf());
    popUp->ShowStoreNotice();
    SceneManager::LoadScene("Main Menu");
    t.RunFrames(3);
    EXPECT_FALSE(popUp->PopUp_Window->activeSelf()) << "once in a run";
}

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
const std::string kBlockedEn =
    "Your saved progress could not be read. It has been left as it is, and nothing will be saved until you restart "
    "the game.";
const std::string kBlockedEs =
    "No se pudo leer tu progreso guardado. Se ha dejado tal como estaba, y no se guardar\u00e1 nada hasta que "
    "reinicies el juego.";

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
                      StoreNoticeCase{"ReadFailsSpanish", StoreState::ReadFails, "es", kBlockedEs}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
