#pragma once
// Pieces of scene that more than one scene builder, or a test, puts together.

class AchievementsNotify;

namespace engine {
class GameObject;
}

namespace Gloamwick::Scenes {

// The unlock pop-up with its picture, texts, rarity gradient, the picture's
// animator (bool "isSpecial") and the show-and-hide clip whose event calls
// Next. Not initialised: the start-up holder does that.
AchievementsNotify* BuildAchievementsNotify(engine::GameObject* parent);

}  // namespace Gloamwick::Scenes
