#include "frontend/views/Views.h"

#include "engine/ViewTable.h"

namespace frontend {

void DrawSpace(Painter& painter) {
    const engine::ViewTable* table = engine::ViewTable::Current();
    if (!table) return;
    if (table->view == "Office") DrawOffice(painter, *table);
}

bool SpaceCoversOutput() {
    const engine::ViewTable* table = engine::ViewTable::Current();
    // Each of the office's views starts with a whole background picture.
    return table && table->view == "Office";
}

}  // namespace frontend
