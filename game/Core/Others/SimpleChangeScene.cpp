/*
 * Loads a scene by name, at once or from a bound event; the listener keeps its own name and does
 * nothing once the component is gone.
 */
#include "Core/Others/SimpleChangeScene.h"

#include <utility>

#include "engine/Object.h"
#include "engine/SceneManager.h"

void SimpleChangeScene::ChangeScene(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

void SimpleChangeScene::BindChangeScene(engine::SceneEvent& event, std::string sceneName) {
    event.AddListener([self = engine::Ref<SimpleChangeScene>(this), sceneName = std::move(sceneName)] {
        if (SimpleChangeScene* changer = self.get()) changer->ChangeScene(sceneName);
    });
}
