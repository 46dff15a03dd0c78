#pragma once
// Draws the engine's texts with a real font: the rich-text tags the game
// uses (<size=N>, <color=...>, <b>, <i>), the text's alignment in its
// rectangle, and words wrapped at its width as the phone did.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/UI/Color.h"
#include "engine/UI/Rect.h"
#include "engine/UI/Text.h"
#include "frontend/RichText.h"

namespace frontend {

class TextRenderer {
public:
    // Null font path or an unreadable font: Ready() is false and Draw does nothing.
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Ready() const { return !fontFiles_[0].empty(); }

    // `screenRect` is the text's rectangle in window pixels (top-left origin),
    // `scale` window pixels per canvas pixel. `tint` multiplies every colour
    // of the text (a control's state over its caption).
    void Draw(const engine::Text& text, const SDL_FRect& screenRect, float scale, const engine::Color& tint);
    // One line in one look, for the views' labels.
    void DrawLabel(const std::string& text, float x, float y, int pixelSize, engine::Color32 color, bool centred);

    // Where the words of a text land when drawn in a box of this size: each
    // picture's rectangle relative to the box's top-left corner, in window
    // pixels, with the pixel size and colour it is drawn at.
    struct Word {
        SDL_FRect rect;
        int pixelSize;
        engine::Color32 color;
    };
    std::vector<Word> Measure(const engine::Text& text, float boxWidth, float boxHeight, float scale);

    // Drops textures not used for a while; called once a frame.
    void EndFrame();

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // A word's picture where it goes, relative to the text's box.
    struct Placed {
        Cached* texture;
        float x;
        float y;
        engine::Color32 color;
        int pixelSize;
    };
    struct Layout {
        std::vector<Placed> pieces;
        std::uint64_t lastUsed = 0;
    };
    Layout LayOut(const engine::Text& text, float boxWidth, float boxHeight, float scale, const engine::Color& tint);
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    Cached* Texture(const std::string& text, int pixelSize, bool bold, bool italic, engine::Color32 color, bool shadow);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFiles_[2];
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, bool, std::uint32_t, bool>, Cached> textures_;
    std::map<std::string, Layout, std::less<>> layouts_;
    std::uint64_t frame_ = 0;
};

}  // namespace frontend
