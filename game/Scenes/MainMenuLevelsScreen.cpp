/*
 * Turns a fixed table of levels into the level select screen and the data behind it. Each table
 * row yields a title, a picture and a play button, and pointers to these go with the row's strings
 * and sprites into one item of the screen's SelectLevelMenu. Title text and picture sprite are not
 * set on the widgets here, only stored in the item. The finished screen starts hidden and opens
 * from the menu's button.
 */
#include <string>

#include "Levels/MainMenu/SelectLevelMenu.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {
namespace {

struct LevelEntry {
    const char* english;
    const char* spanish;
    const char* scene;
    const char* picture;
};
// Row order matters: the row at index k - 1 becomes "Level k" in the object names and the k-th
// place from the left.
constexpr LevelEntry kLevels[] = {
    {"The Office Night", "La noche en la oficina", "Level 1", "Sprites/Levels/level_1"},
    {"The Vent", "El conducto", "Level 2", "Sprites/Levels/level_2"},
    {"The Last Door", "La última puerta", "Level 3", "Sprites/Levels/level_3"},
};

}  // namespace

// The level list: one entry per level side by side, each with its title, its
// picture and "Play Level N".
void BuildLevelsScreen(engine::GameObject* canvas, engine::GameObject* menu) {
    using Gloamwick::OtherLevels::SelectLevelMenu;
    auto* open = MakeButton(menu, "Levels", {-140.0f, 120.0f}, "");
    Localize(CaptionOf(open), "b_levels");
    auto* screen = MakeScreen(canvas, "Level Select", "b_levels");
    auto* list = screen->AddComponent<SelectLevelMenu>();
    // Loaded once, ahead of the loop, as every entry uses the same locked picture.
    const auto locked = engine::Sprite::Load("Sprites/Levels/locked");

    for (int k = 1; k <= static_cast<int>(std::size(kLevels)); ++k) {
        const LevelEntry& level = kLevels[k - 1];
        const std::string name = "Level " + std::to_string(k);
        // Centres fall at x = -600, 0 and 600 for k = 1, 2 and 3; at 520 wide, neighbours stay 80
        // apart.
        auto* entry = Place(engine::GameObject::Create(name + " Entry", screen),
                            {-600.0f + 600.0f * static_cast<float>(k - 1), 0.0f}, {520.0f, 560.0f});
        auto* title = Place(engine::GameObject::Create(name + " Title", entry), {0.0f, 220.0f}, {520.0f, 70.0f})
                          ->AddComponent<engine::Text>();
        title->SetFontSize(Style::kBody);
        title->SetAlignment(engine::TextAnchor::MiddleCenter);
        title->SetColor(Style::kText);
        title->raycastTarget = false;
        auto* picture = Place(engine::GameObject::Create(name + " Picture", entry), {0.0f, 20.0f}, {480.0f, 270.0f})
                            ->AddComponent<engine::Image>();
        picture->raycastTarget = false;
        auto* play = MakeButton(entry, "Play " + name, {0.0f, -220.0f}, "");
        Localize(CaptionOf(play), "b_play");

        SelectLevelMenu::LevelItem item;
        // English first, then Spanish.
        item.levelName = {level.english, level.spanish};
        item.sceneName = level.scene;
        item.levelImage = engine::Sprite::Load(level.picture);
        item.lockedImage = locked;
        item.titleUI = title;
        item.imageUI = picture;
        item.playUI = play;
        list->levels.push_back(std::move(item));
    }
    OpensOnClick(open, screen);
    screen->SetActive(false);

    // Checks the widgets and the scene name only; a sprite that did not load does not stop the
    // build here.
    for (const auto& item : list->levels)
        Require(item.titleUI && item.imageUI && item.playUI && !item.sceneName.empty(), "Main Menu",
                "a level entry's title, picture, play button and scene");
}

}  // namespace Gloamwick::Scenes
