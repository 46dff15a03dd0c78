#include <memory>

#include "Core/Singeltons/AchievementsNotify.h"
#include "Core/UIGradient/UIGradient.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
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

    auto* background = engine::GameObject::Create("Background", root);
    auto* panel = background->AddComponent<engine::Image>();
    panel->SetSize(620.0f, 160.0f);
    // Waits above the screen until an entry is announced.
    engine::RectTransform::Of(background)->SetAnchoredPosition(
        {AchievementsNotify::kPanelX, AchievementsNotify::kPanelHiddenY});
    panel->raycastTarget = false;  // the pop-up must never swallow a tap meant for the scene
    auto* gradient = background->AddComponent<UIGradient>();
    gradient->m_angle = 90.0f;

    auto* picture = engine::GameObject::Create("Image", background);
    auto* image = picture->AddComponent<engine::Image>();
    image->SetSize(128.0f, 128.0f);
    image->raycastTarget = false;
    auto* animator = picture->AddComponent<engine::Animator>();
    animator->AddBool("isSpecial");
    animator->AddState("Normal", 1.0f, true);
    animator->AddState("Special", 1.0f, true);
    animator->AddTransition({"Normal", "Special", {{engine::AnimatorConditionMode::If, "isSpecial"}}});
    animator->AddTransition({"Special", "Normal", {{engine::AnimatorConditionMode::IfNot, "isSpecial"}}});

    auto* titleObject = engine::GameObject::Create("Title", background);
    auto* title = titleObject->AddComponent<engine::Text>();
    title->SetSize(440.0f, 40.0f);
    title->SetFontSize(30);
    title->raycastTarget = false;

    auto* descriptionObject = engine::GameObject::Create("Description", background);
    auto* description = descriptionObject->AddComponent<engine::Text>();
    description->SetSize(440.0f, 90.0f);
    description->SetFontSize(22);
    description->raycastTarget = false;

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

}  // namespace Gloamwick::Scenes
