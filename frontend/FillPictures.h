#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

namespace frontend {

// A translucent fill as wide as a veil or a fade costs the software renderer
// a blend per pixel; a picture without an alpha channel blended at one alpha
// costs it a third of that. Large fills are copied, at their alpha, from a
// picture of their colour the size of the output: the same pixels a fill
// gives to within two levels of each channel's 255.
// Rule: a picture per colour (its alpha is the copy's) and output size; only
// the fills worth it come here, a few colours at a time, each dropped when
// not asked for in a while.
class FillPictures {
public:
    explicit FillPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FillPictures();
    FillPictures(const FillPictures&) = delete;
    FillPictures& operator=(const FillPictures&) = delete;

    // Blends `color` over `dst` (output pixels) as SDL_RenderFillRectF would;
    // false, having drawn nothing, for a fill better made as it is.
    bool Fill(const SDL_FRect& dst, SDL_Color color);
    // Ends a frame: drops the colours not asked for in a while.
    void EndFrame();
    // How many fills were copied (for the tests).
    int copies() const { return copies_; }

private:
    struct Key {
        int w, h;
        std::uint8_t r, g, b;
        auto operator<=>(const Key&) const = default;
    };
    struct Kept {
        SDL_Texture* texture;
        int idle;
    };

    SDL_Renderer* renderer_;
    std::map<Key, Kept> kept_;
    int copies_ = 0;
};

}  // namespace frontend
