#pragma once

#include <SDL.h>

#include <functional>
#include <map>

namespace frontend {

// Pictures drawn at a size other than their own, kept at that size: the
// software renderer's scaled copy costs many times a plain one, and a
// nine-sliced plate is nine of them.
// Rule: keyed by the source texture, which must outlive this cache: the
// painter's sprite textures live as long as the painter, so an address is
// never that of another picture.
class ScaledPictures {
public:
    explicit ScaledPictures(SDL_Renderer* renderer);
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    // `texture` itself, or a copy of it at the size of `dst` carrying its
    // colour, alpha and blend modes, to be copied unscaled.
    SDL_Texture* Fit(SDL_Texture* texture, const SDL_FRect& dst);
    // Draws `texture` as `draw` lays it out over `dst` (its pieces copied
    // with the texture's own pixels), from a picture of that layout made the
    // first time; `variant` tells apart layouts of the same size.
    void Draw(SDL_Texture* texture, const SDL_FRect& dst, int variant,
              const std::function<void(const SDL_FRect& at)>& draw);
    // Ends a frame: drops the pictures not asked for in a while (a plate
    // on the move leaves one behind at every place it passes).
    void EndFrame();

private:
    struct Key {
        SDL_Texture* texture;
        int w, h, variant;
        float fx, fy;  // where in its first pixel the layout starts
        auto operator<=>(const Key&) const = default;
    };
    struct Kept {
        SDL_Texture* texture;
        int idle;  // frames since last asked for
    };
    // The picture under `key`, made by `draw` on a clear target of its size.
    SDL_Texture* Make(SDL_Texture* source, const Key& key, const std::function<void()>& draw);

    SDL_Renderer* renderer_;
    bool software_;
    std::map<Key, Kept> kept_;
};

}  // namespace frontend
