#include "frontend/views/Views.h"

#include "engine/Space/Camera.h"
#include "engine/ViewTable.h"

namespace frontend {

void DrawSpace(Painter& painter) {
    if (const engine::ViewTable* table = engine::ViewTable::Current(); table && table->view == "Office") {
        DrawOffice(painter, *table);
        return;
    }
    if (const engine::Camera* camera = engine::Camera::main()) DrawSpaceView(painter, *camera);
}

bool SpaceCoversOutput() {
    const engine::ViewTable* table = engine::ViewTable::Current();
    // Each of the office's views starts with a whole background picture.
    return table && table->view == "Office";
}

}  // namespace frontend
