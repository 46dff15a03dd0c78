#pragma once
// The scenes' sounds and timelines are data with a name and a length: the
// levels' timings are built around those lengths, and the front end finds
// the sound or the picture by the name.

#include <memory>
#include <string>

#include "engine/Audio/AudioClip.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Scenes {

inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float length) {
    return std::make_shared<const engine::AudioClip>(name, length);
}

inline std::shared_ptr<const engine::PlayableAsset> Timeline(const std::string& name, float length) {
    return std::make_shared<const engine::PlayableAsset>(name, length);
}

}  // namespace Gloamwick::Scenes
