#pragma once
// What every scene with controls needs: the event system that hands them the
// touch, and the levels' hold-to-exit control.

class KeyExit;

namespace engine {
class EventSystem;
class GameObject;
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
