#include "frontend/GrainPictures.h"

#include "frontend/OutputPictures.h"

#include <vector>

namespace frontend {
namespace {

// The grain's cells: the drawn size is 160 by 90 of them, as the static has
// always looked; the picture has a tenth more each way to move about in.
constexpr int kCellsX = 160;
constexpr int kCellsY = 90;
constexpr int kMarginCellsX = 16;
constexpr int kMarginCellsY = 9;
// The grain is a cool grey, never pure white.
constexpr SDL_Color kGrainTint{150, 150, 165, 255};

std::uint32_t Mix(std::uint64_t v) {
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(v ^ (v >> 31));
}

}  // namespace

GrainPictures::~GrainPictures() {
    for (auto& [key, kept] : kept_) SDL_DestroyTexture(kept.texture);
}

SDL_Texture* GrainPictures::Make(const Key& key, int w, int h) {
    const int noiseW = kCellsX + kMarginCellsX;
    const int noiseH = kCellsY + kMarginCellsY;
    SDL_Texture* noise =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, noiseW, noiseH);
    if (!noise) return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(noiseW) * noiseH);
    std::uint32_t seed = 12345u;
    for (std::uint32_t& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t v = seed >> 24;
        p = 0xff000000u | (v << 16) | (v << 8) | v;
    }
    SDL_UpdateTexture(noise, nullptr, pixels.data(), noiseW * 4);

    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
        if (target) SDL_DestroyTexture(target);
        SDL_DestroyTexture(noise);
        return nullptr;
    }
    SDL_SetTextureColorMod(noise, kGrainTint.r, kGrainTint.g, kGrainTint.b);
    SDL_SetTextureAlphaMod(noise, key.alpha);
    SDL_SetRenderDrawColor(renderer_, key.r, key.g, key.b, 255);
    SDL_RenderClear(renderer_);
    // On its colour the grain is blended in; see-through, it is the grain's
    // own colours, its alpha given when it is drawn.
    SDL_SetTextureBlendMode(noise, key.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, noise, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(noise);
    ++made_;
    return target;
}

void GrainPictures::Draw(const SDL_Rect& dst, std::int64_t frame, std::uint8_t alpha, std::optional<SDL_Color> under,
                         std::uint8_t coverAlpha) {
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!under && alpha == 0) return;
    const Key key{dst.w,
                  dst.h,
                  under ? alpha : Uint8{255},
                  under.has_value(),
                  under ? under->r : Uint8{0},
                  under ? under->g : Uint8{0},
                  under ? under->b : Uint8{0}};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        const int w = dst.w + (dst.w * kMarginCellsX + kCellsX - 1) / kCellsX;
        const int h = dst.h + (dst.h * kMarginCellsY + kCellsY - 1) / kCellsY;
        SDL_Texture* texture = Make(key, w, h);
        if (!texture) return;
        it = kept_.emplace(key, Kept{texture, w, h, 0}).first;
    }
    Kept& kept = it->second;
    kept.idle = 0;
    // Another part of the grain each frame, whole pixels away: the cells
    // land anywhere, so no two frames line up.
    const std::uint32_t m = Mix(static_cast<std::uint64_t>(frame));
    const SDL_Rect src{static_cast<int>(m % static_cast<std::uint32_t>(kept.w - dst.w + 1)),
                       static_cast<int>((m >> 16) % static_cast<std::uint32_t>(kept.h - dst.h + 1)), dst.w, dst.h};
    const std::uint8_t shown = under ? coverAlpha : alpha;
    if (shown == 0) return;
    SDL_SetTextureBlendMode(kept.texture, shown == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(kept.texture, shown);
    SDL_RenderCopy(renderer_, kept.texture, &src, &dst);
    ++copies_;
}

void GrainPictures::EndFrame() { DropIdlePictures(kept_); }

}  // namespace frontend
