#pragma once
// Physics layers by name. An object's layer is GameObject::layer (0 to 31);
// a mask has bit n set for layer n.
//
// Where the names come from: the engine declares the built-in layers
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5);
// a scene builder declares the layers of its own scene with Register before
// it puts colliders on them (Level 3, for instance, registers "Drossa Head"
// and "Cupcake"). Registered names take the free layers from 8 up and keep
// their number for the rest of the run, so registering the same name again
// (every time the scene is built) returns the same layer.
//
// A name nobody declared is a fault in the scene data: it is logged as an
// error, NameToLayer gives -1 and GetMask leaves it out of the mask, so a ray
// meant for one layer never silently hits everything.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    // The layer's number, or -1 (with an error logged) for an unknown name.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; each unknown name is logged and adds
    // nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Declares a layer by name and returns its number: the same number for a
    // name already declared, else the first free layer from 8 up. An empty
    // name, or no free layer left, is logged as an error and gives -1.
    static int Register(std::string_view name);
};

}  // namespace engine
