#pragma once
// What every scene with controls needs: the event system that hands them the
// touch, the levels' hold-to-exit control and the ways between the player's
// places.

#include "engine/UI/Button.h"

class KeyExit;

namespace engine {
class EventSystem;
class GameObject;
}  // namespace engine

namespace Gloamwick::Scenes {

// The UI event system. Create it first in a scene, before any other
// component, so the controls react in the frame of the touch.
engine::EventSystem* BuildEventSystem(engine::GameObject* parent = nullptr);

// The level's exit control: the button "Exit Level" (its press calls Hold,
// its release UnHold), its fill image and the hint text, in the canvas's
// top-left corner. Enabled, as every level wants it.
KeyExit* BuildKeyExit(engine::GameObject* canvasParent);

// A way to another of the player's positions: the button's click passes the
// number of the position it leads to.
template <class Player>
void BindMove(engine::Button* button, Player* player, typename Player::State to) {
    button->onClick.AddCall(player, "Move", static_cast<int>(to));
}

}  // namespace Gloamwick::Scenes
