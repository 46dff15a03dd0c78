#pragma once
// The scenes' sounds and timelines are data with a name and a length: the
// levels' timings are built around those lengths, and the front end finds
// the sound or the picture by the name.

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Timeline/PlayableDirector.h"

namespace engine {
class Material;
}

namespace Gloamwick::Scenes {

inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float length) {
    return std::make_shared<const engine::AudioClip>(name, length);
}

inline std::shared_ptr<const engine::PlayableAsset> Timeline(const std::string& name, float length) {
    return std::make_shared<const engine::PlayableAsset>(name, length);
}

// A character's material by name, with the texture slots its shader reads:
// the main texture, and the emission map where the model glows.
std::shared_ptr<engine::Material> Material(const std::string& name, std::vector<std::string> textures = {"_MainTex"});

// The player of a character's timelines, on an object of its own named
// `name + " Director"`: the character's body is hidden most of the night,
// and a director on a hidden object would never run.
engine::PlayableDirector* Director(const std::string& name);

}  // namespace Gloamwick::Scenes
