#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Gloamwick::OtherLevels {

// One entry of the changelog: a title, and lines that open and close under an
// arrow that turns. The entry is as tall as what it shows.
class ChangelogItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::RectTransform> showButton;
    // Its own rectangle, taken when it starts.
    engine::Ref<engine::RectTransform> rectTransform;
    bool showContent = false;
    glm::vec3 showRotation{0.0f, 0.0f, -90.0f};
    glm::vec3 hideRotation{0.0f, 0.0f, 90.0f};

    static void RegisterOperations();
    void Start() override;
    void Update() override;

    void ShowHideContent();
    void SetTitle(const std::string& newTitle);
    // The content's rectangle grows to hold every line.
    void SetContent(const std::string& newContent);
};

}  // namespace Gloamwick::OtherLevels
