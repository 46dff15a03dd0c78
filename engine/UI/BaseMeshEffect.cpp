/*
 * Marks the vertices of the graphic on the same object dirty when the effect is switched on or
 * off; without a graphic nothing happens.
 */
#include "engine/UI/BaseMeshEffect.h"

#include "engine/UI/Graphic.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const { return gameObject() ? GetComponent<Graphic>() : nullptr; }

void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace engine
