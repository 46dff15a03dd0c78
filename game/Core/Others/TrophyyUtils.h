#pragma once

#include "Core/ScriptableObjects/Achievement.h"
#include "engine/UI/Color.h"

// The rarity colours, shared by the unlock pop-up and the achievements
// screen's tiles so that both show a rarity the same way.
class TrophyUtils {
public:
    struct TrophyData {
        engine::Color32 color1{150, 150, 150, 255};
        engine::Color32 color2{75, 75, 75, 255};
        // The picture's animator shows its special look.
        bool isSpecial = false;
    };

    // A rarity value outside the four known ones (a damaged or newer asset)
    // is shown as Common rather than refused.
    static TrophyData ReturnDataByRarity(Achievement::Rarity rarity);

    TrophyUtils() = delete;
};
