#pragma once
// The services the start-up holder keeps across scenes and initialises itself:
// the builders make them, the holder wires them.

class AchievementsNotify;
class ErrorHandlePopUp;
class LoadingScreen;
class SingleSound2D;

namespace engine {
class GameObject;
}

namespace Gloamwick::Scenes {

// The unlock pop-up with its picture, texts, rarity gradient, the picture's
// animator (bool "isSpecial") and the show-and-hide clip whose event calls
// Next. Not initialised: the start-up holder does that.
AchievementsNotify* BuildAchievementsNotify(engine::GameObject* parent);

// The non-positional sound player with its audio source. Not initialised: the
// start-up holder does that.
SingleSound2D* BuildSingleSound2D(engine::GameObject* parent);

// The loading hand-off service. Not initialised: the start-up holder does that.
LoadingScreen* BuildLoadingScreen(engine::GameObject* parent);

// The error pop-up with its hidden window and "Close Error" button. Not
// initialised: the start-up holder does that.
ErrorHandlePopUp* BuildErrorHandlePopUp(engine::GameObject* parent);

}  // namespace Gloamwick::Scenes
