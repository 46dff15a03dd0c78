#pragma once
// Moving pictures for the clips that have no video file: each clip drawn for
// its part in the game (the studio's card, the static, the door camera, the
// final trailer), from the clip's time alone.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace frontend {

class Painter;

class VideoStandIn {
public:
    explicit VideoStandIn(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~VideoStandIn();
    VideoStandIn(const VideoStandIn&) = delete;
    VideoStandIn& operator=(const VideoStandIn&) = delete;

    // Draws the clip's picture at its time over the image's rectangle.
    void Draw(Painter& p, const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot);

private:
    // A grain of static for the frame, laid over [min, max] in canvas pixels.
    void Grain(Painter& p, glm::vec2 min, glm::vec2 max, std::int64_t frame, std::uint8_t alpha);

    SDL_Renderer* renderer_;
    SDL_Texture* noise_ = nullptr;
    std::int64_t noiseFrame_ = -1;
    std::vector<std::string> subtitles_;  // the cut-scenes' subtitle keys, read once
    bool subtitlesRead_ = false;
};

}  // namespace frontend
