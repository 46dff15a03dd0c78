#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"

// Shows or hides a scene object the level holds by reference: an unset or
// destroyed one is left alone, as the levels' optional decorations are.
inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
