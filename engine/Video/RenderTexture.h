#pragma once
// The picture a video player (or a camera) draws into. Headless there are no
// pixels; what matters to the game is whether the texture holds its memory,
// because the cut-scenes hand it back at their start and end.

#include <string>

namespace engine {

class RenderTexture {
public:
    // Sizes below 1 are raised to 1: a texture always has at least one pixel.
    RenderTexture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    // The memory is taken at the first draw into the texture, or here.
    // Returns true once it is held.
    bool Create();
    bool IsCreated() const { return created_; }
    // Gives the memory back; the next draw takes it again. Harmless when
    // nothing is held.
    void Release();

    // Times the memory was actually handed back (releases of a texture that
    // held nothing do not count); what tests check the clean-ups by.
    int releaseCount() const { return releaseCount_; }

private:
    int width_;
    int height_;
    std::string name_;
    bool created_ = false;
    int releaseCount_ = 0;
};

}  // namespace engine
