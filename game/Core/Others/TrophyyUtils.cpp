/*
 * Maps a rarity to two gradient colours and a special flag; uncommon and up override the struct's
 * grey defaults.
 */
#include "Core/Others/TrophyyUtils.h"

TrophyUtils::TrophyData TrophyUtils::ReturnDataByRarity(Achievement::Rarity rarity) {
    TrophyData data;
    switch (rarity) {
        // Nothing to set: the initialisers already hold Common's look, which a value matching no
        // case also keeps.
        case Achievement::Rarity::Common: break;
        case Achievement::Rarity::UnCommon:
            data.color1 = {0, 180, 255, 255};
            data.color2 = {0, 80, 185, 255};
            break;
        case Achievement::Rarity::Rare:
            data.color1 = {255, 145, 255, 255};
            data.color2 = {135, 0, 165, 255};
            data.isSpecial = true;
            break;
        case Achievement::Rarity::Legendary:
            data.color1 = {255, 20, 8, 255};
            data.color2 = {255, 180, 0, 255};
            data.isSpecial = true;
            break;
    }
    return data;
}
