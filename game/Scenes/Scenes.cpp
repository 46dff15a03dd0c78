#include "Scenes/Scenes.h"

#include <stdexcept>

#include "engine/SceneManager.h"

namespace Gloamwick::Scenes {

void RegisterAll() {
    engine::SceneManager::RegisterScene("Pre Load", BuildPreLoad);
}

void Require(bool condition, const std::string& scene, const std::string& what) {
    if (!condition) throw std::logic_error("scene \"" + scene + "\" is broken: " + what);
}

}  // namespace Gloamwick::Scenes
