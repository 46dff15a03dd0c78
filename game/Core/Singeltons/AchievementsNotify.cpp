#include "Core/Singeltons/AchievementsNotify.h"

#include "engine/Operations.h"
#include "engine/UI/Color.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

void AchievementsNotify::RegisterOperations() {
    engine::RegisterOperation<AchievementsNotify>("Next", &AchievementsNotify::Next);
}

void AchievementsNotify::Initialize() {
    if (!instance_) instance_ = this;
}

void AchievementsNotify::Notify(const Achievement& achievement) {
    notifyItems.push_back(
        {achievement.GetTitle(), achievement.GetDescription(), achievement.GetRarity(), achievement.GetImage()});
    OnAddNotyItem();
}

void AchievementsNotify::Next() { waitting = false; }

void AchievementsNotify::OnAddNotyItem() {
    // A running queue picks the new entry up by itself.
    if (!notifyItems.empty() && !active) StartCoroutine(ShowNotyItems());
}

engine::Routine AchievementsNotify::ShowNotyItems() {
    active = true;
    waitting = false;
    while (!notifyItems.empty()) {
        // Entries queued while this batch shows wait for the next one, so the
        // batch's order is never disturbed.
        const std::vector<NotifyItem> batch = notifyItems;
        for (const NotifyItem& item : batch) {
            waitting = true;
            ShowNotify(item);
            while (waitting) co_await engine::NextFrame{};
            // Only appends happen meanwhile, so the shown entry is the oldest.
            if (!notifyItems.empty()) notifyItems.erase(notifyItems.begin());
        }
    }
    if (imageAniamtor && imageAniamtor->isActiveAndEnabled()) imageAniamtor->SetBool("isSpecial", false);
    ShowPanel(false);
    active = false;
}

// The show clip slides the panel in from above the top of the screen and out
// again; with no entry to show it waits up there, out of sight.
void AchievementsNotify::ShowPanel(bool shown) {
    for (engine::GameObject* child : gameObject()->children())
        if (auto* rect = child->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({kPanelX, shown ? kPanelShownY : kPanelHiddenY});
}

void AchievementsNotify::ShowNotify(const NotifyItem& notifyItem) {
    anim->Stop();
    ShowPanel(true);
    trophyData = TrophyUtils::ReturnDataByRarity(notifyItem.rarity);

    image->SetSprite(notifyItem.image);
    if (!image->sprite()) image->SetSprite(missingImage);

    title->SetText(notifyItem.title);
    description->SetText(notifyItem.description);

    gradient->m_color1 = engine::ToColor(trophyData.color1);
    gradient->m_color2 = engine::ToColor(trophyData.color2);
    // The gradient only tints at a mesh rebuild; without one the entry would
    // show the previous entry's colours.
    if (engine::Graphic* graphic = gradient->graphic()) graphic->SetVerticesDirty();

    if (imageAniamtor && imageAniamtor->isActiveAndEnabled()) imageAniamtor->SetBool("isSpecial", trophyData.isSpecial);

    anim->Play();
}
