/*
 * Builds the main menu's start-up windows and wires up their clicks. Each window is a hidden tree
 * of objects, run by a logic component on an object of its own; buttons call that component by
 * method name, and it holds pointers to what it shows and hides. The three components go to
 * BuildStartUpQueue last, which strings their opening calls together. The method names are plain
 * strings, so a renamed method has to be renamed here too.
 */
#include "Scenes/StartUpWindows.h"

#include "Levels/MainMenu/BetaWarning.h"
#include "Levels/MainMenu/ChangelogItem.h"
#include "Levels/MainMenu/ChangelogWindow.h"
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "Levels/MainMenu/EnableWindowOnStart.h"
#include "Levels/MainMenu/GetVersionScreen.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

// Text and button hang under the veil, so switching the veil on or off shows or hides them all.
// The button comes back with no click call on it: the caller must add the one that closes the
// window.
NoticeWindow BuildNoticeWindow(engine::GameObject* canvas, const std::string& name, const std::string& textKey,
                               const std::string& buttonName, const std::string& buttonKey) {
    // The text in the upper part, wrapped; the one button centred below it.
    const glm::vec2 size{1200.0f, 480.0f};
    const Window window = MakeWindow(canvas, name, size);
    const float inner = size.x - 2.0f * Style::kPadding;
    auto* text = MakeText(window.panel, name + " Text", {0.0f, 60.0f}, {inner, 280.0f}, Style::kBody,
                          engine::TextAnchor::MiddleLeft);
    Localize(text, textKey);
    // The 55 is half the default button height of 110, so the button's lower edge ends one padding
    // above the panel's. Its top is then at -130 plus the padding, which clears the text's lower
    // edge at -80 while the padding stays under 50.
    auto* button = MakeButton(window.panel, buttonName, {0.0f, -size.y * 0.5f + Style::kPadding + 55.0f}, "");
    Localize(CaptionOf(button), buttonKey);
    window.veil->SetActive(false);
    return {window.veil, button};
}

OtherLevels::BetaWarning* BuildBetaWarning(engine::GameObject* canvas) {
    // The component sits beside the window, not on it, so hiding the window leaves it active.
    auto* notice = engine::GameObject::Create("Beta Warning", canvas)->AddComponent<OtherLevels::BetaWarning>();
    const NoticeWindow built = BuildNoticeWindow(canvas, "Beta Warning Window", "beta_warning", "Got It", "b_got_it");
    built.button->onClick.AddCall(notice, "Viewed");
    notice->betaWindow = built.window;
    return notice;
}

namespace {

constexpr glm::vec2 kWindowSize{1600.0f, 1000.0f};
constexpr float kEntryWidth = kWindowSize.x - 2.0f * Style::kPadding;
// The arrow's square and the gap after it; titles and lines start there.
constexpr float kArrowSize = 64.0f;
constexpr float kIndent = kArrowSize + 24.0f;
constexpr float kEntryGap = 14.0f;

// One entry: the title row with the arrow at its left, the lines below it.
// Main entries' titles take the accent and start open; the others start
// closed.
OtherLevels::ChangelogItem* MakeEntry(engine::GameObject* list, bool primary) {
    // The gap above and below the arrow belongs to the title's row, so the
    // entries stand apart however tall their lines are.
    const float titleHeight = kArrowSize + 2.0f * kEntryGap;
    auto* entry = engine::GameObject::Create(primary ? "Changelog Entry" : "Changelog Note", list);
    engine::RectTransform::Of(entry)->SetPivot({0.5f, 1.0f});
    engine::RectTransform::Of(entry)->SetSize(kEntryWidth, titleHeight);
    auto* item = entry->AddComponent<OtherLevels::ChangelogItem>();

    const float textWidth = kEntryWidth - kIndent;
    // Half the indent, so that the narrower text still ends at the entry's right edge. With an
    // entry W wide and an indent of 88, the text runs from 44 - (W - 88) / 2, which is 88 in from
    // the left edge, to 44 + (W - 88) / 2, which is W / 2.
    const float textX = kIndent * 0.5f;
    auto* title =
        MakeText(entry, "Title", {textX, 0.0f}, {textWidth, titleHeight}, Style::kBody, engine::TextAnchor::MiddleLeft);
    title->SetPivot({0.5f, 1.0f});
    if (primary) title->SetColor(Style::kAccent);

    auto* arrow = MakeButton(entry, "Arrow", {-kEntryWidth / 2.0f + kArrowSize / 2.0f, -kArrowSize / 2.0f}, ">",
                             {kArrowSize, kArrowSize});
    arrow->onClick.AddCall(item, "ShowHideContent");

    // As tall as its wrapped lines: the item sets that with each text.
    auto* content = MakeText(entry, "Content", {textX, -titleHeight}, {textWidth, 0.0f}, Style::kSmall,
                             engine::TextAnchor::UpperLeft);
    // Hung by its top edge at -92, the foot of the title row, so that a height set later extends
    // the lines downwards.
    content->SetPivot({0.5f, 1.0f});

    item->title = title;
    item->content = content;
    item->showButton = engine::RectTransform::Of(arrow->gameObject());
    item->showContent = primary;
    return item;
}

}  // namespace

