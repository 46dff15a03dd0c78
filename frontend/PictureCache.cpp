/*
 * Serves still pictures by key, making each on first request by running the caller's drawing with
 * the renderer pointed at a texture. Copy and Prepare let FitOutput empty an outdated or overgrown
 * map before they look the key up. The map owns its textures, so they are destroyed before it is
 * cleared.
 */
#include "frontend/PictureCache.h"

#include "frontend/OutputPictures.h"

namespace frontend {

PictureCache::~PictureCache() {
    for (auto& [key, texture] : pictures_) SDL_DestroyTexture(texture);
}

void PictureCache::FitOutput() {
    int w = 0;
    int h = 0;
    OutputSize(renderer_, w, h);
    // A few views' worth; more means keys that never repeat, so start again.
    if (w == width_ && h == height_ && pictures_.size() <= 24) return;
    // The count is checked before a new picture goes in: a 25th is still kept and used, and the
    // next call drops all 25.
    for (auto& [key, texture] : pictures_) SDL_DestroyTexture(texture);
    pictures_.clear();
    width_ = w;
    height_ = h;
}

SDL_Texture* PictureCache::Make(const std::function<void()>& draw) {
    SDL_Texture* texture = MakeOutputPicture(renderer_, width_, height_);
    if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    draw();
    SDL_SetRenderTarget(renderer_, nullptr);
    return texture;
}

void PictureCache::Copy(const std::string& key, const std::function<void()>& draw) {
    FitOutput();
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        SDL_Texture* texture = Make(draw);
        if (!texture) {
            draw();  // no picture to keep: drawn the slow way each time
            return;
        }
        it = pictures_.emplace(key, texture).first;
    }
    CopyWhole(renderer_, it->second);
}

void PictureCache::Prepare(const std::string& key, const std::function<void()>& draw) {
    FitOutput();
    if (pictures_.count(key)) return;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_Texture* texture = Make(draw)) pictures_.emplace(key, texture);
    // SDL reports an empty rectangle when clipping is off, so zero width restores "no clip".
    SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
}

}  // namespace frontend
