#pragma once
// A template object: what a scene holds to make copies of at run time (a
// list's rows, a page's dots). Scenes are code, so the template is the code
// that builds one copy; every Instantiate runs it on a fresh object.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"

namespace engine {

class Prefab {
public:
    // Fills the fresh root object (already named and parented) with its
    // components and children.
    using Builder = std::function<void(GameObject* root)>;

    Prefab() = default;
    Prefab(std::string name, Builder build);

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }

    // A new copy as the last child of `parent` (top level when null), its
    // pivot at the canvas point `worldPosition`. An empty template is a broken
    // scene: refused with an exception.
    GameObject* Instantiate(GameObject* parent, glm::vec2 worldPosition = {0.0f, 0.0f}) const;

private:
    std::string name_;
    Builder build_;
};

}  // namespace engine
