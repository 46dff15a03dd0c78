#pragma once
// The main menu's screens, each built by its own function: its opening
// control on the main panel (`menu`) and its full-screen panel under the
// canvas, hidden until opened and closed again by its own "Back".

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Toggle;
}  // namespace engine

namespace Gloamwick::Scenes {

void BuildLevelsScreen(engine::GameObject* canvas, engine::GameObject* menu);
void BuildSettingsScreen(engine::GameObject* canvas, engine::GameObject* menu);
void BuildAchievementsScreen(engine::GameObject* canvas, engine::GameObject* menu);
void BuildTutorialScreen(engine::GameObject* canvas, engine::GameObject* menu);
// The developer panel, the frame-rate counter and the graphics workaround;
// the first two show only in a developer build.
void BuildDeveloperTools(engine::GameObject* canvas, engine::GameObject* menu);

// ---- Pieces the screens share.

// A full-screen panel with an opaque background (so the menu beneath takes
// no touch), a title and a "Back" control that hides it. Active: the caller
// hides it once its content is in place.
engine::GameObject* MakeScreen(engine::GameObject* canvas, const std::string& name, const std::string& titleKey);
// A click on `button` shows `screen`.
void OpensOnClick(engine::Button* button, engine::GameObject* screen);
// A dropdown named `name` with its caption, and a label beside it.
engine::Dropdown* MakeDropdown(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                               const std::string& labelKey, const std::vector<std::string>& options);
// A toggle named `name` with its check mark, and a label beside it.
engine::Toggle* MakeToggle(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& labelKey);

}  // namespace Gloamwick::Scenes
