#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/DrawItem.h"

namespace frontend {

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
