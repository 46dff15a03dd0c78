#pragma once
// What the caches that keep pictures the size of the output share: how such
// a picture is made, copied and sized.

#include <SDL.h>

namespace frontend {

inline SDL_Texture* MakeOutputPicture(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // The pictures cover the whole output: copied, not blended.
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

// The picture covers the letterbox too, so it is copied unclipped.
inline void CopyWhole(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer, clip.w > 0 ? &clip : nullptr);
}

// Drops the kept pictures that sat unused for `frames` frames (about a
// second at sixty by default): a window opening over a plate for a moment
// does not make it again, and what is gone for good does not hold its
// memory. `Kept` maps a key to a record with `idle` (frames since last used)
// and `texture`.
template <typename Kept>
void DropIdlePictures(Kept& kept, int frames = 60) {
    for (auto it = kept.begin(); it != kept.end();) {
        if (++it->second.idle < frames) {
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = kept.erase(it);
        }
    }
}

inline void OutputSize(SDL_Renderer* renderer, int& w, int& h) {
    w = 0;
    h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
}

}  // namespace frontend
