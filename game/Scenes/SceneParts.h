#pragma once
// Pieces of scene that more than one scene builder, or a test, puts together.

class AchievementsNotify;

namespace engine {
class GameObject;
}

namespace Gloamwick::Scenes {

// The unlock pop-up with its picture, texts, rarity gradient, the picture's
// animator (bool "isSpecial") and the show-and-hide clip whose event calls
// Next. Not initialised: the start-up holder does that.
AchievementsNotify* BuildAchievementsNotify(engine::GameObject* parent);

}  // namespace Gloamwick::Scenes

// ---- Fade overlay, 2D sound and loading hand-off. The overlay's enumeration
// is nested in its class, so that class is needed whole here.
#include "Core/Others/FadeSystem.h"

class LoadingScreen;
class SingleSound2D;

namespace Gloamwick::Scenes {

// The scene's full-screen black overlay (an Image over the 1920 by 1080
// canvas) with its animator: the resting state "Black" and the states
// "FadeIn" and "FadeOut", each scaled by the float parameter "Speed". Add it
// last under the canvas, so it lies over everything else.
FadeSystem* BuildFadeSystem(engine::GameObject* parent, FadeSystem::PlayOnStart playOnStart,
                            bool fadeOutAudio = true, bool fadeInAudio = true, float speed = 1.0f);

// The non-positional sound player with its audio source. Not initialised: the
// start-up holder does that.
SingleSound2D* BuildSingleSound2D(engine::GameObject* parent);

// The loading hand-off service. Not initialised: the start-up holder does that.
LoadingScreen* BuildLoadingScreen(engine::GameObject* parent);

}  // namespace Gloamwick::Scenes

// ---- Hold-to-exit control and the UI event system.
class KeyExit;

namespace engine {
class EventSystem;
}

namespace Gloamwick::Scenes {

// The UI event system. Create it first in a scene, before any other
// component, so the controls react in the frame of the touch.
engine::EventSystem* BuildEventSystem(engine::GameObject* parent = nullptr);

// The level's exit control: the button "Exit Level" (its press calls Hold,
// its release UnHold), its fill image and the hint text, in the canvas's
// top-left corner. Enabled, as every level wants it.
KeyExit* BuildKeyExit(engine::GameObject* canvasParent);

}  // namespace Gloamwick::Scenes

// ---- Game-over screen.
#include <string>
#include <vector>

class StaticGameOver;

namespace Gloamwick::Scenes {

// The level's game-over screen: the static video, the click blocker and the
// menu with the cause, the hint and its picture, "Retry" and "Exit". Every
// hint key of the level needs its picture.
StaticGameOver* BuildStaticGameOver(engine::GameObject* canvas, const std::vector<std::string>& hintKeys);

}  // namespace Gloamwick::Scenes

// ---- Widgets.
#include <glm/glm.hpp>

#include "engine/UI/Color.h"
#include "engine/UI/Text.h"

namespace engine {
class Button;
class Image;
}

namespace Gloamwick::Scenes {

// A button with a caption child, named `name` for scripts and tests.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           const std::string& caption, glm::vec2 size = {360.0f, 110.0f});
// Sets where an object's rectangle sits (its pivot, relative to the nearest
// ancestor with a rectangle) and how big it is.
engine::GameObject* Place(engine::GameObject* object, glm::vec2 at, glm::vec2 size);
// A new object covering the whole 1920 by 1080 canvas.
engine::GameObject* FullScreen(engine::GameObject* parent, const std::string& name);
// The label shows the default table's text of `key` in the player's language.
engine::Text* Localize(engine::Text* label, const std::string& key);
engine::Text* CaptionOf(engine::Button* button);

// A bordered plate of `fill` named `name`: the border is the object's own
// image, the fill its first child, so whatever else is put under it lies
// over both. Neither takes a touch.
engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                              const engine::Color& fill);
// A window over the screen: `name` is the dim veil over the whole canvas,
// which takes every touch meant for what lies beneath and is what opens and
// closes; on it, centred, the panel `name + " Panel"` that holds the content.
struct Window {
    engine::GameObject* veil;
    engine::GameObject* panel;
};
Window MakeWindow(engine::GameObject* canvas, const std::string& name, glm::vec2 size);
// A text that takes no touch, in the look's text colour unless told.
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                       int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A bar: the trough, its fill growing from the left, and beside it the label
// of `labelKey` saying what it measures. Returns the fill.
engine::Image* MakeBar(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                       const std::string& labelKey, engine::TextAnchor labelSide = engine::TextAnchor::MiddleRight);

}  // namespace Gloamwick::Scenes
