#pragma once
// Sound that belongs to a scene rather than to a character.

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
}

namespace Gloamwick::Scenes {

// A loop (music, or a room's air) that plays from the scene's first frame to
// its last, through the master mixer like every other sound.
engine::AudioSource* BuildLoop(const std::string& clip, float seconds, float volume = 1.0f);
// Every button under `root`, shown or hidden, clicks through the 2D sound
// player when pressed; the branches in `except` keep their own sounds.
void ClickOnPress(engine::GameObject* root, const std::vector<engine::GameObject*>& except = {});

}  // namespace Gloamwick::Scenes
