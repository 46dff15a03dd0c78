#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Graphic.h"

// Rebuilds a graphic's mesh every frame, so that colours written into its
// gradient effects at run time show in the same frame.
class SetDirty : public engine::Behaviour {
public:
    engine::Ref<engine::Graphic> m_graphic;

    // Points m_graphic at the graphic on this object, as placing the
    // component in a scene does.
    void Reset();

    // Added at run time without a graphic set, it takes its own object's,
    // like one freshly placed in the editor; so the graphic has to be on the
    // object before this component.
    void Awake() override;
    // Marks before the frame's UI stage, so the rebuild is this frame's.
    void Update() override;
};
