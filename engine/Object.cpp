/*
 * Hands each object its own control block and a rising id, and passes destruction and keeping
 * across loads to the running engine's registry; for null, or without an engine, neither request
 * does anything.
 */
#include "engine/Object.h"

#include "engine/GameObject.h"
#include "engine/internal/EngineParts.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}  // namespace

Object::Object() : control_(std::make_shared<ObjectControl>()), id_(g_nextId++) {}
Object::~Object() { control_->alive = false; }

void Object::Destroy(Object* object) {
    if (!object) return;
    if (internal::EngineParts* parts = internal::CurrentParts()) parts->objects.DestroyObject(object);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (internal::EngineParts* parts = internal::CurrentParts()) parts->objects.KeepAcrossLoads(object);
}

}  // namespace engine
