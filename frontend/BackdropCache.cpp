#include "frontend/BackdropCache.h"

#include <cstring>

#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"
#include "frontend/OutputPictures.h"

namespace frontend {
namespace {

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
        if (!picture_) picture_ = MakeOutputPicture(renderer_, w, h);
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
