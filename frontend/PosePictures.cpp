/*
 * Turns a drawing that repeats under one key into a copied texture. Draw notes each visible key in
 * seen_, and EndFrame hands that list on as pending_, by which the next frame recognises a repeat.
 * Without EndFrame after each frame, no new key would be kept.
 */
#include "frontend/PosePictures.h"

#include "frontend/OutputPictures.h"

#include <algorithm>

namespace frontend {
namespace {

// About two seconds at thirty frames: a pose the character comes back to
// soon (the flash on and off) is not drawn again.
constexpr int kIdleFrames = 60;
// Full-output pictures: a handful at the most.
constexpr std::size_t kMostKept = 6;

}  // namespace

PosePictures::~PosePictures() {
    for (auto& [key, kept] : kept_) SDL_DestroyTexture(kept.texture);
}

void PosePictures::Draw(const std::string& key, const SDL_Rect& area, const SDL_Rect& canvas,
                        const std::function<void()>& draw) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != width_ || h != height_) {
        for (auto& [k, kept] : kept_) SDL_DestroyTexture(kept.texture);
        kept_.clear();
        pending_.clear();
        width_ = w;
        height_ = h;
    }
    SDL_Rect part;
    if (!SDL_IntersectRect(&area, &canvas, &part)) return;
    seen_.push_back(key);
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        // A key first asked for in frame 1 is drawn straight; in frame 2 it is pending and gets
        // its picture. With another target set it is drawn straight too, since the making below
        // ends on the default target.
        if (std::find(pending_.begin(), pending_.end(), key) == pending_.end() || kept_.size() >= kMostKept ||
            SDL_GetRenderTarget(renderer_)) {
            draw();
            return;
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            draw();
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Zero alpha lets what lies under the pose show through wherever draw leaves no pixels.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &canvas);
        draw();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, &canvas);
        ++made_;
        it = kept_.emplace(key, Kept{texture, 0}).first;
    }
    it->second.idle = 0;
    SDL_RenderCopy(renderer_, it->second.texture, &part, &part);
    ++copies_;
}

void PosePictures::EndFrame() {
    pending_.swap(seen_);
    seen_.clear();
    DropIdlePictures(kept_, kIdleFrames);
}

}  // namespace frontend
