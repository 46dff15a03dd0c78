#pragma once
// The grain of static, laid over a whole video's rectangle every frame. A
// small noise picture stretched over the screen is the dearest copy the
// software renderer makes; instead the grain is made once at the size it is
// drawn, a little larger, and each frame shows another part of it, so that
// drawing it costs one unscaled copy.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

namespace frontend {

// Rule: a picture is kept per drawn size and, for grain on a colour, that
// colour and the grain's alpha on it; see-through grain is one opaque
// picture of the grain's own colours, blended at the alpha asked for (the
// software renderer blends a picture without an alpha channel at one alpha
// several times faster than one with it). The grain's look depends on
// nothing else, and which part of it a frame shows on the frame number alone,
// so a kept picture shows exactly what a fresh one would. Pictures not asked
// for in a while are dropped.
class GrainPictures {
public:
    explicit GrainPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GrainPictures();
    GrainPictures(const GrainPictures&) = delete;
    GrainPictures& operator=(const GrainPictures&) = delete;

    // Grain of `alpha` over `dst` (output pixels) for video frame `frame`.
    // With `under`, the grain lies on that opaque colour and the whole is
    // drawn at `coverAlpha` (255: copied, covering what lies beneath).
    void Draw(const SDL_Rect& dst, std::int64_t frame, std::uint8_t alpha, std::optional<SDL_Color> under,
              std::uint8_t coverAlpha = 255);
    // Ends a frame: drops the pictures not drawn for a while.
    void EndFrame();

    // How many pictures were made and how many copies drawn (for the tests).
    int made() const { return made_; }
    int copies() const { return copies_; }

private:
    struct Key {
        int w, h;
        std::uint8_t alpha;
        bool opaque;
        std::uint8_t r, g, b;
        auto operator<=>(const Key&) const = default;
    };
    struct Kept {
        SDL_Texture* texture;
        int w, h;  // the picture's size: the drawn size and its margin
        int idle;
    };
    SDL_Texture* Make(const Key& key, int w, int h);

    SDL_Renderer* renderer_;
    std::map<Key, Kept> kept_;
    int made_ = 0;
    int copies_ = 0;
};

}  // namespace frontend