OtherLevels::ChangelogWindow* BuildChangelogWindow(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* changelog =
        engine::GameObject::Create("Changelog Logic", canvas)->AddComponent<OtherLevels::ChangelogWindow>();
    auto* open = MakeButton(menu, "Changelog", {-740.0f, -470.0f}, "", {340.0f, 90.0f});
    Localize(CaptionOf(open), "b_changelog");
    open->onClick.AddCall(changelog, "Show");

    const Window built = MakeWindow(canvas, "Changelog Window", kWindowSize);
    auto* window = built.veil;
    // The panel's inner top edge. The heading takes 70 below it and the list starts at 100, a gap
    // of 30. The 140 taken off the list's height is the close button's 110 and another 30: with a
    // padding of p the list ends at -360 + p and the button begins at -390 + p.
    const float top = kWindowSize.y * 0.5f - Style::kPadding;
    auto* heading =
        MakeText(built.panel, "Changelog Title", {0.0f, top - 35.0f}, {kEntryWidth, 70.0f}, Style::kHeading);
    Localize(heading, "changelog_title");
    // Entries hang from the list's top edge, one under the other, between
    // the title and the close button.
    auto* list = Place(engine::GameObject::Create("Changelog List", built.panel), {0.0f, top - 100.0f},
                       {kEntryWidth, kWindowSize.y - 2.0f * Style::kPadding - 100.0f - 140.0f});
    engine::RectTransform::Of(list)->SetPivot({0.5f, 1.0f});
    auto* close =
        MakeButton(built.panel, "Close Changelog", {0.0f, -kWindowSize.y * 0.5f + Style::kPadding + 55.0f}, "");
    Localize(CaptionOf(close), "b_close");
    close->onClick.AddCall(changelog, "Hide");
    window->SetActive(false);

    // LoadText gives an empty result for a text it refuses, such as one past the size cap; it is
    // passed on as it is and does not stop the scene from being built.
    changelog->changelogFile = engine::Resources::LoadText("Changelog");
    changelog->changelogList = list;
    changelog->changelogWindow = window;
    // The templates capture nothing, so they can be called long after this function has returned.
    // Each call makes a new entry under the given parent.
    changelog->templatePrimray = [](engine::GameObject* parent) { return MakeEntry(parent, true); };
    changelog->templateSecondary = [](engine::GameObject* parent) { return MakeEntry(parent, false); };
    return changelog;
}

OtherLevels::CheckOutdatedVersion* BuildVersionCheck(engine::GameObject* canvas, engine::GameObject* menu) {
    auto* label = engine::GameObject::Create("Version", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(label->gameObject())->SetAnchoredPosition({820.0f, -500.0f});
    label->SetSize(240.0f, 40.0f);
    // The type scale's small step in the dim text colour, like every note.
    label->SetFontSize(Style::kSmall);
    label->SetColor(Style::kTextDim);
    // Aligned right, so a longer version text grows to the left and its end stays put.
    label->SetAlignment(engine::TextAnchor::MiddleRight);
    label->raycastTarget = false;
    label->gameObject()->AddComponent<OtherLevels::GetVersionScreen>();

    auto* check =
        engine::GameObject::Create("Version Check", canvas)->AddComponent<OtherLevels::CheckOutdatedVersion>();
    const NoticeWindow built =
        BuildNoticeWindow(canvas, "Outdated Version Window", "outdated_version", "Close Notice", "b_close");
    built.button->onClick.AddCall(check, "Hide");
    check->outdatedWindow = built.window;
    return check;
}

OtherLevels::EnableWindowOnStart* BuildStartUpQueue(OtherLevels::BetaWarning* betaWarning,
                                                    OtherLevels::ChangelogWindow* changelog,
                                                    OtherLevels::CheckOutdatedVersion* versionCheck) {
    // Checked before the first AddCall, so no null target gets into the queue.
    Require(betaWarning && changelog && versionCheck, "Main Menu", "every start-up window");
    auto* queue = engine::GameObject::Create("Start Up Windows")->AddComponent<OtherLevels::EnableWindowOnStart>();
    queue->startFunction.AddCall(betaWarning, "Show");
    queue->startFunction.AddCall(changelog, "ForceShow");
    queue->startFunction.AddCall(versionCheck, "Show");
    return queue;
}

}  // namespace Gloamwick::Scenes
