#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/SceneEvent.h"

// A link button: opens the address its binding gives in the system's browser.
class OpenURL : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Only absolute http and https addresses are opened; others are refused
    // with an error.
    void OpenURL_Web(const std::string& url);

    // For scene builders: makes the event (a button's click, say) open `url`.
    // The binding lapses by itself once this component is gone.
    void BindOpenURL_Web(engine::SceneEvent& event, std::string url);
};
