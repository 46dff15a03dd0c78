/*
 * Makes a new material on each call, even for a repeated name, and puts each timeline player on a
 * new object without a parent.
 */
#include "Scenes/SceneAssets.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"

namespace Gloamwick::Scenes {

std::shared_ptr<engine::Material> Material(const std::string& name, std::vector<std::string> textures) {
    return std::make_shared<engine::Material>(name, std::move(textures));
}

engine::PlayableDirector* Director(const std::string& name) {
    return engine::GameObject::Create(name + " Director")->AddComponent<engine::PlayableDirector>();
}

}  // namespace Gloamwick::Scenes
