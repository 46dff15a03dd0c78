#include "Core/Others/LocalizationPCMobile.h"
#include "Scenes/SceneParts.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size) {
    auto* object = engine::GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(object);
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    object->AddComponent<engine::Image>();
    auto* label = engine::GameObject::Create(name + " Label", object)->AddComponent<engine::Text>();
    label->SetSize(size.x, size.y);
    label->SetText(caption);
    label->raycastTarget = false;  // the button, not its caption, takes the touch
    return object->AddComponent<engine::Button>();
}

engine::Text* Localize(engine::Text* label, const std::string& key) {
    auto* localized = label->gameObject()->AddComponent<LocalizationPCMobile>();
    localized->textIdPC = key;
    localized->textIdMobile = key;
    return label;
}

engine::Text* CaptionOf(engine::Button* button) {
    return button->gameObject()->FindChild(button->gameObject()->name() + " Label")->GetComponent<engine::Text>();
}

}  // namespace Gloamwick::Scenes
