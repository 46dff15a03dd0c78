/*
 * Builds the tutorial's frame, pages, page dots and buttons, and hands them to a TutorialSystem
 * that runs them. The table of page keys drives the construction: each row becomes one page
 * object, and the length of the table sets the width of the dot row. The buttons reach the
 * TutorialSystem by operation name, which relies on that class being registered in
 * RegisterOperations.
 */
#include <string>

#include "Core/Others/TutorialSystem.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/UI/Button.h"
#include "engine/UI/GridLayoutGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {
namespace {

// Two pages per level, in play order: the heading and the text of each.
constexpr const char* kPages[][2] = {
    {"tut_level1", "tut_level1_page1"}, {"tut_level1", "tut_level1_page2"}, {"tut_level2", "tut_level2_page1"},
    {"tut_level2", "tut_level2_page2"}, {"tut_level3", "tut_level3_page1"}, {"tut_level3", "tut_level3_page2"},
};
constexpr float kDot = 28.0f;

engine::Prefab Dot(const char* name, engine::Color color) {
    // The colour is captured by value because the prefab keeps this builder and may run it after
    // Dot has returned.
    return engine::Prefab(name, [color](engine::GameObject* dot) {
        auto* image = Place(dot, {0.0f, 0.0f}, {kDot, kDot})->AddComponent<engine::Image>();
        image->SetColor(color);
        image->raycastTarget = false;
    });
}

}  // namespace

// How to play: a few pages per level with page dots, "Next" and "Previous",
// opened from the menu only.
void BuildTutorialScreen(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* open = MakeButton(menu, "How To Play", {-140.0f, -300.0f}, "");
    Localize(CaptionOf(open), "b_how_to_play");
    auto* frame = MakeScreen(canvas, "Tutorial", "b_how_to_play");
    // Created without a parent, so hiding the frame does not deactivate the component that runs
    // it.
    auto* tutorial = engine::GameObject::Create("Tutorial System")->AddComponent<TutorialSystem>();
    tutorial->PlayOnAwake = false;
    tutorial->frame = frame;

    int number = 0;
    for (const auto& page : kPages) {
        // The pages share one position and size, so they lie on top of each other. The counter
        // rises before use, giving the names "Page 1" to "Page 6".
        auto* display = Place(engine::GameObject::Create("Page " + std::to_string(++number), frame), {0.0f, 40.0f},
                              {1500.0f, 640.0f});
        auto* heading = Place(engine::GameObject::Create("Page Heading", display), {0.0f, 240.0f}, {1400.0f, 90.0f})
                            ->AddComponent<engine::Text>();
        heading->SetFontSize(Style::kHeading);
        heading->SetColor(Style::kAccent);
        heading->raycastTarget = false;
        Localize(heading, page[0]);
        auto* body = Place(engine::GameObject::Create("Page Text", display), {0.0f, -40.0f}, {1400.0f, 420.0f})
                         ->AddComponent<engine::Text>();
        body->SetFontSize(Style::kBody);
        body->SetColor(Style::kText);
        body->raycastTarget = false;
        Localize(body, page[1]);
        // Pages are stored in table order, so reordering the rows of kPages reorders the tutorial.
        tutorial->displays.emplace_back(display);
    }

    // Each page takes one dot and one gap: six pages give (28 + 16) * 6 = 264, enough for the 248
    // that six dots and five gaps fill.
    auto* dots = Place(engine::GameObject::Create("Dots", frame), {0.0f, -330.0f},
                       {(kDot + 16.0f) * static_cast<float>(std::size(kPages)), kDot});
    auto* row = dots->AddComponent<engine::GridLayoutGroup>();
    row->cellSize = {kDot, kDot};
    row->spacing = {16.0f, 0.0f};
    tutorial->dots = dots;
    // The page being read glows like the rest of the game's focus; the others
    // are outlines' grey, seen but quiet.
    tutorial->prefab_emptyDot = Dot("Empty Dot", Style::kBorder);
    tutorial->prefab_filledDot = Dot("Filled Dot", Style::kAccent);

    auto* next = MakeButton(frame, "Next", {700.0f, -480.0f}, "", {300.0f, 80.0f});
    Localize(CaptionOf(next), "b_next");
    // Named "Previous" because MakeScreen has already put a "Back" button on this frame; that one
    // closes the screen, while this one calls the tutorial's Back.
    auto* back = MakeButton(frame, "Previous", {380.0f, -480.0f}, "", {300.0f, 80.0f});
    Localize(CaptionOf(back), "b_previous");
    tutorial->next = next;
    tutorial->back = back;
    next->onClick.AddCall(tutorial, "Next");
    back->onClick.AddCall(tutorial, "Back");
    // The menu button calls the tutorial instead of using OpensOnClick, so showing the frame is
    // left to StartTutorial.
    open->onClick.AddCall(tutorial, "StartTutorial");

    Require(tutorial->frame && tutorial->dots && tutorial->next && tutorial->back &&
                static_cast<bool>(tutorial->prefab_emptyDot) && static_cast<bool>(tutorial->prefab_filledDot),
            "Main Menu", "the tutorial's frame, dots, templates and buttons");
}

}  // namespace Gloamwick::Scenes
