#include <algorithm>
#include <memory>

#include "Core/Others/LocalizationPCMobile.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Scenes/SceneParts.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Scenes {

engine::GameObject* Place(engine::GameObject* object, glm::vec2 at, glm::vec2 size) {
    auto* rect = engine::RectTransform::Of(object);
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    return object;
}

engine::GameObject* FullScreen(engine::GameObject* parent, const std::string& name) {
    return Place(engine::GameObject::Create(name, parent), {960.0f, 540.0f}, {1920.0f, 1080.0f});
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size) {
    auto* object = Place(engine::GameObject::Create(name, parent), at, size);
    // Dark plates with light captions, so a caption reads on any background.
    object->AddComponent<engine::Image>()->SetColor({0.16f, 0.16f, 0.19f, 1.0f});
    auto* label = engine::GameObject::Create(name + " Label", object)->AddComponent<engine::Text>();
    label->SetSize(size.x, size.y);
    label->SetText(caption);
    label->SetFontSize(40);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor({0.92f, 0.92f, 0.88f, 1.0f});
    label->raycastTarget = false;  // the button, not its caption, takes the touch
    return object->AddComponent<engine::Button>();
}

engine::Text* Localize(engine::Text* label, const std::string& key) {
    auto* localized = label->gameObject()->AddComponent<LocalizationPCMobile>();
    localized->textIdPC = key;
    localized->textIdMobile = key;
    return label;
}

engine::AudioSource* BuildLoop(const std::string& clip, float seconds, float volume) {
    auto* source = engine::GameObject::Create(clip)->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<const engine::AudioClip>(clip, seconds);
    source->loop = true;
    source->SetVolume(volume);
    source->playOnAwake = true;
    return source;
}

void ClickOnPress(engine::GameObject* root, const std::vector<engine::GameObject*>& except) {
    static const auto click = std::make_shared<const engine::AudioClip>("Menu Click", 0.12f);
    if (!root || std::find(except.begin(), except.end(), root) != except.end()) return;
    if (auto* button = root->GetComponent<engine::Button>()) {
        button->onClick.AddListener([] {
            if (auto sound = SingleSound2D::Instance()) sound->Play(click);
        });
    }
    for (engine::GameObject* child : root->children()) ClickOnPress(child, except);
}

engine::Text* CaptionOf(engine::Button* button) {
    return button->gameObject()->FindChild(button->gameObject()->name() + " Label")->GetComponent<engine::Text>();
}

}  // namespace Gloamwick::Scenes
