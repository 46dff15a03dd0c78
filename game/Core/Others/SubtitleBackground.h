#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Core {

// The backdrop of the subtitle: fully opaque while there is a line to show,
// fully transparent otherwise, whatever alpha the scene gave it. Its colour
// is kept.
class SubtitleBackground : public engine::Behaviour {
public:
    // Both taken when the component starts: the first label on the object or
    // under it, and the object's own image.
    engine::Ref<engine::Text> output;
    engine::Ref<engine::Image> background;

    void Start() override;
    void Update() override;
};

}  // namespace Gloamwick::Core
