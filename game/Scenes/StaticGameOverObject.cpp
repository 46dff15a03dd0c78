/*
 * Builds the game-over screen of a level under its canvas and hands its parts to one
 * StaticGameOver component, which the buttons call by method name. The root stays active, while
 * the touch blocker and the menu start switched off and the static starts transparent, so the
 * level can be seen and played until the component changes them. Missing hint pictures or a
 * missing video fail the build through Require.
 */
#include <memory>

#include "Core/Others/StaticGameOver.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"

namespace Gloamwick::Scenes {

StaticGameOver* BuildStaticGameOver(engine::GameObject* canvas, const std::vector<std::string>& hintKeys) {
    auto* root = engine::GameObject::Create("Static Game Over", canvas);
    auto* screen = root->AddComponent<StaticGameOver>();

    // Full-screen layers, later ones drawn on top: the static, the blocker
    // that keeps the level's controls from being touched, then the menu.
    auto* staticObject = FullScreen(root, "Static");
    auto* render = staticObject->AddComponent<engine::RawImage>();
    // Alpha 0: the layer is active from the start but shows nothing until its colour is changed.
    render->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    render->raycastTarget = false;
    auto* video = staticObject->AddComponent<engine::VideoPlayer>();
    video->playOnAwake = false;
    video->isLooping = true;
    video->clip = engine::VideoClip::Load("Videos/static");
    video->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);

    auto* noClick = FullScreen(root, "No Click");
    // Invisible, but raycastTarget is left alone here, unlike on the other images, because this
    // one is there to take touches. It must be created before the menu: the menu then lies above
    // it and its buttons can still be pressed.
    noClick->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    noClick->SetActive(false);

    auto* menu = FullScreen(root, "Game Over Menu");
    auto* background = menu->AddComponent<engine::Image>();
    background->raycastTarget = false;
    auto* diedBy = engine::GameObject::Create("Died By", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(diedBy->gameObject())->SetAnchoredPosition({0.0f, 300.0f});
    diedBy->SetSize(1400.0f, 90.0f);
    diedBy->SetFontSize(64);
    diedBy->SetAlignment(engine::TextAnchor::MiddleCenter);
    diedBy->raycastTarget = false;
    auto* howTo = engine::GameObject::Create("How To", menu)->AddComponent<engine::Text>();
    engine::RectTransform::Of(howTo->gameObject())->SetAnchoredPosition({0.0f, 100.0f});
    howTo->SetSize(1400.0f, 240.0f);
    howTo->SetFontSize(40);
    howTo->SetAlignment(engine::TextAnchor::MiddleCenter);
    howTo->raycastTarget = false;
    auto* retry = MakeButton(menu, "Retry", {-260.0f, -320.0f}, "");
    Localize(CaptionOf(retry), "b_retry");
    auto* exit = MakeButton(menu, "Exit", {260.0f, -320.0f}, "");
    Localize(CaptionOf(exit), "b_exit");
    retry->onClick.AddCall(screen, "RestartLevel");
    exit->onClick.AddCall(screen, "ExitToMainMenu");
    menu->SetActive(false);

    screen->video = video;
    screen->render = render;
    screen->GameOverMenu = menu;
    screen->NoClick = noClick;
    screen->DiedByTXT = diedBy;
    screen->HowToTXT = howTo;
    screen->Backgound = background;
    // One picture per key, in the given order, loaded from Sprites/Hints under the key's own name.
    // Each is checked before it is moved into the list. With no keys the list stays empty and
    // nothing fails.
    for (const auto& key : hintKeys) {
        auto sprite = engine::Sprite::Load("Sprites/Hints/" + key);
        Require(static_cast<bool>(sprite), root->name(), "hint picture for " + key);
        screen->backgrounImages.push_back({key, std::move(sprite)});
    }
    Require(static_cast<bool>(video->clip), root->name(), "the static video");
    return screen;
}

}  // namespace Gloamwick::Scenes
