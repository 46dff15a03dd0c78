/*
 * Stores the texture name and dirties the graphic only when it changes.
 */
#include "engine/UI/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::string texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    SetAllDirty();
}

}  // namespace engine
