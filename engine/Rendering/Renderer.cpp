/*
 * Holds a renderer's material slots and turns shared materials into private copies when they are
 * first asked for. The shared accessors touch slots_ directly, while materials() and material() go
 * through Instantiate, which swaps a copy into the slot and records it in instances_. A separate
 * process-wide counter stands in for environment lighting updates.
 */
#include "engine/Rendering/Renderer.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
int g_environmentUpdates = 0;
}

void Renderer::SetSharedMaterials(MaterialList materials) { slots_ = std::move(materials); }

std::shared_ptr<Material> Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty())
        slots_.push_back(std::move(material));
    else
        slots_.front() = std::move(material);
}

// Compares by identity, not by name. An expired entry locks to null and would match a null
// material, so callers rule out null first.
bool Renderer::Owns(const std::shared_ptr<Material>& material) const {
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const std::weak_ptr<Material>& own) { return own.lock() == material; });
}

std::shared_ptr<Material> Renderer::Instantiate(std::size_t slot) {
    std::shared_ptr<Material>& current = slots_[slot];
    // Ownership follows the material, not the slot: an own copy moved to another slot is kept,
    // while one asset in two slots yields two copies.
    if (!current || Owns(current)) return current;
    auto copy = std::make_shared<Material>(*current);
    copy->SetName(current->name() + " (Instance)");
    // Forget copies nothing holds any more, so the list does not grow with
    // every skin change.
    std::erase_if(instances_, [](const std::weak_ptr<Material>& own) { return own.expired(); });
    instances_.push_back(copy);
    current = copy;
    return current;
}

const Renderer::MaterialList& Renderer::materials() {
    for (std::size_t i = 0; i < slots_.size(); ++i) Instantiate(i);
    return slots_;
}

void Renderer::SetMaterials(MaterialList materials) { slots_ = std::move(materials); }

std::shared_ptr<Material> Renderer::material() { return slots_.empty() ? nullptr : Instantiate(0); }

void DynamicGI::UpdateEnvironment() { ++g_environmentUpdates; }
int DynamicGI::UpdateEnvironmentCount() { return g_environmentUpdates; }
void DynamicGI::Reset() { g_environmentUpdates = 0; }

}  // namespace engine
