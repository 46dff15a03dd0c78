/*
 * Builds the changelog's button, window and list, and wires them to a ChangelogWindow component.
 * That component sits on an object of its own beside the window, so hiding the window does not
 * disable it. No entry is made while building: the component receives two templates that run
 * MakeEntry on whichever list they are given.
 */
#include "Levels/MainMenu/ChangelogItem.h"
#include "Levels/MainMenu/ChangelogWindow.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {
namespace {

constexpr float kEntryWidth = 1400.0f;

// One entry: the title row with the arrow at its left, the lines below it.
// Main entries are larger and start open; the others start closed.
OtherLevels::ChangelogItem* MakeEntry(engine::GameObject* list, bool primary) {
    const float titleHeight = primary ? 60.0f : 44.0f;
    auto* entry = engine::GameObject::Create(primary ? "Changelog Entry" : "Changelog Note", list);
    // The pivot is on the top edge, so a change of height moves the bottom edge and leaves the
    // title row in place.
    engine::RectTransform::Of(entry)->SetPivot({0.5f, 1.0f});
    engine::RectTransform::Of(entry)->SetSize(kEntryWidth, titleHeight);
    auto* item = entry->AddComponent<OtherLevels::ChangelogItem>();

    auto* title = engine::GameObject::Create("Title", entry)->AddComponent<engine::Text>();
    title->SetPivot({0.5f, 1.0f});
    title->SetSize(kEntryWidth - 100.0f, titleHeight);
    title->SetFontSize(primary ? 44 : 32);
    title->raycastTarget = false;

    // For a main entry this gives x = -700 + 30 = -670 and y = -30, half of the 60-high title row;
    // for the others y is -22.
    auto* arrow = MakeButton(entry, "Arrow", {-kEntryWidth / 2.0f + 30.0f, -titleHeight / 2.0f}, ">",
                             {titleHeight, titleHeight});
    // The operation is bound by its name, so renaming it in ChangelogItem means changing this
    // string too.
    arrow->onClick.AddCall(item, "ShowHideContent");

    auto* content = engine::GameObject::Create("Content", entry)->AddComponent<engine::Text>();
    engine::RectTransform::Of(content->gameObject())->SetAnchoredPosition({0.0f, -titleHeight});
    content->SetPivot({0.5f, 1.0f});
    // The height starts at zero because the entry has no lines yet; the text begins right under
    // the title row, at -60 or -44.
    content->SetSize(kEntryWidth - 100.0f, 0.0f);
    content->SetFontSize(26);
    content->raycastTarget = false;

    item->title = title;
    item->content = content;
    // The item gets the arrow's transform, not its button; presses already reach it through the
    // call added above.
    item->showButton = engine::RectTransform::Of(arrow->gameObject());
    item->showContent = primary;
    return item;
}

}  // namespace

OtherLevels::ChangelogWindow* BuildChangelogWindow(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* changelog = engine::GameObject::Create("Changelog Logic", canvas)->AddComponent<OtherLevels::ChangelogWindow>();
    // The caption is created empty because the localization key on the next line supplies its
    // words.
    auto* open = MakeButton(menu, "Changelog", {-760.0f, -480.0f}, "", {300.0f, 70.0f});
    Localize(CaptionOf(open), "b_changelog");
    open->onClick.AddCall(changelog, "Show");

    auto* window = FullScreen(canvas, "Changelog Window");
    window->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.9f});
    auto* heading = engine::GameObject::Create("Changelog Title", window)->AddComponent<engine::Text>();
    engine::RectTransform::Of(heading->gameObject())->SetAnchoredPosition({0.0f, 470.0f});
    heading->SetSize(800.0f, 80.0f);
    heading->SetFontSize(56);
    heading->raycastTarget = false;
    Localize(heading, "changelog_title");
    // Entries hang from the list's top edge, one under the other.
    auto* list = Place(engine::GameObject::Create("Changelog List", window), {0.0f, 410.0f}, {kEntryWidth, 800.0f});
    engine::RectTransform::Of(list)->SetPivot({0.5f, 1.0f});
    auto* close = MakeButton(window, "Close Changelog", {0.0f, -470.0f}, "");
    Localize(CaptionOf(close), "b_close");
    close->onClick.AddCall(changelog, "Hide");
    window->SetActive(false);

    changelog->changelogFile = engine::Resources::LoadText("Changelog");
    changelog->changelogList = list;
    changelog->changelogWindow = window;
    // Both templates capture nothing, so they stay valid after this function returns; they differ
    // only in the flag passed to MakeEntry.
    changelog->templatePrimray = [](engine::GameObject* parent) { return MakeEntry(parent, true); };
    changelog->templateSecondary = [](engine::GameObject* parent) { return MakeEntry(parent, false); };
    return changelog;
}

}  // namespace Gloamwick::Scenes
