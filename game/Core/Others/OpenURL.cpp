/*
 * Opens an address directly or from a bound event, whose listener owns its copy of the address and
 * checks the component first.
 */
#include "Core/Others/OpenURL.h"

#include <utility>

#include "engine/Application.h"
#include "engine/Object.h"

void OpenURL::OpenURL_Web(const std::string& url) { engine::Application::OpenURL(url); }

void OpenURL::BindOpenURL_Web(engine::SceneEvent& event, std::string url) {
    event.AddListener([self = engine::Ref<OpenURL>(this), url = std::move(url)] {
        if (OpenURL* link = self.get()) link->OpenURL_Web(url);
    });
}
