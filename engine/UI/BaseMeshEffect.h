#pragma once
// A component that changes the vertex list of the graphic on its object each
// time that graphic's mesh is rebuilt.

#include <vector>

#include "engine/GameObject.h"
#include "engine/UI/UIVertex.h"

namespace engine {

class Graphic;

class BaseMeshEffect : public Behaviour {
public:
    // Runs at each rebuild of the graphic while this effect is enabled, after
    // the graphic built its list and after the effects listed before this one.
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;

    // The graphic on this effect's object, or nullptr.
    Graphic* graphic() const;

    // Switching an effect changes what the graphic shows, so the mesh must be
    // built again.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
