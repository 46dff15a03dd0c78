#pragma once
// The fade every scene opens and closes with. The overlay's enumeration is
// nested in its class, so that class is needed whole here.

#include "Core/Others/FadeSystem.h"

namespace engine {
class GameObject;
}

namespace Gloamwick::Scenes {

// The scene's full-screen black overlay (an Image over the 1920 by 1080
// canvas) with its animator: the resting state "Black" and the states
// "FadeIn" and "FadeOut", each scaled by the float parameter "Speed". Add it
// last under the canvas, so it lies over everything else.
FadeSystem* BuildFadeSystem(engine::GameObject* parent, FadeSystem::PlayOnStart playOnStart, bool fadeOutAudio = true,
                            bool fadeInAudio = true, float speed = 1.0f);

}  // namespace Gloamwick::Scenes
