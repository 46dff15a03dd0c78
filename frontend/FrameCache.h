#pragma once
// Keeps what does not change from frame to frame as pictures, so that the
// software renderer copies it instead of filling and blending it again:
// the views' still backgrounds, and whatever lies under a window's veil.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/UI/Color.h"

namespace engine {
class Graphic;
class Selectable;
}  // namespace engine

namespace frontend {

// Pictures the size of the output, each made once by a drawing call and
// copied whole afterwards. A change of output size drops them all.
// Rule: the key names everything the picture depends on (the view, its
// light, its stage); a caller whose picture could change under the same key
// must not keep it here.
class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Copies the picture kept under `key`, made by `draw` the first time
    // (drawn straight to the output when no picture can be made).
    void Copy(const std::string& key, const std::function<void()>& draw);
    // Makes the picture kept under `key` now, if it is not there yet, so
    // that the frame that first shows it copies it like any other.
    void Prepare(const std::string& key, const std::function<void()>& draw);
    bool Has(const std::string& key) const { return pictures_.count(key) != 0; }

private:
    void FitOutput();
    SDL_Texture* Make(const std::function<void()>& draw);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*, std::less<>> pictures_;
    int width_ = 0;
    int height_ = 0;
};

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

// One graphic of the UI pass, where the walk met it.
struct DrawItem {
    engine::Graphic* graphic;
    glm::vec2 pivot;
    const engine::Selectable* control;  // the control it belongs to, if any
    engine::Color tint;                 // of the controls above it
};

// A window's veil dims the whole screen behind it with one blended fill, the
// dearest thing the software renderer is asked for. Everything up to the
// veil, the veil included, is kept as one picture for as long as none of it
// changes; only what lies above is drawn each frame.
// Rule: what is kept is told by the graphics' and controls' instance ids
// (never reused, unlike their addresses), their mesh rebuild counts, places,
// tints and control states, and the names and sizes of their sprites.
class BackdropCache {
public:
    struct Hooks {
        // Draws one item to the current target.
        std::function<void(const DrawItem&)> draw;
        // A full-screen translucent fill.
        std::function<bool(const DrawItem&)> isVeil;
        // Changes every frame (a playing video): what lies under it is not kept.
        std::function<bool(const DrawItem&)> isLive;
        // The clip rectangle of the canvas, set again on the picture.
        SDL_Rect canvas;
    };

    explicit BackdropCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // Draws `items` in order, on a cleared output.
    void Draw(const std::vector<DrawItem>& items, const Hooks& hooks);
    // How many times the kept picture was drawn anew, and how many frames
    // were drawn from it (for the tests).
    int redraws() const { return redraws_; }
    int copies() const { return copies_; }

private:
    static std::uint64_t Signature(const std::vector<DrawItem>& items, std::size_t count);

    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t signature_ = 0;
    std::uint64_t pending_ = 0;  // seen last frame, not kept yet
    int redraws_ = 0;
    int copies_ = 0;
};

}  // namespace frontend
