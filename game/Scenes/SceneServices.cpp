#include "Scenes/SceneServices.h"

#include <memory>

#include "Core/Singeltons/AchievementsNotify.h"
#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Core/UIGradient/UIGradient.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

namespace {
constexpr const char* kShowClip = "ShowAchievement";
// The pop-up slides in, holds and slides out within the clip; the entry is
// declared done just before its end, so the next one starts while this one
// is already out of sight.
constexpr float kShowClipLength = 4.0f;
constexpr float kNextEventTime = 3.9f;
}  // namespace

AchievementsNotify* BuildAchievementsNotify(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("AchievementsNotify", parent);
    auto* notify = root->AddComponent<AchievementsNotify>();

    // The clip's event calls Next on the pop-up's own object, so the player
    // sits beside the pop-up component.
    auto* anim = root->AddComponent<engine::Animation>();
    anim->playAutomatically = false;  // nothing to announce at start
    anim->AddClip(kShowClip, kShowClipLength);
    anim->AddEvent(kShowClip, kNextEventTime, "Next");
    anim->clip = kShowClip;

    // Shown, its top edge stays inside the canvas.
    constexpr glm::vec2 kSize{800.0f, 180.0f};
    static_assert(AchievementsNotify::kPanelShownY + kSize.y * 0.5f <= 1080.0f);
    auto* background = engine::GameObject::Create("Background", root);
    auto* panel = background->AddComponent<engine::Image>();
    panel->SetSize(kSize.x, kSize.y);
    // Waits above the screen until an entry is announced.
    engine::RectTransform::Of(background)
        ->SetAnchoredPosition({AchievementsNotify::kPanelX, AchievementsNotify::kPanelHiddenY});
    panel->raycastTarget = false;  // the pop-up must never swallow a tap meant for the scene
    auto* gradient = background->AddComponent<UIGradient>();
    gradient->m_angle = 90.0f;

    auto* picture = engine::GameObject::Create("Image", background);
    auto* image = picture->AddComponent<engine::Image>();
    image->SetSize(128.0f, 128.0f);
    // The picture at the left; the title above the description at its right.
    constexpr float kTextX = 76.0f;
    constexpr float kTextWidth = kSize.x - 128.0f - 3.0f * 24.0f;
    engine::RectTransform::Of(picture)->SetAnchoredPosition({-kSize.x * 0.5f + 24.0f + 64.0f, 0.0f});
    image->raycastTarget = false;
    auto* animator = picture->AddComponent<engine::Animator>();
    animator->AddBool("isSpecial");
    animator->AddState("Normal", 1.0f, true);
    animator->AddState("Special", 1.0f, true);
    animator->AddTransition({"Normal", "Special", {{engine::AnimatorConditionMode::If, "isSpecial"}}});
    animator->AddTransition({"Special", "Normal", {{engine::AnimatorConditionMode::IfNot, "isSpecial"}}});

    // The rarity's gradient is bright and saturated; the texts read on a dark
    // plate of their own, with the gradient showing round it as a frame.
    constexpr float kFrame = 14.0f;
    constexpr float kPlateLeft = -kSize.x * 0.5f + 24.0f + 128.0f + 12.0f;
    constexpr float kPlateRight = kSize.x * 0.5f - kFrame;
    MakePanel(background, "Text Plate", {(kPlateLeft + kPlateRight) * 0.5f, 0.0f},
              {kPlateRight - kPlateLeft, kSize.y - 2.0f * kFrame}, Style::kPanel);
    auto* title = MakeText(background, "Title", {kTextX, 42.0f}, {kTextWidth, 52.0f}, Style::kBody,
                           engine::TextAnchor::MiddleLeft);
    auto* description = MakeText(background, "Description", {kTextX, -30.0f}, {kTextWidth, 80.0f}, Style::kSmall,
                                 engine::TextAnchor::UpperLeft);

    notify->image = image;
    notify->missingImage = std::make_shared<const engine::Sprite>("MissingAchievement", 128.0f, 128.0f);
    notify->title = title;
    notify->description = description;
    notify->imageAniamtor = animator;
    notify->gradient = gradient;
    notify->anim = anim;

    const std::string scene = "AchievementsNotify";
    Require(notify->image && notify->title && notify->description && notify->gradient && notify->anim, scene,
            "a pop-up reference is unset");
    Require(static_cast<bool>(notify->missingImage), scene, "no missing-picture sprite");
    Require(anim->HasClip(kShowClip), scene, "the show clip is missing");
    return notify;
}

SingleSound2D* BuildSingleSound2D(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("SingleSound2D", parent);
    // Non-positional, full volume of its own: each caller picks the sound's
    // volume, and the master mixer's "Master" sets the rest.
    auto* source = root->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->SetVolume(1.0f);
    return root->AddComponent<SingleSound2D>();
}

LoadingScreen* BuildLoadingScreen(engine::GameObject* parent) {
    return engine::GameObject::Create("LoadingScreen", parent)->AddComponent<LoadingScreen>();
}

ErrorHandlePopUp* BuildErrorHandlePopUp(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("ErrorHandlePopUp", parent);
    auto* popUp = root->AddComponent<ErrorHandlePopUp>();
    popUp->pressSound = std::make_shared<const engine::AudioClip>("ButtonPress", 0.2f);

    // Covers the whole screen: whatever failed beneath it waits until the
    // player has read it.
    const glm::vec2 size{1500.0f, 800.0f};
    const Window built = MakeWindow(root, "Error Window", size);
    auto* window = built.veil;
    const float inner = size.x - 2.0f * Style::kPadding;
    auto* heading = MakeText(built.panel, "Error Title", {0.0f, size.y * 0.5f - Style::kPadding - 35.0f},
                             {inner, 70.0f}, Style::kHeading);
    heading->SetColor(Style::kDanger);
    Localize(heading, "error_title");
    // What failed can be long (a stack's lines): the smallest size, wrapped.
    auto* text = MakeText(built.panel, "Error Text", {0.0f, 0.0f}, {inner, 480.0f}, Style::kSmall,
                          engine::TextAnchor::UpperLeft);
    text->SetSupportRichText(false);
    auto* close = MakeButton(built.panel, "Close Error", {0.0f, -size.y * 0.5f + Style::kPadding + 55.0f}, "OK");
    close->onClick.AddCall(popUp, "ClosePopUp");
    window->SetActive(false);

    popUp->PopUp_Window = window;
    popUp->txtError = text;
    Require(popUp->PopUp_Window && popUp->txtError && !window->activeSelf(), "Pre Load",
            "the error pop-up's window, hidden, and its text");
    return popUp;
}

}  // namespace Gloamwick::Scenes
