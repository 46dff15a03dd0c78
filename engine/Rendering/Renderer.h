#pragma once
// What draws a model: its list of material slots. As on the phone, the
// materials a renderer is given are shared assets; the first time code asks
// for `materials` the renderer copies them into instances of its own, so
// changes made through one renderer never show on another model that uses
// the same asset. `sharedMaterials` reads and writes the slots as they are.

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    // The slots as they are, whether shared assets or this renderer's own
    // instances.
    const MaterialList& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(MaterialList materials);
    // Slot 0, or null when there are no slots.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The renderer's own instances: every slot that holds a material the
    // renderer did not make is replaced, once, by a copy named
    // "<name> (Instance)"; later reads give the same copies. Empty slots stay
    // empty.
    const MaterialList& materials();
    // Replaces every slot. The materials given are used as they are (they may
    // be shared); the next read of `materials` copies those that are not this
    // renderer's own.
    void SetMaterials(MaterialList materials);
    // The instance in slot 0 (only that slot is copied), or null.
    std::shared_ptr<Material> material();

private:
    bool Owns(const std::shared_ptr<Material>& material) const;
    std::shared_ptr<Material> Instantiate(std::size_t slot);

    MaterialList slots_;
    // The copies this renderer made; a slot is its own when it holds one.
    std::vector<std::weak_ptr<Material>> instances_;
};

// The scene's environment lighting (reflections, ambient light) is refreshed
// on request, after materials change how much light they give off. Headless
// the requests are counted, so tests see that they are made.
class DynamicGI {
public:
    static void UpdateEnvironment();
    static int UpdateEnvironmentCount();
    static void Reset();
};

}  // namespace engine
