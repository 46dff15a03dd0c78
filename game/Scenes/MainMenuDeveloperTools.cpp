#include <memory>

#include "Core/Debug/GetFPS.h"
#include "Core/Debug/TryFixA12.h"
#include "Levels/MainMenu/DevMenu.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

// "Dev Menu" on the main panel opens the developer panel: "Force Level" and
// "Go" jump to a scene through the loading scene, "Delete Data" wipes the
// store and starts the game again. Both, and the frame-rate counter in the
// top-left corner, show only in a developer build.
void BuildDeveloperTools(engine::GameObject* canvas, engine::GameObject* menu) {
    using Gloamwick::OtherLevels::DevMenu;
    auto* open = MakeButton(menu, "Dev Menu", {760.0f, 460.0f}, "Dev Menu", {300.0f, 90.0f});
    auto* panel = MakeScreen(canvas, "Developer Panel", "dev_panel");
    auto* force = MakeDropdown(panel, "Force Level", {0.0f, 160.0f}, "dev_force_level",
                               {"Level 1", "Level 2", "Level 3", "Thanks For Playing", "Final Trailer"});
    auto* go = MakeButton(panel, "Go", {420.0f, 160.0f}, "Go", {200.0f, 90.0f});
    auto* wipe = MakeButton(panel, "Delete Data", {0.0f, -60.0f}, "Delete Data", {420.0f, 100.0f});

    auto* dev = engine::GameObject::Create("Developer Tools")->AddComponent<DevMenu>();
    dev->devMenu = open->gameObject();
    // A short click, long enough to be heard over the menu's ambience.
    dev->pressButton = std::make_shared<const engine::AudioClip>("Button Press", 0.15f);
    force->onValueChanged.AddCall(dev, "SelectForceLevel", &DevMenu::SelectForceLevel);
    go->onClick.AddCall(dev, "ForceLevel");
    wipe->onClick.AddCall(dev, "DeleteData");
    OpensOnClick(open, panel);
    panel->SetActive(false);

    // Top level, as it stays across scene loads in a developer build.
    auto* counter = engine::GameObject::Create("FPS Counter");
    auto* fps = counter->AddComponent<GetFPS>();
    auto* display = Place(engine::GameObject::Create("FPS Display", counter), {120.0f, 1050.0f}, {220.0f, 50.0f});
    auto* label = display->AddComponent<engine::Text>();
    label->SetFontSize(28);
    label->raycastTarget = false;
    fps->ui = label;
    fps->gb_ui = display;
    display->SetActive(false);

    engine::GameObject::Create("Graphics Workaround")->AddComponent<TryFixA12>();

    Require(dev->devMenu && fps->ui && fps->gb_ui, "Main Menu", "the developer panel and the frame-rate counter");
}

}  // namespace Gloamwick::Scenes
