/*
 * Checks the settings screen in both directions: the controls take the stored settings when it is
 * shown, and a change in a control is applied and stored. Each test starts with a settings record
 * in the store, mostly kStored, opens the menu and then the screen. Whether something was written
 * is seen in the stored text and in the log line of the save. The flags cheking and
 * changingLanguage make the screen's setters do nothing while they are set, and the last test sets
 * them by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "Levels/MainMenu/SettingsMenu.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/QualitySettings.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Toggle.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;
using engine::testing::Choose;
using engine::testing::Click;
using Gloamwick::OtherLevels::SettingsMenu;

namespace {

// Low quality, English, no 3D sound, high frame rate: nothing a default has.
constexpr const char* kStored = R"({"settingsAndroid":{"graphics":1,"highFps":true},"language":0,"sound3D":false})";

class SettingsScreenTest : public MenuScreenTest {
protected:
    void Open(const char* settings = kStored) { OpenMainMenu(t, Stored().Settings(settings)); }
    void ShowSettings() {
        Click(t, "Settings");
        ASSERT_TRUE(Shown("Settings Screen"));
    }
    SettingsMenu& screen() { return *Named("Settings Screen")->GetComponent<SettingsMenu>(); }
    std::string StoredSettings() { return PlayerPrefs::GetString("Settings"); }
    // Looks for the save message together with the text stored at this moment, so a save of other
    // settings is not counted.
    int SettingsWrites() { return t.log().Count("Configuracion guardada\n" + StoredSettings()); }
    std::vector<std::string> Options(Dropdown& d) {
        std::vector<std::string> texts;
        for (const auto& o : d.options) texts.push_back(o.text);
        return texts;
    }
};

TEST_F(SettingsScreenTest, ShowingTheScreenFillsTheControlsAndWritesNothing) {
    Open();
    t.log().Clear();
    // Whatever the scene left visible, each showing hides the desktop group.
    Named("Desktop Settings")->SetActive(true);
    // Both groups are put into the wrong state first, so the checks below can hold only if the
    // showing corrects them.
    Named("Phone Settings")->SetActive(false);
    // The second pass fills controls that already have their values, which must not write anything
    // either.
    for (int shown = 0; shown < 2; ++shown) {
        ShowSettings();
        EXPECT_EQ(Options(*screen().graphicsDropdown), (std::vector<std::string>{"High", "Medium", "Low"}));
        // The entry is the stored value plus one: the stored 1 selects entry 2, "Low".
        EXPECT_EQ(screen().graphicsDropdown->value(), 2);
        EXPECT_EQ(screen().languageDropdown->value(), 0);
        EXPECT_FALSE(screen().sound3dToggle->isOn());
        EXPECT_TRUE(screen().highFpsToggle->isOn());
        // The filling is over, so the flag has to be down again; left up, it would swallow the
        // player's changes.
        EXPECT_FALSE(screen().cheking);
        EXPECT_FALSE(Shown("Desktop Settings"));
        EXPECT_TRUE(Shown("Phone Settings"));
        EXPECT_FALSE(Shown("Volume"));
        Click(t, BackOf("Settings Screen"));
    }
    EXPECT_EQ(StoredSettings(), kStored);
    EXPECT_FALSE(t.log().Contains("Configuracion guardada")) << "no setter ran";
}

TEST_F(SettingsScreenTest, EachQualityEntryStoresItsValue) {
    struct Case {
        int entry;
        int stored;
        int qualityLevel;
    };
    // Begins with the stored value 0, which is entry 1.
    Open(R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})");
    ShowSettings();
    // Entry 0 stores -1, entry 1 stores 0 and entry 2 stores 1, while the quality level equals the
    // entry. The order 0, 2, 1 makes every choice a real change, as the screen opens on entry 1.
    for (const Case c : {Case{0, -1, 0}, Case{2, 1, 2}, Case{1, 0, 1}}) {
        Choose(t, "Quality", c.entry);
        EXPECT_EQ(SettingsManager::Instance()->GetGraphics(), c.stored) << c.entry;
        EXPECT_NE(StoredSettings().find("\"graphics\":" + std::to_string(c.stored)), std::string::npos) << c.entry;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.qualityLevel) << c.entry;
    }
}

TEST_F(SettingsScreenTest, TheSameLanguageChangesNothingAndSpanishIsAppliedStoredAndShown) {
    Open();
    ShowSettings();
    t.log().Clear();
    // English is already selected, so choosing it again must neither save nor write a log line.
    Choose(t, "Language", 0);
    EXPECT_EQ(StoredSettings(), kStored);
    EXPECT_FALSE(t.log().Contains("Configuracion guardada"));

    Choose(t, "Language", 1);
    EXPECT_EQ(SettingsManager::Instance()->settings().language, SettingsManager::Settings::Language::Spanish);
    EXPECT_NE(StoredSettings().find("\"language\":1"), std::string::npos);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "es");
    // One choice makes one save, even though the language is both applied and stored.
    EXPECT_EQ(SettingsWrites(), 1);
    EXPECT_FALSE(screen().changingLanguage);

    // The dropdown's texts are filled when the screen is shown, so it is closed and opened again
    // before the Spanish names are expected.
    Click(t, BackOf("Settings Screen"));
    ShowSettings();
    EXPECT_EQ(Options(*screen().graphicsDropdown), (std::vector<std::string>{"Alto", "Medio", "Bajo"}));
    EXPECT_EQ(screen().languageDropdown->value(), 1);
}

TEST_F(SettingsScreenTest, TheTogglesStoreSoundAndFrameRate) {
    Open();
    ShowSettings();
    Click(t, "3D Sound");
    EXPECT_TRUE(SettingsManager::Instance()->GetSound3D());
    Click(t, "High FPS");
    EXPECT_FALSE(SettingsManager::Instance()->settings().settingsAndroid.highFps);
    // The whole record is compared, which also shows that the graphics value and the language were
    // left alone.
    EXPECT_EQ(StoredSettings(), R"({"settingsAndroid":{"graphics":1,"highFps":false},"language":0,"sound3D":true})");
    // The high rate aims at 61 frames a second and the normal one at 31; the second click brings
    // the high one back.
    EXPECT_EQ(Application::targetFrameRate(), 31);
    Click(t, "High FPS");
    EXPECT_EQ(Application::targetFrameRate(), 61);
}

TEST_F(SettingsScreenTest, ChangesArriveOnlyWhileTheScreenIsNotFillingItself) {
    Open();
    ShowSettings();
    // Raised by hand to stand for a screen in the middle of filling itself. All four values passed
    // below differ from kStored, so a setter that ignored the flag would change the record.
    screen().cheking = true;
    screen().SetGraphics(0);
    screen().SetLanguage(1);
    screen().SetSound3D(true);
    screen().SetHighFps(false);
    screen().cheking = false;
    // Now only the second flag is up: it alone has to stop a further language change while one is
    // running.
    screen().changingLanguage = true;
    screen().SetLanguage(1);
    screen().changingLanguage = false;
    EXPECT_EQ(StoredSettings(), kStored);
}

}  // namespace
