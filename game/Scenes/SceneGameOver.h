#pragma once
// The levels' game-over screen.

#include <string>
#include <vector>

class StaticGameOver;

namespace engine {
class GameObject;
}

namespace Gloamwick::Scenes {

// The level's game-over screen: the static video, the click blocker and the
// menu with the cause, the hint and its picture, "Retry" and "Exit". Every
// hint key of the level needs its picture.
StaticGameOver* BuildStaticGameOver(engine::GameObject* canvas, const std::vector<std::string>& hintKeys);

}  // namespace Gloamwick::Scenes
