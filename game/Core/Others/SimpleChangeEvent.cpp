/*
 * Registers `Done` as a named operation, which asks the scene manager for the menu scene and keeps
 * no state.
 */
#include "Core/Others/SimpleChangeEvent.h"

#include "engine/Operations.h"
#include "engine/SceneManager.h"

namespace {
constexpr const char* kMainMenu = "Main Menu";
}  // namespace

void SimpleChangeEvent::RegisterOperations() {
    engine::RegisterOperation<SimpleChangeEvent>("Done", &SimpleChangeEvent::Done);
}

void SimpleChangeEvent::Done() { engine::SceneManager::LoadScene(kMainMenu); }
