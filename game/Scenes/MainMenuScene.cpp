#include "Levels/MainMenu/CloseGame.h"
#include "Levels/MainMenu/StartGame.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneSound.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

// "Main Menu": continue, new game (with its confirmation), quit, and the
// screens opened from it.
void BuildMainMenu() {
    using namespace Gloamwick::OtherLevels;
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* menu = FullScreen(canvas, "Menu");
    // The backdrop every screen shares, not the window's bare black.
    auto* backdrop = menu->AddComponent<engine::Image>();
    backdrop->SetColor(Style::kInk);
    backdrop->raycastTarget = false;

    auto* title = engine::GameObject::Create("Title", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(title->gameObject())->SetAnchoredPosition({-560.0f, 360.0f});
    title->SetSize(700.0f, 140.0f);
    title->SetFontSize(Style::kDisplay);
    title->SetColor(Style::kAccent);
    title->SetText("GLOAMWICK");
    title->raycastTarget = false;

    auto* continueButton = MakeButton(menu, "Continue", {-560.0f, 120.0f}, "");
    auto* newGame = MakeButton(menu, "New Game", {-560.0f, -20.0f}, "");
    Localize(CaptionOf(newGame), "b_new_game");
    auto* quit = MakeButton(menu, "Quit", {-560.0f, -160.0f}, "");
    Localize(CaptionOf(quit), "b_quit");
    auto* hardIcon = engine::GameObject::Create("Hard Icon", menu);
    hardIcon->AddComponent<engine::Image>()->raycastTarget = false;

    // Shown over the menu when a new game would throw progress away; a full
    // screen image keeps the menu beneath from being touched meanwhile.
    const Window confirmWindow = MakeWindow(canvas, "New Game Confirmation", {1100.0f, 440.0f});
    auto* confirm = confirmWindow.veil;
    auto* warning = MakeText(confirmWindow.panel, "Confirmation Text", {0.0f, 70.0f}, {1020.0f, 160.0f}, Style::kBody);
    const glm::vec2 choice{440.0f, 110.0f};
    auto* confirmButton = MakeButton(confirmWindow.panel, "Confirm New Game", {-250.0f, -115.0f}, "", choice);
    Localize(CaptionOf(confirmButton), "b_confirm_new_game");
    // A player who opened the panel by mistake must get back without a wipe.
    auto* cancelButton = MakeButton(confirmWindow.panel, "Cancel", {250.0f, -115.0f}, "", choice);
    Localize(CaptionOf(cancelButton), "b_cancel");
    Localize(warning, "new_game_warning");
    confirm->SetActive(false);

    BuildLevelsScreen(canvas, menu);
    BuildSettingsScreen(canvas, menu);
    BuildAchievementsScreen(canvas, menu);
    BuildTutorialScreen(canvas, menu);
    BuildDeveloperTools(canvas, menu);
    // Every button of the menu clicks; the developer panel's play their own.
    ClickOnPress(canvas, {canvas->FindChild("Developer Panel")});
    BuildLoop("Menu Music", 25.6f);

    auto* logic = engine::GameObject::Create("Main Menu Logic");
    auto* start = logic->AddComponent<StartGame>();
    auto* close = logic->AddComponent<CloseGame>();
    start->confirmNewGame = confirm;
    start->continueButton = continueButton;
    start->continueButtonTxT = CaptionOf(continueButton);
    start->hardIcon = hardIcon;
    continueButton->onClick.AddCall(start, "Continue");
    newGame->onClick.AddCall(start, "NewGame");
    confirmButton->onClick.AddCall(start, "ConfirmNewGame");
    cancelButton->onClick.AddCall(start, "CancelNewGame");
    quit->onClick.AddCall(close, "Close");

    // The start-up windows lie over the menu and its screens; they open one
    // after another, in this order.
    auto* betaWarning = BuildBetaWarning(canvas);
    auto* changelog = BuildChangelogWindow(canvas, menu);
    auto* versionCheck = BuildVersionCheck(canvas, menu);
    BuildStartUpQueue(betaWarning, changelog, versionCheck);

    // Last, so that it lies over everything: the menu comes out of black.
    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);

    Require(static_cast<bool>(start->continueButtonTxT), "Main Menu", "the Continue caption");
}

}  // namespace Gloamwick::Scenes
