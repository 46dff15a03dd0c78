#pragma once

#include <string>

// The identifiers the game unlocks by name; each equals the id of an asset.
class AchievementsIDs {
public:
    // The game-services identifier of the on-the-net achievement is a setting
    // of the deployment (Resources/Settings/GameServices), not a literal here.
    static std::string ImOnTheNet();

    static constexpr const char* AUCH = "AUCH!";
    static constexpr const char* ThisSoundsFamiliar = "This Sounds Familiar...";
    static constexpr const char* PleaseRuskelDontBeAngry = "Please, Ruskel, Don't Be Angry";
    static constexpr const char* ThisBegins = "This Begins";
    static constexpr const char* GoldenVoice = "Golden Voice";
    static constexpr const char* Claustrophobia = "Claustrophobia";
    static constexpr const char* SpecialCake = "Special Cake";
    static constexpr const char* IDontWantPizza = "I Don't Want Pizza!";
    static constexpr const char* CupcakeRecipe = "Cupcake Recipe";
    static constexpr const char* SeeYouNextTime = "See You Next Time!";
    static constexpr const char* Q42023NOV = "Q42023-NOV";
};
