#include "frontend/ScaledPictures.h"

#include "frontend/OutputPictures.h"

#include <cmath>

namespace frontend {

ScaledPictures::ScaledPictures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ScaledPictures::~ScaledPictures() {
    for (auto& [key, kept] : kept_) SDL_DestroyTexture(kept.texture);
}

namespace {

// The modes of one draw of `from`, carried over to the picture copied for it.
void CarryModes(SDL_Texture* from, SDL_Texture* to) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(from, &r, &g, &b);
    SDL_GetTextureAlphaMod(from, &a);
    SDL_GetTextureBlendMode(from, &mode);
    SDL_SetTextureColorMod(to, r, g, b);
    SDL_SetTextureAlphaMod(to, a);
    SDL_SetTextureBlendMode(to, mode);
}

// Whether a copy kept at its drawn size shows the same pixels as the scaled
// draw. The software renderer blends an unscaled, untinted picture with its
// own alpha by a faster sum that rounds otherwise; left of or above the
// output it rounds a place the other way.
bool KeptLooksTheSame(SDL_Texture* texture, const SDL_FRect& dst) {
    if (dst.x < 0.0f || dst.y < 0.0f) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode == SDL_BLENDMODE_NONE) return true;
    return mode == SDL_BLENDMODE_BLEND && (r != 255 || g != 255 || b != 255 || a != 255);
}

}  // namespace

SDL_Texture* ScaledPictures::Make(SDL_Texture* source, const Key& key, const std::function<void()>& draw) {
    if (const auto it = kept_.find(key); it != kept_.end()) {
        it->second.idle = 0;
        return it->second.texture;
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
        if (target) SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Made from the picture as it is, without the mods of this draw.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    draw();
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetRenderTarget(renderer_, previous);
    kept_.emplace(key, Kept{target, 0});
    return target;
}

SDL_Texture* ScaledPictures::Fit(SDL_Texture* texture, const SDL_FRect& dst) {
    int tw = 0;
    int th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return texture;
    // The software renderer cuts a copy's size to whole pixels, and the
    // picture is made at that size so that copying it scales nothing.
    const int w = static_cast<int>(dst.w);
    const int h = static_cast<int>(dst.h);
    // A picture at its own size is copied as it is.
    if (!software_ || (w == tw && h == th) || w <= 0 || h <= 0 || !KeptLooksTheSame(texture, dst)) return texture;
    SDL_Texture* kept = Make(texture, Key{texture, w, h, -1, 0.0f, 0.0f},
                             [&] { SDL_RenderCopy(renderer_, texture, nullptr, nullptr); });
    if (!kept) return texture;
    CarryModes(texture, kept);
    return kept;
}

void ScaledPictures::Draw(SDL_Texture* texture, const SDL_FRect& dst, int variant,
                          const std::function<void(const SDL_FRect& at)>& draw) {
    // The pieces land on whole pixels as they would on the output: the
    // picture keeps the layout's place within its first pixel. A renderer
    // that scales in hardware gains nothing.
    if (!software_ || !KeptLooksTheSame(texture, dst)) {
        draw(dst);
        return;
    }
    const float x = std::floor(dst.x);
    const float y = std::floor(dst.y);
    const SDL_FRect local{dst.x - x, dst.y - y, dst.w, dst.h};
    const int w = static_cast<int>(std::ceil(local.x + local.w));
    const int h = static_cast<int>(std::ceil(local.y + local.h));
    SDL_Texture* kept =
        w > 0 && h > 0 ? Make(texture, Key{texture, w, h, variant, local.x, local.y}, [&] { draw(local); }) : nullptr;
    if (!kept) {
        draw(dst);
        return;
    }
    CarryModes(texture, kept);
    // An opaque picture is copied as it is, but the pieces need not cover
    // the whole kept picture: what they leave is see-through.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode == SDL_BLENDMODE_NONE) {
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(kept, 255);
    }
    const SDL_FRect at{x, y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, kept, nullptr, &at);
}

void ScaledPictures::EndFrame() { DropIdlePictures(kept_); }

}  // namespace frontend
