#include "frontend/views/Views.h"

#include "engine/ViewTable.h"

namespace frontend {

void DrawSpace(Painter& painter) {
    const engine::ViewTable* table = engine::ViewTable::Current();
    if (!table) return;
    if (table->view == "Office") DrawOffice(painter, *table);
}

}  // namespace frontend
