/*
 * Turns a large translucent fill into a texture copy. Fill finds or paints an opaque picture of
 * the colour, then copies the covered part at the fill's alpha; when it returns false the caller
 * must draw the fill itself. Each use zeroes the picture's idle count, which EndFrame relies on to
 * drop pictures.
 */
#include "frontend/FillPictures.h"

#include <algorithm>

#include "frontend/OutputPictures.h"

namespace frontend {

FillPictures::~FillPictures() {
    for (auto& [key, kept] : kept_) SDL_DestroyTexture(kept.texture);
}

bool FillPictures::Fill(const SDL_FRect& dst, SDL_Color color) {
    if (color.a == 0 || color.a == 255) return false;
    int w = 0;
    int h = 0;
    OutputSize(renderer_, w, h);
    // As the software renderer cuts a fill's rectangle to whole pixels.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                      std::max(static_cast<int>(dst.h), 1)};
    SDL_Rect part;
    const SDL_Rect output{0, 0, w, h};
    if (!SDL_IntersectRect(&at, &output, &part)) return true;  // nothing of it shows
    // A quarter of the output and more: smaller fills cost less than a picture.
    if (static_cast<long>(part.w) * part.h * 4 < static_cast<long>(w) * h) return false;
    // Alpha stays out of the key, so a fade from 10 to 200 reuses one picture.
    const Key key{w, h, color.r, color.g, color.b};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        // With four pictures kept, a fifth colour or size is refused until one is dropped.
        if (kept_.size() >= 4) return false;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            return false;
        }
        // SDL_RenderClear paints with the renderer's draw colour, so the caller's is saved and put
        // back.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = kept_.emplace(key, Kept{texture, 0}).first;
    }
    it->second.idle = 0;
    SDL_SetTextureAlphaMod(it->second.texture, color.a);
    // Equal source and target rectangles keep the copy unscaled.
    SDL_RenderCopy(renderer_, it->second.texture, &part, &part);
    ++copies_;
    return true;
}

void FillPictures::EndFrame() { DropIdlePictures(kept_); }

}  // namespace frontend
