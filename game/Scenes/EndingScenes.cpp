#include <memory>
#include <string>

#include "Core/Others/CinematicSystem.h"
#include "Core/Others/SimpleChangeEvent.h"
#include "Levels/Endings/CreditsScreen.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"

namespace Gloamwick::Scenes {

namespace {

// Long enough to read the thanks and the credits at leisure; a tap on
// "Continue" cuts it short.
constexpr float kThanksStay = 20.0f;
// The same pace as the overlay's own fade out of black.
constexpr float kThanksFadeSpeed = 1.0f;

engine::Text* Label(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size, int fontSize,
                    const std::string& key) {
    auto* label = Place(engine::GameObject::Create(name, parent), at, size)->AddComponent<engine::Text>();
    label->SetSize(size.x, size.y);
    label->SetFontSize(fontSize);
    label->raycastTarget = false;
    return Localize(label, key);
}

}  // namespace

// "Thanks For Playing": the end of the game without every secret. Reached by
// a direct load after a fade that left the volume down, so its overlay
// brings the volume back up as it comes out of black.
void BuildThanksForPlaying() {
    const std::string scene = "Thanks For Playing";
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* screen = FullScreen(canvas, "Thanks");
    auto* background = screen->AddComponent<engine::Image>();
    background->SetColor(engine::Color::black);
    background->raycastTarget = false;

    Label(screen, "Thanks Title", {0.0f, 330.0f}, {1600.0f, 140.0f}, 80, "thanks_title");
    Label(screen, "Thanks Message", {0.0f, 170.0f}, {1500.0f, 120.0f}, 36, "thanks_message");
    Label(screen, "Credits", {0.0f, -90.0f}, {1500.0f, 360.0f}, 30, "thanks_credits");
    auto* next = MakeButton(screen, "Continue", {0.0f, -400.0f}, "");
    Localize(CaptionOf(next), "b_continue");

    auto* credits = engine::GameObject::Create("Thanks Logic")->AddComponent<Endings::CreditsScreen>();
    credits->stay = kThanksStay;
    credits->fadeSpeed = kThanksFadeSpeed;
    next->onClick.AddCall(credits, "Continue");

    credits->fadeSystem = BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut, true);

    Require(credits->fadeSystem->fadeOutAudio, scene, "the overlay must bring the volume back up");
    Require(credits->stay > 0.0f && credits->fadeSpeed > 0.0f, scene, "the stay and the fade speed must be above 0");
}

// "Final Trailer": the end of the game with all three secrets found, a
// cut-scene that the player may skip, then the menu. The cut-scene fades the
// overlay out of black with the volume once its video is ready.
void BuildFinalTrailer() {
    const std::string scene = "Final Trailer";
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");

    auto* cutScene = FullScreen(canvas, "Final Trailer Cut-Scene");
    cutScene->AddComponent<engine::RawImage>()->raycastTarget = false;
    auto* video = cutScene->AddComponent<engine::VideoPlayer>();
    video->playOnAwake = false;
    video->isLooping = false;
    video->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);
    auto* sound = cutScene->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    auto* cinematic = cutScene->AddComponent<CinematicSystem>();
    cinematic->videoClip = engine::VideoClip::Load("Videos/final_trailer");

    auto* arrow = Place(engine::GameObject::Create("Loading Arrow", cutScene), {860.0f, -440.0f}, {80.0f, 80.0f});
    arrow->AddComponent<engine::Image>()->raycastTarget = false;
    // Right-aligned towards the skip circle, in the smallest readable size,
    // along the top: the trailer's subtitles take the bottom of the screen,
    // and a long line in either language reaches far to the right.
    constexpr float kSkipY = 470.0f;
    auto* hint = Place(engine::GameObject::Create("Skip Text", cutScene), {440.0f, kSkipY}, {700.0f, 50.0f})
                     ->AddComponent<engine::Text>();
    hint->SetSize(700.0f, 50.0f);
    hint->SetFontSize(Style::kSmall);
    hint->SetAlignment(engine::TextAnchor::MiddleRight);
    hint->raycastTarget = false;
    auto* circle = Place(engine::GameObject::Create("Skip Circle", cutScene), {860.0f, kSkipY}, {60.0f, 60.0f})
                       ->AddComponent<engine::Text>();
    circle->SetSize(60.0f, 60.0f);
    circle->SetColor(Style::kUnlitWhite);
    circle->raycastTarget = false;
    auto* fill = Place(engine::GameObject::Create("Skip Fill", circle->gameObject()), {0.0f, 0.0f}, {60.0f, 60.0f})
                     ->AddComponent<engine::Image>();
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    cinematic->loadingArrow = arrow;
    cinematic->skipText = hint;
    cinematic->skipTextCircle = circle;
    cinematic->skipFill = fill;

    auto* done = engine::GameObject::Create("Final Trailer Logic")->AddComponent<SimpleChangeEvent>();
    cinematic->onFinish.AddCall(done, "Done");

    cinematic->fadeSystem = BuildFadeSystem(canvas, FadeSystem::PlayOnStart::None);

    Require(static_cast<bool>(cinematic->videoClip), scene, "the trailer's video");
}

}  // namespace Gloamwick::Scenes
