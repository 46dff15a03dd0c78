/*
 * Finds the loaded table and looks names up without adding entries. An empty function or one that
 * throws gives the caller's fallback, just as an unknown name does, so a view keeps running.
 */
#include "engine/ViewTable.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {

ViewTable* ViewTable::Current() { return FindObjectOfType<ViewTable>(); }

GameObject* ViewTable::Object(const std::string& name) const {
    const auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second.get();
}

int ViewTable::Value(const std::string& name, int fallback) const {
    const auto it = values.find(name);
    if (it == values.end() || !it->second) return fallback;
    try {
        return it->second();
    } catch (...) {
        LogCurrentException("ViewTable.Value(" + name + ")");
        return fallback;
    }
}

}  // namespace engine
