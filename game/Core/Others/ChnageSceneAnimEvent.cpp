/*
 * Loads a scene by name, called directly, as a registered operation or from a bound scene event.
 */
#include "Core/Others/ChnageSceneAnimEvent.h"

#include <utility>

#include "engine/Object.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"

void ChnageSceneAnimEvent::RegisterOperations() {
    engine::RegisterOperation<ChnageSceneAnimEvent>("ChnageScene", &ChnageSceneAnimEvent::ChnageScene);
}

void ChnageSceneAnimEvent::ChnageScene(const std::string& name) { engine::SceneManager::LoadScene(name); }

void ChnageSceneAnimEvent::BindChnageScene(engine::SceneEvent& event, std::string name) {
    // The name is moved into the listener, which therefore needs nothing from the caller's string
    // when the event fires.
    event.AddListener([self = engine::Ref<ChnageSceneAnimEvent>(this), name = std::move(name)] {
        if (ChnageSceneAnimEvent* changer = self.get()) changer->ChnageScene(name);
    });
}
