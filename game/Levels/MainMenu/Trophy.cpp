#include "Levels/MainMenu/Trophy.h"

#include "Core/Others/TrophyyUtils.h"
#include "Core/UIGradient/UIGradient.h"
#include "Scenes/SceneStyle.h"
#include "engine/Animator.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {
namespace {

constexpr const char* kHiddenText = "??????";
const engine::Color32 kGreyDark{50, 50, 50, 255};
const engine::Color32 kGreyDarker{49, 49, 49, 255};
// A locked entry's words stay dim but readable, in the look's dim text: grey
// words on the tile's own grey would say nothing of what is still to be done.
constexpr engine::Color kLockedText = Scenes::Style::kTextDim;
// The picture likewise: tinted to the tile's grey, a padlock or question mark
// drawn in grey on black came out at a fifth of its brightness and vanished
// into the tile. The dim text colour keeps it muted beside a won entry's.
constexpr engine::Color kLockedPicture = kLockedText;

}  // namespace

void Trophy::Setup(std::shared_ptr<const Achievement> shown) {
    achievement = std::move(shown);
    UpdateData();
    UpdateColorRarity();
}

void Trophy::UpdateData() {
    using S = Achievement::Status;
    switch (achievement->GetStatus()) {
        case S::Hidden:
            title->SetText(kHiddenText);
            description->SetText(kHiddenText);
            trophyImage->SetSprite(hiddenImage);
            break;
        // The description is given away as a clue, while the title and the picture stay hidden.
        case S::HiddenWithDescription:
            title->SetText(kHiddenText);
            description->SetText(achievement->GetDescription());
            trophyImage->SetSprite(hiddenImage);
            break;
        case S::Locked:
            title->SetText(achievement->GetTitle());
            description->SetText(achievement->GetDescription());
            trophyImage->SetSprite(lockedImage);
            break;
        default:  // Completed, and any status this build does not know
            title->SetText(achievement->GetTitle());
            description->SetText(achievement->GetDescription());
            trophyImage->SetSprite(achievement->GetImage() ? achievement->GetImage() : hiddenImage);
            break;
    }
}

void Trophy::UpdateColorRarity() {
    imageAniamtor->SetBool("isSpecial", false);
    title->SetColor(engine::Color::white);
    description->SetColor(engine::Color::white);
    trophyImage->SetColor(engine::Color::white);
    trophyImage->SetPixelsPerUnitMultiplier(1.0f);
    if (achievement->GetStatus() == Achievement::Status::Completed) {
        const TrophyUtils::TrophyData data = TrophyUtils::ReturnDataByRarity(achievement->GetRarity());
        trophyGradient->m_color1 = engine::ToColor(data.color1);
        trophyGradient->m_color2 = engine::ToColor(data.color2);
        imageAniamtor->SetBool("isSpecial", data.isSpecial);
    } else {
        trophyGradient->m_color1 = engine::ToColor(kGreyDark);
        trophyGradient->m_color2 = engine::ToColor(kGreyDarker);
        title->SetColor(kLockedText);
        description->SetColor(kLockedText);
        trophyImage->SetColor(kLockedPicture);
        trophyImage->SetPixelsPerUnitMultiplier(0.5f);
    }
    // The gradient's colours show at the next rebuild of its graphic.
    if (engine::Graphic* graphic = trophyGradient->graphic()) graphic->SetVerticesDirty();
}

}  // namespace Gloamwick::OtherLevels
