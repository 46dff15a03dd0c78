#include "Core/Others/FadeSystem.h"
#include "Levels/LoadingScreen/LoadingScreenInstance.h"
#include "Scenes/SceneParts.h"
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

    auto* background = engine::GameObject::Create("Background", canvas)->AddComponent<engine::Image>();
    background->SetSize(1920.0f, 1080.0f);

    auto* percentage = engine::GameObject::Create("Percentage", canvas)->AddComponent<engine::Text>();
    percentage->SetSize(400.0f, 80.0f);
    percentage->SetFontSize(48);
    percentage->SetText("0%");

    // Black from the first frame; the loading screen fades in from it.
    FadeSystem* fade = BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);
    BuildLoop("Loading Music", 14.4f);

    auto* loading = engine::GameObject::Create("LoadingScreenInstance")->AddComponent<LoadingScreenInstance>();
    loading->background = background;
    loading->percentageTxT = percentage;
    loading->fadeSystem = fade;
    for (const char* picture : {"Sprites/LoadingScreens/loading_1", "Sprites/LoadingScreens/loading_2",
                                "Sprites/LoadingScreens/loading_3"})
        if (auto sprite = engine::Sprite::Load(picture)) loading->loadingScreens.push_back(std::move(sprite));

    Require(static_cast<bool>(loading->fadeSystem), "Loading Screen", "fadeSystem must be set");
}

}  // namespace Gloamwick::Scenes
