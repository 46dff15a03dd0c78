/*
 * Sets the text once, at start, and needs a Text component on the same object.
 */
#include "Levels/MainMenu/GetVersionScreen.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {

void GetVersionScreen::Start() {
    engine::Ref<engine::Text>(GetComponent<engine::Text>())->SetText(engine::Application::version());
}

}  // namespace Gloamwick::OtherLevels
