#include "Scenes/SceneGameOver.h"

#include <memory>

#include "Core/Others/StaticGameOver.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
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
    render->SetColor(Style::kUnlitWhite);
    render->raycastTarget = false;
    auto* video = staticObject->AddComponent<engine::VideoPlayer>();
    video->playOnAwake = false;
    video->isLooping = true;
    video->clip = engine::VideoClip::Load("Videos/static");
    video->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);

    auto* noClick = FullScreen(root, "No Click");
    noClick->AddComponent<engine::Image>()->SetColor(engine::Color::clear);
    noClick->SetActive(false);

    auto* menu = FullScreen(root, "Game Over Menu");
    auto* backdrop = menu->AddComponent<engine::Image>();
    backdrop->SetColor(Style::kInk);
    backdrop->raycastTarget = false;
    // The hint's picture whole at the left, in its own 16:9 frame, and the
    // texts on a panel of the same size at its right: nothing lies over the
    // picture. Both stay under the band at the top where an unlocked
    // achievement's pop-up slides in.
    const glm::vec2 frameSize{880.0f, 495.0f};
    constexpr float kRowY = 70.0f;
    auto* picture = Place(engine::GameObject::Create("Hint Picture", menu), {-470.0f, kRowY}, frameSize);
    auto* background = picture->AddComponent<engine::Image>();
    background->raycastTarget = false;
    auto* panel = MakePanel(menu, "Game Over Panel", {470.0f, kRowY}, frameSize, Style::kPanel);
    const float inner = frameSize.x - 2.0f * Style::kPadding;
    // Room for a cause that wraps onto a second line, and a hint of four.
    auto* diedBy = MakeText(panel, "Died By", {0.0f, 120.0f}, {inner, 150.0f}, Style::kHeading);
    auto* howTo = MakeText(panel, "How To", {0.0f, -90.0f}, {inner, 230.0f}, Style::kBody);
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
    for (const auto& key : hintKeys) {
        auto sprite = engine::Sprite::Load("Sprites/Hints/" + key);
        Require(static_cast<bool>(sprite), root->name(), "hint picture for " + key);
        screen->backgrounImages.push_back({key, std::move(sprite)});
    }
    Require(static_cast<bool>(video->clip), root->name(), "the static video");
    return screen;
}

}  // namespace Gloamwick::Scenes
