#include "frontend/FrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"

namespace frontend {
namespace {

SDL_Texture* MakeTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // The pictures cover the whole output: copied, not blended.
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

// The picture covers the letterbox too, so it is copied unclipped.
void CopyWhole(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer, clip.w > 0 ? &clip : nullptr);
}

void OutputSize(SDL_Renderer* renderer, int& w, int& h) {
    w = 0;
    h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
}

// FNV-1a over plain values.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
};

}  // namespace

PictureCache::~PictureCache() {
    for (auto& [key, texture] : pictures_) SDL_DestroyTexture(texture);
}

void PictureCache::FitOutput() {
    int w = 0;
    int h = 0;
    OutputSize(renderer_, w, h);
    // A few views' worth; more means keys that never repeat, so start again.
    if (w == width_ && h == height_ && pictures_.size() <= 24) return;
    for (auto& [key, texture] : pictures_) SDL_DestroyTexture(texture);
    pictures_.clear();
    width_ = w;
    height_ = h;
}

SDL_Texture* PictureCache::Make(const std::function<void()>& draw) {
    SDL_Texture* texture = MakeTarget(renderer_, width_, height_);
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
    SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
}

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
    SDL_Texture* kept =
        Make(texture, Key{texture, w, h, -1, 0.0f, 0.0f}, [&] { SDL_RenderCopy(renderer_, texture, nullptr, nullptr); });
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
    SDL_Texture* kept = w > 0 && h > 0 ? Make(texture, Key{texture, w, h, variant, local.x, local.y}, [&] { draw(local); })
                                       : nullptr;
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

void ScaledPictures::EndFrame() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        // About a second at sixty frames: a window opening over a plate
        // for a moment does not make it again.
        if (++it->second.idle < 60) {
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = kept_.erase(it);
        }
    }
}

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
    const Key key{w, h, color.r, color.g, color.b};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        if (kept_.size() >= 4) return false;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            return false;
        }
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
    SDL_RenderCopy(renderer_, it->second.texture, &part, &part);
    ++copies_;
    return true;
}

void FillPictures::EndFrame() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (++it->second.idle < 60) {
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = kept_.erase(it);
        }
    }
}

BackdropCache::~BackdropCache() {
    if (picture_) SDL_DestroyTexture(picture_);
}

std::uint64_t BackdropCache::Signature(const std::vector<DrawItem>& items, std::size_t count) {
    // A graphic's mesh is rebuilt whenever its colour, size, text or picture
    // changes, so its rebuild count stands for all of them; where it sits
    // comes from its parents, so that is added too. Objects are told apart by
    // their instance ids, never reused: a graphic destroyed and replaced by
    // another at the same address, rebuilt as often, is another graphic.
    Hash h;
    h.Add(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = items[i];
        h.Add(item.graphic->GetInstanceID());
        h.Add(item.graphic->rebuildCount());
        h.Add(item.pivot);
        h.Add(item.tint);
        // A control's state picks its plate without touching its mesh.
        h.Add(item.control ? item.control->GetInstanceID() : 0);
        if (item.control) h.Add(item.control->currentSelectionState());
        // A sprite is no object and has no id: what it draws is its name
        // (the picture looked up) and its sizes.
        if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            const engine::Sprite* sprite = image->sprite().get();
            h.Add(sprite != nullptr);
            if (sprite) {
                for (char c : sprite->name()) h.Add(c);
                h.Add(sprite->width());
                h.Add(sprite->height());
                h.Add(sprite->pixelsPerUnit());
                h.Add(sprite->border());
            }
        }
    }
    return h.value;
}

void BackdropCache::Draw(const std::vector<DrawItem>& items, const Hooks& hooks) {
    std::size_t veil = items.size();
    for (std::size_t i = items.size(); i-- > 0;)
        if (hooks.isVeil(items[i])) {
            veil = i;
            break;
        }
    bool keep = veil < items.size();
    for (std::size_t i = 0; keep && i <= veil; ++i) keep = !hooks.isLive(items[i]);
    if (!keep) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = nullptr;
        for (const DrawItem& item : items) hooks.draw(item);
        return;
    }

    int w = 0;
    int h = 0;
    OutputSize(renderer_, w, h);
    const std::uint64_t signature = Signature(items, veil + 1);
    // Something under the veil has just changed: drawn straight for this
    // frame, and kept from the next one on if it stays as it is. A text
    // seen for the first time makes its textures on the straight path, and
    // a backdrop that keeps moving is not made into a picture every frame.
    if (!picture_ || w != width_ || h != height_ || signature != signature_) {
        if (signature != pending_) {
            pending_ = signature;
            for (const DrawItem& item : items) hooks.draw(item);
            return;
        }
        if (picture_ && (w != width_ || h != height_)) {
            SDL_DestroyTexture(picture_);
            picture_ = nullptr;
        }
        if (!picture_) picture_ = MakeTarget(renderer_, w, h);
        if (!picture_ || SDL_SetRenderTarget(renderer_, picture_) != 0) {
            if (picture_) SDL_DestroyTexture(picture_);
            picture_ = nullptr;
            for (const DrawItem& item : items) hooks.draw(item);
            return;
        }
        width_ = w;
        height_ = h;
        signature_ = signature;
        ++redraws_;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &hooks.canvas);
        for (std::size_t i = 0; i <= veil; ++i) hooks.draw(items[i]);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, &hooks.canvas);
    }
    CopyWhole(renderer_, picture_);
    ++copies_;
    for (std::size_t i = veil + 1; i < items.size(); ++i) hooks.draw(items[i]);
}

}  // namespace frontend
