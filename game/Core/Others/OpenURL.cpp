/*
 * Hands a bound address to the engine, with the event call and RegisterOperations sharing the text
 * "OpenURL_Web", so both must change together.
 */
#include "Core/Others/OpenURL.h"

#include <utility>

#include "engine/Application.h"
#include "engine/Operations.h"

void OpenURL::RegisterOperations() { engine::RegisterOperation<OpenURL>("OpenURL_Web", &OpenURL::OpenURL_Web); }

void OpenURL::OpenURL_Web(const std::string& url) { engine::Application::OpenURL(url); }

void OpenURL::BindOpenURL_Web(engine::SceneEvent& event, std::string url) {
    event.AddCall(this, "OpenURL_Web", std::move(url));
}
