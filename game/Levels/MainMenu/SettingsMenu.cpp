/*
 * Carries settings both ways between the menu's controls and the settings manager. CheckSettings
 * fills the controls from the manager with `cheking` raised, and the Set methods pass a control's
 * value on to the manager unless that flag is up. Without the flag, a control that reports being
 * filled would write its value back as if the player had chosen it.
 */
#include "Levels/MainMenu/SettingsMenu.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Toggle.h"

namespace Gloamwick::OtherLevels {
namespace {

using Graphics = SettingsManager::Settings::SettingsAndroid::Graphics;
using Language = SettingsManager::Settings::Language;

struct QualityName {
    Graphics value;
    const char* name;
};
// Every quality value with its member name, in value order.
constexpr QualityName kQualities[] = {{Graphics::High, "High"}, {Graphics::Medium, "Medium"}, {Graphics::Low, "Low"}};
// Added to a dropdown index to get the quality value, which holds only while the values in the
// list run on from High without gaps.
constexpr int kSmallestGraphics = static_cast<int>(Graphics::High);

// The lambda takes an unsigned char because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void SettingsMenu::OnEnable() {
    for (const auto& pc : settingsPC) pc->SetActive(false);
    for (const auto& phone : settingsAndroid) phone->SetActive(true);
    CheckSettings();
}

void SettingsMenu::CheckSettings() {
    cheking = true;
    CheckGraphics();
    CheckLanguage();
    CheckSound3D();
    CheckHighFps();
    cheking = false;
}

void SettingsMenu::CheckGraphics() {
    // Emptied first, since the options are added anew on each enable, with labels translated
    // again.
    graphicsDropdown->ClearOptions();
    std::vector<std::string> labels;
    std::map<int, int> positions;
    const auto settings = SettingsManager::Instance();
    for (const QualityName& quality : kQualities) {
        labels.push_back(settings->Translate("quality_" + Lower(quality.name)));
        // The label is already in the list, so its position is the size minus one: 0 for High, 1
        // for Medium, 2 for Low.
        positions[static_cast<int>(quality.value)] = static_cast<int>(labels.size()) - 1;
    }
    graphicsDropdown->AddOptions(labels);
    const auto found = positions.find(settings->GetGraphics());
    // A stored value outside the list shows as the value 0.
    graphicsDropdown->SetValue(found != positions.end() ? found->second : -kSmallestGraphics);
}

void SettingsMenu::CheckLanguage() {
    languageDropdown->SetValue(static_cast<int>(SettingsManager::Instance()->settings().language));
}

void SettingsMenu::CheckSound3D() { sound3dToggle->SetIsOn(SettingsManager::Instance()->GetSound3D()); }

void SettingsMenu::CheckHighFps() {
    highFpsToggle->SetIsOn(SettingsManager::Instance()->settings().settingsAndroid.highFps);
}

void SettingsMenu::SetGraphics(int index) {
    if (cheking) return;
    SettingsManager::Instance()->SetGraphics(index + kSmallestGraphics);
}

void SettingsMenu::SetLanguage(int new_leng) {
    // `changingLanguage` turns away a call that arrives while SetLanguage is still running further
    // up the stack.
    if (cheking || changingLanguage) return;
    if (new_leng == static_cast<int>(SettingsManager::Instance()->settings().language)) return;
    // Cleared however the change ends, or the language could never change again.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{changingLanguage};
    changingLanguage = true;
    SettingsManager::Instance()->SetLanguage(static_cast<Language>(new_leng));
}

void SettingsMenu::SetSound3D(bool value) {
    if (cheking) return;
    SettingsManager::Instance()->SetSound3D(value);
}

void SettingsMenu::SetHighFps(bool isHighFps) {
    if (cheking) return;
    SettingsManager::Instance()->SetHighFps(isHighFps);
}

}  // namespace Gloamwick::OtherLevels
