/*
 * Builds the error pop-up: a root that carries the logic, and below it a window with a heading,
 * the error's text and an OK button that calls ClosePopUp on the logic. The references are handed
 * over last and checked before the pop-up is returned.
 */
#include <memory>

#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/SceneStyle.h"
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
    const glm::vec2 size{1500.0f, 800.0f};
    const Window built = MakeWindow(root, "Error Window", size);
    auto* window = built.veil;
    const float inner = size.x - 2.0f * Style::kPadding;
    // Half the heading's height of 70 is 35, so its top edge lies exactly one padding below the
    // panel's top at 400.
    auto* heading = MakeText(built.panel, "Error Title", {0.0f, size.y * 0.5f - Style::kPadding - 35.0f},
                             {inner, 70.0f}, Style::kHeading);
    heading->SetColor(Style::kDanger);
    Localize(heading, "error_title");
    // What failed can be long (a stack's lines): the smallest size, wrapped.
    auto* text = MakeText(built.panel, "Error Text", {0.0f, 0.0f}, {inner, 480.0f}, Style::kSmall,
                          engine::TextAnchor::UpperLeft);
    // An error's text may hold angle brackets, such as "<int>"; they must show as they stand and
    // not be read as tags.
    text->SetSupportRichText(false);
    auto* close = MakeButton(built.panel, "Close Error", {0.0f, -size.y * 0.5f + Style::kPadding + 55.0f}, "OK");
    close->onClick.AddCall(popUp, "ClosePopUp");
    // Hides the window alone: the logic sits on the root above it, which stays active.
    window->SetActive(false);

    popUp->PopUp_Window = window;
    popUp->txtError = text;
    Require(popUp->PopUp_Window && popUp->txtError && !window->activeSelf(), "Pre Load",
            "the error pop-up's window, hidden, and its text");
    return popUp;
}

}  // namespace Gloamwick::Scenes
