#include <memory>

#include "Levels/TamselGamesIntro/WaitIntroEnd.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Video/RenderTexture.h"
#include "engine/Video/VideoPlayer.h"

namespace Gloamwick::Scenes {

// "TamselGames Intro": the studio's video, full screen, with a skip button.
void BuildTamselGamesIntro() {
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");

    auto* screen = FullScreen(canvas, "Intro Video");
    screen->AddComponent<engine::RawImage>()->raycastTarget = false;
    auto* video = screen->AddComponent<engine::VideoPlayer>();
    video->playOnAwake = false;
    video->isLooping = false;  // the intro ends on its own
    video->clip = engine::VideoClip::Load("Videos/intro");
    video->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);

    // Inside the screen with the padding of a window's edge.
    auto* skip = MakeButton(canvas, "Skip", {1920.0f - Style::kPadding - 180.0f, Style::kPadding + 55.0f}, "");
    Localize(CaptionOf(skip), "b_skip");
    skip->gameObject()->SetActive(false);  // offered only once the video plays

    auto* intro = engine::GameObject::Create("WaitIntroEnd")->AddComponent<Gloamwick::OtherLevels::WaitIntroEnd>();
    intro->videoPlayer = video;
    intro->skipButton = skip->gameObject();
    skip->onClick.AddCall(intro, "Skip");

    Require(static_cast<bool>(video->clip), "TamselGames Intro", "the intro video");
}

}  // namespace Gloamwick::Scenes
