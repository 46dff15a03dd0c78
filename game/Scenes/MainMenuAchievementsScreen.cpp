#include <memory>

#include "Core/UIGradient/UIGradient.h"
#include "Levels/MainMenu/AchievementsMenu.h"
#include "Levels/MainMenu/GooglePlayCheckLogIn.h"
#include "Levels/MainMenu/Trophy.h"
#include "Scenes/MainMenuScreens.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/UI/Button.h"
#include "engine/UI/GridLayoutGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {
namespace {

// Room for a title line and a description of three small lines.
constexpr glm::vec2 kTileSize{560.0f, 152.0f};

engine::Text* TileText(engine::GameObject* tile, const char* name, glm::vec2 at, glm::vec2 size, int fontSize) {
    auto* text = Place(engine::GameObject::Create(name, tile), at, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::UpperLeft);
    text->SetColor(Style::kText);
    text->raycastTarget = false;
    return text;
}

// One tile: the gradient background, the picture with its animator (bool
// "isSpecial" switches to the special look), the title and the description.
engine::Prefab TrophyTemplate() {
    const auto locked = std::make_shared<const engine::Sprite>("LockedAchievement", 110.0f, 110.0f);
    const auto hidden = std::make_shared<const engine::Sprite>("HiddenAchievement", 110.0f, 110.0f);
    return engine::Prefab("Trophy", [locked, hidden](engine::GameObject* tile) {
        Place(tile, {0.0f, 0.0f}, kTileSize);
        auto* background = tile->AddComponent<engine::Image>();
        background->raycastTarget = false;
        auto* gradient = tile->AddComponent<UIGradient>();
        gradient->m_angle = 90.0f;
        auto* trophy = tile->AddComponent<Gloamwick::OtherLevels::Trophy>();

        auto* picture = Place(engine::GameObject::Create("Picture", tile), {-210.0f, 0.0f}, {110.0f, 110.0f})
                            ->AddComponent<engine::Image>();
        picture->raycastTarget = false;
        auto* animator = picture->gameObject()->AddComponent<engine::Animator>();
        animator->AddBool("isSpecial");
        animator->AddState("Normal", 1.0f, true);
        animator->AddState("Special", 1.0f, true);
        animator->AddTransition({"Normal", "Special", {{engine::AnimatorConditionMode::If, "isSpecial"}}});
        animator->AddTransition({"Special", "Normal", {{engine::AnimatorConditionMode::IfNot, "isSpecial"}}});

        // The words sit on a panel of their own, framed by the tile's
        // colours: a rarity's bright gradient would drown white letters.
        constexpr float kFrame = 4.0f;
        constexpr float kPlateLeft = -145.0f;
        const float plateRight = kTileSize.x * 0.5f - kFrame;
        auto* plate = Place(engine::GameObject::Create("Text Plate", tile), {(kPlateLeft + plateRight) * 0.5f, 0.0f},
                            {plateRight - kPlateLeft, kTileSize.y - 2.0f * kFrame})
                          ->AddComponent<engine::Image>();
        plate->SetColor(Style::kPanel);
        plate->raycastTarget = false;

        trophy->trophyGradient = gradient;
        trophy->imageAniamtor = animator;
        trophy->trophyImage = picture;
        trophy->title = TileText(tile, "Title", {75.0f, 50.0f}, {400.0f, 36.0f}, Style::kSmall);
        trophy->description = TileText(tile, "Description", {75.0f, -22.0f}, {400.0f, 100.0f}, Style::kSmall);
        trophy->lockedImage = locked;
        trophy->hiddenImage = hidden;
    });
}

}  // namespace

// The achievements screen: a grid of tiles, one per achievement, the button
// to the game service's own screen and the sign-in button.
void BuildAchievementsScreen(engine::GameObject* canvas, engine::GameObject* menu) {
    using namespace Gloamwick::OtherLevels;
    auto* open = MakeButton(menu, "Achievements", {-140.0f, -160.0f}, "");
    Localize(CaptionOf(open), "b_achievements");
    auto* screen = MakeScreen(canvas, "Achievements Screen", "b_achievements");

    // Five rows of three between the title and the buttons along the bottom.
    auto* content = Place(engine::GameObject::Create("Content", screen), {0.0f, -20.0f}, {1760.0f, 800.0f});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kTileSize;
    grid->spacing = {40.0f, 10.0f};
    grid->columns = 3;

    auto* online = MakeButton(screen, "Online Achievements", {640.0f, -480.0f}, "", {500.0f, 80.0f});
    Localize(CaptionOf(online), "b_online_achievements");
    auto* signIn = MakeButton(screen, "Sign In", {160.0f, -480.0f}, "", {360.0f, 80.0f});
    Localize(CaptionOf(signIn), "b_sign_in");

    auto* list = screen->AddComponent<AchievementsMenu>();
    list->GoogleUI = online->gameObject();
    list->content = content;
    list->trophyPrefab = TrophyTemplate();
    online->onClick.AddCall(list, "ShowGooglePlayUI");

    // Outside the screen, so that it checks the sign-in when the menu starts.
    auto* logIn = engine::GameObject::Create("Google Play Log In")->AddComponent<GooglePlayCheckLogIn>();
    logIn->logInButton = signIn->gameObject();
    signIn->onClick.AddCall(logIn, "TryLogIn");

    OpensOnClick(open, screen);
    screen->SetActive(false);
    Require(list->GoogleUI && list->content && static_cast<bool>(list->trophyPrefab), "Main Menu",
            "the achievements screen's online button, tile container and tile template");
}

}  // namespace Gloamwick::Scenes
