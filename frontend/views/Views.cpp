/*
 * Chooses which painter draws the level's space. A current view table is matched by its view name
 * first, and the main camera is used when there is no table or no name matches. The two yes-or-no
 * questions read the same engine state and draw nothing.
 */
#include "frontend/views/Views.h"

#include "engine/Space/Camera.h"
#include "engine/ViewTable.h"

namespace frontend {

void DrawSpace(Painter& painter) {
    if (const engine::ViewTable* table = engine::ViewTable::Current()) {
        if (table->view == "Office") return DrawOffice(painter, *table);
        if (table->view == "Vent") return DrawVent(painter, *table);
        if (table->view == "Night") return DrawNight(painter, *table);
    }
    if (const engine::Camera* camera = engine::Camera::main()) DrawSpaceView(painter, *camera);
}

bool DrawsSpace() { return engine::ViewTable::Current() || engine::Camera::main(); }

void DrawStill(Painter& painter, int index) {
    // Index 1 is also an office picture, so the index is passed on.
    if (index <= 1) return DrawOfficeStill(painter, index);
    if (index == 2) return DrawVentStill(painter);
    DrawNightStill(painter);
}

bool SpaceCoversOutput() {
    const engine::ViewTable* table = engine::ViewTable::Current();
    // Each of the office's views starts with a whole background picture.
    return table && table->view == "Office";
}

}  // namespace frontend
