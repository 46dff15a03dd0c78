/*
 * Builds a one-button notice from the shared widgets and returns it hidden, as the veil to show
 * and the button to bind.
 */
#include "Scenes/SceneWidgets.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

NoticeWindow BuildNoticeWindow(engine::GameObject* canvas, const std::string& name, const std::string& textKey,
                               const std::string& buttonName, const std::string& buttonKey) {
    // The text in the upper part, wrapped; the one button centred below it.
    const glm::vec2 size{1200.0f, 480.0f};
    const Window window = MakeWindow(canvas, name, size);
    const float inner = size.x - 2.0f * Style::kPadding;
    auto* text = MakeText(window.panel, name + " Text", {0.0f, 60.0f}, {inner, 280.0f}, Style::kBody,
                          engine::TextAnchor::MiddleLeft);
    Localize(text, textKey);
    // Places the button by its centre: -240 + 40 + 55 = -145. Half of the default height of 110 is
    // 55, so its lower edge stays one padding above the panel's.
    auto* button = MakeButton(window.panel, buttonName, {0.0f, -size.y * 0.5f + Style::kPadding + 55.0f}, "");
    Localize(CaptionOf(button), buttonKey);
    window.veil->SetActive(false);
    return {window.veil, button};
}

}  // namespace Gloamwick::Scenes
