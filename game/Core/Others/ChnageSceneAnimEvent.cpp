/*
 * Registers the scene load as the operation "ChnageScene" and binds events to it by that same
 * string, so both spellings must stay identical.
 */
#include "Core/Others/ChnageSceneAnimEvent.h"

#include <utility>

#include "engine/Operations.h"
#include "engine/SceneManager.h"

void ChnageSceneAnimEvent::RegisterOperations() {
    engine::RegisterOperation<ChnageSceneAnimEvent>("ChnageScene", &ChnageSceneAnimEvent::ChnageScene);
}

void ChnageSceneAnimEvent::ChnageScene(const std::string& name) { engine::SceneManager::LoadScene(name); }

void ChnageSceneAnimEvent::BindChnageScene(engine::SceneEvent& event, std::string name) {
    event.AddCall(this, "ChnageScene", std::move(name));
}
