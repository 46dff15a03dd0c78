#pragma once
// Moving pictures for the clips that have no video file: each clip drawn for
// its part in the game (the studio's card, the static, the door camera, the
// final trailer), from the clip's time alone.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GrainPictures.h"

namespace engine {
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace frontend {

class Painter;

class VideoStandIn {
public:
    explicit VideoStandIn(SDL_Renderer* renderer) : grain_(renderer) {}
    ~VideoStandIn() = default;
    VideoStandIn(const VideoStandIn&) = delete;
    VideoStandIn& operator=(const VideoStandIn&) = delete;

    // Draws the clip's picture at its time over the image's rectangle.
    void Draw(Painter& p, const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot);
    // Ends a frame: drops the grain no clip drew for a while.
    void EndFrame() { grain_.EndFrame(); }
    const GrainPictures& grain() const { return grain_; }

private:
    // A grain of static for the frame, laid over [min, max] in canvas
    // pixels; with `under`, on that colour, the whole at `cover`.
    void Grain(Painter& p, glm::vec2 min, glm::vec2 max, std::int64_t frame, std::uint8_t alpha,
               std::optional<SDL_Color> under = std::nullopt, std::uint8_t cover = 255);

    GrainPictures grain_;
    std::vector<std::string> subtitles_;  // the cut-scenes' subtitle keys, read once
    bool subtitlesRead_ = false;
};

}  // namespace frontend
