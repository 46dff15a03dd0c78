#pragma once
// A graphic that shows a texture by name (a video's target, a render
// texture), or a plain rectangle of its colour when it has none.

#include <string>

#include "engine/UI/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // An empty name is no texture.
    const std::string& texture() const { return texture_; }
    bool hasTexture() const { return !texture_.empty(); }
    void SetTexture(std::string texture);

private:
    std::string texture_;
};

}  // namespace engine
