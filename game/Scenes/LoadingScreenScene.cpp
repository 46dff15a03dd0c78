#include "Core/Others/FadeSystem.h"
#include "Levels/LoadingScreen/LoadingScreenInstance.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneServices.h"
#include "Scenes/SceneSound.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

// "Loading Screen": a random full-screen picture, the percentage and the fader.
void BuildLoadingScreenScene() {
    using Gloamwick::OtherLevels::LoadingScreenInstance;
    auto* canvas = engine::GameObject::Create("Canvas");

    auto* background = FullScreen(canvas, "Background")->AddComponent<engine::Image>();
    background->SetColor(Style::kInk);
    background->raycastTarget = false;

    // On a plate of its own in the lower right, so it reads on any picture.
    auto* plate = MakePanel(canvas, "Percentage Plate", {1700.0f, 100.0f}, {320.0f, 110.0f}, Style::kPanel);
    auto* percentage = MakeText(plate, "Percentage", {0.0f, 0.0f}, {280.0f, 80.0f}, Style::kHeading);
    percentage->SetColor(Style::kAccent);
    percentage->SetText("0%");

    // Black from the first frame; the loading screen fades in from it.
    FadeSystem* fade = BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);
    BuildLoop("Loading Music", 14.4f);

    auto* loading = engine::GameObject::Create("LoadingScreenInstance")->AddComponent<LoadingScreenInstance>();
    loading->background = background;
    loading->percentageTxT = percentage;
    loading->fadeSystem = fade;
    for (const char* picture :
         {"Sprites/LoadingScreens/loading_1", "Sprites/LoadingScreens/loading_2", "Sprites/LoadingScreens/loading_3"})
        if (auto sprite = engine::Sprite::Load(picture)) loading->loadingScreens.push_back(std::move(sprite));
    // A picture shows in its own colours; until the instance draws one at
    // random the first stands in, so no frame shows the plain backdrop. With
    // none at all the backdrop keeps its ink.
    if (!loading->loadingScreens.empty()) {
        background->SetSprite(loading->loadingScreens.front());
        background->SetColor(engine::Color::white);
    }

    Require(static_cast<bool>(loading->fadeSystem), "Loading Screen", "fadeSystem must be set");
}

}  // namespace Gloamwick::Scenes
