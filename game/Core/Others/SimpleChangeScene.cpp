/*
 * Passes a bound scene name straight to the scene manager; BindChangeScene and RegisterOperations
 * share the text "ChangeScene", so a rename must touch both.
 */
#include "Core/Others/SimpleChangeScene.h"

#include <utility>

#include "engine/Operations.h"
#include "engine/SceneManager.h"

void SimpleChangeScene::RegisterOperations() {
    engine::RegisterOperation<SimpleChangeScene>("ChangeScene", &SimpleChangeScene::ChangeScene);
}

void SimpleChangeScene::ChangeScene(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

void SimpleChangeScene::BindChangeScene(engine::SceneEvent& event, std::string sceneName) {
    event.AddCall(this, "ChangeScene", std::move(sceneName));
}
