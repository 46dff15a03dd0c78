#include "Core/UIGradient/SetDirty.h"

void SetDirty::Reset() { m_graphic = GetComponent<engine::Graphic>(); }

void SetDirty::Awake() {
    if (!m_graphic) Reset();
}

// An unset graphic throws here every frame, logged by the engine: the scene is
// broken and should say so loudly.
void SetDirty::Update() { m_graphic->SetVerticesDirty(); }
