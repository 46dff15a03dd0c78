#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Others/TrophyyUtils.h"
#include "Core/ScriptableObjects/Achievement.h"
#include "Core/Singeltons/BaseSingelton.h"
#include "Core/UIGradient/UIGradient.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

// Announces each new unlock over whatever scene runs: picture, title and
// description, and the rarity's gradient. Unlocks queue and show strictly one
// after another; an entry stays until the pop-up's own clip calls Next.
class AchievementsNotify : public BaseSingelton {
public:
    // Where the panel sits on the canvas while an entry shows, and while none does.
    static constexpr float kPanelX = 960.0f;
    static constexpr float kPanelShownY = 980.0f;
    static constexpr float kPanelHiddenY = 1300.0f;

    struct NotifyItem {
        // Fixed in the language current when the unlock was queued.
        std::string title;
        std::string description;
        Achievement::Rarity rarity = Achievement::Rarity::Common;
        std::shared_ptr<const engine::Sprite> image;
    };

    static void RegisterOperations();

    static engine::Ref<AchievementsNotify> Instance() { return instance_; }

    engine::Ref<engine::Image> image;
    std::shared_ptr<const engine::Sprite> missingImage;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    // May be left unset: the special look is then never shown.
    engine::Ref<engine::Animator> imageAniamtor;
    engine::Ref<UIGradient> gradient;
    // Its default clip shows and hides an entry and calls Next once per play.
    engine::Ref<engine::Animation> anim;

    // Oldest first; an entry leaves once it has been shown.
    std::vector<NotifyItem> notifyItems;
    TrophyUtils::TrophyData trophyData;
    // The queue routine runs.
    bool active = false;
    // The entry on screen has not been declared done yet.
    bool waitting = false;

    // Takes the shared slot only when it is empty, so a copy arriving with a
    // reloaded scene never replaces the live pop-up.
    void Initialize() override;

    void Notify(const Achievement& achievement);
    // Bound to the show clip's event; declares the entry on screen done.
    void Next();

private:
    void OnAddNotyItem();
    engine::Routine ShowNotyItems();
    void ShowNotify(const NotifyItem& notifyItem);
    void ShowPanel(bool shown);

    static inline engine::Ref<AchievementsNotify> instance_;
};
