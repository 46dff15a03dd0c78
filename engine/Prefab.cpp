/*
 * Makes each copy by running a stored builder on a fresh object.
 */
#include "engine/Prefab.h"

#include <stdexcept>

#include "engine/UI/RectTransform.h"

namespace engine {

Prefab::Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

GameObject* Prefab::Instantiate(GameObject* parent, glm::vec2 worldPosition) const {
    if (!build_) throw std::logic_error("Instantiate of an empty template");
    GameObject* root = GameObject::Create(name_, parent);
    build_(root);
    const glm::vec2 parentPivot = parent ? RectTransform::WorldPivotOf(parent) : glm::vec2{0.0f, 0.0f};
    // Set after the builder, so it replaces a root position set there; target (130, 70) under
    // parent pivot (100, 50) gives (30, 20).
    RectTransform::Of(root)->SetAnchoredPosition(worldPosition - parentPivot);
    return root;
}

}  // namespace engine
