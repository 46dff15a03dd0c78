#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace Gloamwick::OtherLevels {

// The settings screen: shows the stored settings each time it opens and hands
// every change the player makes to the settings manager, which applies and
// stores it.
class SettingsMenu : public engine::Behaviour {
public:
    // Option k is the language value k (0 English, 1 Spanish).
    engine::Ref<engine::Dropdown> languageDropdown;
    // Its options are built here, one per quality value in value order.
    engine::Ref<engine::Dropdown> graphicsDropdown;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Toggle> sound3dToggle;
    // The desktop controls are hidden and the phone ones shown on each opening.
    std::vector<engine::Ref<engine::GameObject>> settingsPC;
    std::vector<engine::Ref<engine::GameObject>> settingsAndroid;
    engine::Ref<engine::GameObject> monitorConfrimation;
    engine::Ref<engine::Dropdown> resolutionDropdown;
    engine::Ref<engine::Dropdown> monitorDropdown;
    engine::Ref<engine::Toggle> fullscreenToggle;
    engine::Ref<engine::Toggle> vSyncToggle;
    engine::Ref<engine::Toggle> highFpsToggle;
    // While the controls are filled from the settings, every setter does nothing.
    bool cheking = false;
    // While a language change is being passed on, another one is ignored.
    bool changingLanguage = false;

    void SetGraphics(int index);
    void SetLanguage(int new_leng);
    void SetSound3D(bool value);
    void SetHighFps(bool isHighFps);

    void CheckSettings();
    void CheckGraphics();
    void CheckLanguage();
    void CheckSound3D();
    void CheckHighFps();

    void OnEnable() override;
};

}  // namespace Gloamwick::OtherLevels
