#include <memory>

#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Scenes/SceneParts.h"
#include "Scenes/Scenes.h"
#include "Scenes/StartUpWindows.h"
#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

ErrorHandlePopUp* BuildErrorHandlePopUp(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("ErrorHandlePopUp", parent);
    auto* popUp = root->AddComponent<ErrorHandlePopUp>();
    popUp->pressSound = std::make_shared<const engine::AudioClip>("ButtonPress", 0.2f);

    // Covers the whole screen: whatever failed beneath it waits until the
    // player has read it.
    auto* window = FullScreen(root, "Error Window");
    window->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    auto* text = engine::GameObject::Create("Error Text", window)->AddComponent<engine::Text>();
    text->SetSize(1600.0f, 600.0f);
    text->SetFontSize(28);
    text->SetSupportRichText(false);
    text->raycastTarget = false;
    auto* close = MakeButton(window, "Close Error", {0.0f, -400.0f}, "OK");
    close->onClick.AddCall(popUp, "ClosePopUp");
    window->SetActive(false);

    popUp->PopUp_Window = window;
    popUp->txtError = text;
    Require(popUp->PopUp_Window && popUp->txtError && !window->activeSelf(), "Pre Load",
            "the error pop-up's window, hidden, and its text");
    return popUp;
}

}  // namespace Gloamwick::Scenes
