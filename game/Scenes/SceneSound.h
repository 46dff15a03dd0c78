#pragma once
// Sound that belongs to a scene rather than to a character.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace Gloamwick::Scenes {

// A loop (music, or a room's air) that plays from the scene's first frame to
// its last, through the master mixer like every other sound.
// Its volume is the one the sound table gives the clip.
engine::AudioSource* BuildLoop(const std::string& clip, float seconds);
// A source placed in space at `position`: heard from where it is relative to
// the player's ears, at its full volume within `fullWithin` metres and
// fainter farther off.
engine::AudioSource* BuildPlacedSource(const std::string& name, glm::vec3 position, float fullWithin);
// The volume the sound table gives a clip: what a scene sets a source's
// volume to, so a stand-in is made for the volume it is really played at.
float SoundVolume(const std::string& clip);
// Every button under `root`, shown or hidden, clicks through the 2D sound
// player when pressed; the branches in `except` keep their own sounds.
void ClickOnPress(engine::GameObject* root, const std::vector<engine::GameObject*>& except = {});

}  // namespace Gloamwick::Scenes
