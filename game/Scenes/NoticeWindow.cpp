#include "Scenes/SceneParts.h"
#include "Scenes/StartUpWindows.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

NoticeWindow BuildNoticeWindow(engine::GameObject* canvas, const std::string& name, const std::string& textKey,
                               const std::string& buttonName, const std::string& buttonKey) {
    auto* window = FullScreen(canvas, name);
    window->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    auto* text = engine::GameObject::Create(name + " Text", window)->AddComponent<engine::Text>();
    text->SetSize(1400.0f, 300.0f);
    text->raycastTarget = false;
    Localize(text, textKey);
    auto* button = MakeButton(window, buttonName, {0.0f, -250.0f}, "");
    Localize(CaptionOf(button), buttonKey);
    window->SetActive(false);
    return {window, button};
}

}  // namespace Gloamwick::Scenes
