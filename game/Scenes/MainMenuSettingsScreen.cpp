/*
 * Builds the settings screen and connects it to a SettingsMenu component placed on the screen
 * object itself. The controls are made first and stored in that component's fields, then the
 * quality, language, sound and frame-rate controls are bound to its setters through those fields.
 * Language and sound hang directly on the screen, so they do not depend on whether the phone or
 * the desktop group is shown.
 */
#include "Levels/MainMenu/SettingsMenu.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace Gloamwick::Scenes {

// The settings screen: quality, language, 3D sound and high frame rate, with
// the desktop group (volume, display) kept in the scene but hidden.
void BuildSettingsScreen(engine::GameObject* canvas, engine::GameObject* menu) {
    using Gloamwick::OtherLevels::SettingsMenu;
    auto* open = MakeButton(menu, "Settings", {-140.0f, -20.0f}, "");
    Localize(CaptionOf(open), "b_settings");
    auto* screen = MakeScreen(canvas, "Settings Screen", "b_settings");
    auto* settings = screen->AddComponent<SettingsMenu>();

    // Groups covering the screen, without a graphic of their own.
    const auto group = [](engine::GameObject* parent, const char* name) {
        // A group is centred and as large as the canvas, so positions inside it match positions on
        // the screen. That lets controls with different parents form one column at x = 200:
        // quality at 240, language at 120, sound at 0 and high frame rate at -120.
        return Place(engine::GameObject::Create(name, parent), {0.0f, 0.0f}, {1920.0f, 1080.0f});
    };
    auto* phone = group(screen, "Phone Settings");
    auto* desktop = group(screen, "Desktop Settings");
    // The quality labels are filled in each time the screen opens.
    settings->graphicsDropdown = MakeDropdown(phone, "Quality", {200.0f, 240.0f}, "s_quality", {});
    settings->highFpsToggle = MakeToggle(phone, "High FPS", {200.0f, -120.0f}, "s_high_fps");
    settings->languageDropdown =
        MakeDropdown(screen, "Language", {200.0f, 120.0f}, "s_language", {"English", "Español"});
    settings->sound3dToggle = MakeToggle(screen, "3D Sound", {200.0f, 0.0f}, "s_sound3d");

    auto* volume = Place(engine::GameObject::Create("Volume", desktop), {200.0f, -240.0f}, {420.0f, 40.0f});
    volume->AddComponent<engine::Image>();
    settings->volumeSlider = volume->AddComponent<engine::Slider>();
    settings->resolutionDropdown = MakeDropdown(desktop, "Resolution", {200.0f, 360.0f}, "s_resolution", {"1920x1080"});
    settings->monitorDropdown = MakeDropdown(desktop, "Monitor", {800.0f, 360.0f}, "s_monitor", {"1"});
    settings->fullscreenToggle = MakeToggle(desktop, "Full Screen", {800.0f, 240.0f}, "s_fullscreen");
    settings->vSyncToggle = MakeToggle(desktop, "VSync", {800.0f, 120.0f}, "s_vsync");
    settings->monitorConfrimation = group(desktop, "Display Confirmation");
    // The confirmation has its own active flag, so showing the desktop group does not bring it up
    // as well.
    settings->monitorConfrimation->SetActive(false);
    settings->settingsPC = {desktop};
    settings->settingsAndroid = {phone};

    // These bindings go through the fields filled above, so they must come after the controls are
    // made. Each gives the operation twice, as a name and as a member pointer; change both
    // together when renaming a setter.
    settings->graphicsDropdown->onValueChanged.AddCall(settings, "SetGraphics", &SettingsMenu::SetGraphics);
    settings->languageDropdown->onValueChanged.AddCall(settings, "SetLanguage", &SettingsMenu::SetLanguage);
    settings->sound3dToggle->onValueChanged.AddCall(settings, "SetSound3D", &SettingsMenu::SetSound3D);
    settings->highFpsToggle->onValueChanged.AddCall(settings, "SetHighFps", &SettingsMenu::SetHighFps);
    OpensOnClick(open, screen);
    screen->SetActive(false);

    Require(
        settings->graphicsDropdown && settings->languageDropdown && settings->sound3dToggle && settings->highFpsToggle,
        "Main Menu", "the settings screen's controls");
}

}  // namespace Gloamwick::Scenes
