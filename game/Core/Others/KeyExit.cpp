/*
 * Turns a held button into a timed exit to the main menu. Hold and UnHold only set a flag; Update
 * acts on it each frame, first moving the value and the hint, then the button, and last drawing
 * the fill.
 */
#include "Core/Others/KeyExit.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"

namespace {
constexpr const char* kMainMenu = "Main Menu";
}  // namespace

void KeyExit::RegisterOperations() {
    engine::RegisterOperation<KeyExit>("Hold", &KeyExit::Hold);
    engine::RegisterOperation<KeyExit>("UnHold", &KeyExit::UnHold);
}

void KeyExit::Hold() { holding = true; }

void KeyExit::UnHold() { holding = false; }

void KeyExit::SetIsEnabled(bool _new) { isEnabled = _new; }

void KeyExit::Start() {
    // Said once: the exit still works without its looks, but a scene that
    // lost them is broken and should be told apart from a quiet one.
    std::string missing;
    if (!text) missing += " text";
    if (!image) missing += " image";
    if (!button) missing += " button";
    if (!missing.empty()) engine::Debug::LogError("KeyExit: referencias sin asignar:" + missing);
}

void KeyExit::Update() {
    if (isEnabled && holding) {
        if (text) {
            engine::Color c = text->color();
            c.a = 1.0f;
            text->SetColor(c);
        }
        value += engine::Time::deltaTime() * speed;
        if (value >= 1.0f) {
            // Emptied before the load, so the image shows 0 this frame and another Update would
            // have to fill it from the start.
            value = 0.0f;
            engine::SceneManager::LoadScene(kMainMenu);
        }
    } else {
        if (text) {
            engine::Color c = text->color();
            c.a = 0.0f;
            text->SetColor(c);
        }
        value = 0.0f;
    }

    if (isEnabled) {
        if (button) button->SetActive(true);
    } else {
        // A hold does not survive being disabled: after re-enabling, Hold must be called again.
        holding = false;
        if (button) button->SetActive(false);
    }

    if (image) image->SetFillAmount(value);
}
