#pragma once
// A named picture. Headless there are no pixels, only what the game and its
// tests ask of a sprite: which one it is and how big.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite {
public:
    Sprite(std::string name, float width, float height, float pixelsPerUnit = 100.0f, float border = 0.0f);

    const std::string& name() const { return name_; }
    float width() const { return width_; }
    float height() const { return height_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Pixels at each edge that keep their size when the picture is stretched
    // (a plate's outline); 0 stretches the whole picture.
    float border() const { return border_; }

    // Reads "<path>.sprite.json" under the Resources folder, an object with
    // "width" and "height" (pixels, not negative) and optionally
    // "pixelsPerUnit" (positive, default 100) and "border" (pixels, not negative,
    // at most half the smaller side; default 0). The sprite is named after the
    // last part of the path. A missing descriptor logs a warning, a malformed
    // one an error; both return nullptr, which is what "no picture" is.
    static std::shared_ptr<const Sprite> Load(std::string_view path);

private:
    std::string name_;
    float width_;
    float height_;
    float pixelsPerUnit_;
    float border_;
};

}  // namespace engine
