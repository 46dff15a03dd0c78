/*
 * Turns rich text into pictures of words and copies them to the renderer. ParseRichText splits a
 * text into lines of runs with one look each, LayOut wraps and aligns them and asks Texture for a
 * picture per run and line, and Draw copies the pictures at their places. Fonts, pictures and
 * layouts are cached, and layouts point into the picture cache, so the two must age together. Each
 * use stamps an entry with the current frame; EndFrame advances the frame and drops what has gone
 * unused.
 */
#include "frontend/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/Debug.h"

namespace frontend {
namespace {

// Kept this many frames after their last use: long enough for a blinking
// text, short enough that a running counter does not pile up textures.
constexpr std::uint64_t kKeepFrames = 90;

// A text already below the smallest step is not made larger by a tag that
// shrinks it.
int TagSize(int tagged, int around) {
    // A tag that enlarges is taken as it is: 30 inside 20 gives 30. One that shrinks stops at
    // kSmallestTextSize, or at the surrounding size if that is smaller still.
    return tagged >= around ? tagged : std::max(tagged, std::min(kSmallestTextSize, around));
}

}  // namespace

// Gives one list of runs per line, and at least one line even for an empty text; a final line
// break adds an empty last line. Tags still open at a line break stay in force on the next line.
std::vector<std::vector<TextRun>> ParseRichText(const std::string& text, bool richText, int fontSize,
                                                engine::Color32 color) {
    std::vector<std::vector<TextRun>> lines(1);
    // Stacks of the open size and colour tags. The bottom entry is the text's own look and is not
    // popped, so back() is valid even after surplus closing tags.
    std::vector<int> sizes{fontSize};
    std::vector<engine::Color32> colors{color};
    int bold = 0;
    int italic = 0;
    auto append = [&](std::string_view piece) {
        auto& line = lines.back();
        const TextRun look{{}, sizes.back(), bold > 0, italic > 0, colors.back()};
        // Text in an unchanged look joins the run before it, so "a<b></b>b" gives the single run
        // "ab" and later a single picture.
        if (line.empty() || line.back().size != look.size || line.back().bold != look.bold ||
            line.back().italic != look.italic || !(line.back().color == look.color))
            line.push_back(look);
        line.back().text += piece;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                const std::string_view body(text.data() + i + 1, close - i - 1);
                bool markup = true;
                if (body == "b")
                    ++bold;
                else if (body == "/b")
                    bold = std::max(0, bold - 1);
                else if (body == "i")
                    ++italic;
                else if (body == "/i")
                    italic = std::max(0, italic - 1);
                else if (body == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (body == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (body.starts_with("size=") && engine::RichTextSize(body.substr(5)))
                    sizes.push_back(TagSize(*engine::RichTextSize(body.substr(5)), sizes.back()));
                else if (body.starts_with("color=") && engine::RichTextColor(body.substr(6)))
                    colors.push_back(*engine::RichTextColor(body.substr(6)));
                else
                    markup = false;
                // A tag that is not understood falls through and is shown as typed: "<x>" stays in
                // the text.
                if (markup) {
                    i = close + 1;
                    continue;
                }
            }
        }
        if (text[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // Dropped, so that "\r\n" counts as one line break.
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        // Up to the next tag or line break in one piece.
        std::size_t end = text.find_first_of(richText ? "<\n\r" : "\n\r", i + 1);
        // The search began one past i, so a '<' that was not markup is taken as text and the loop
        // still moves on.
        if (end == std::string::npos) end = text.size();
        append(std::string_view(text).substr(i, end - i));
        i = end;
    }
    return lines;
}

// If the library does not start, the font paths stay empty, which is what Ready() tests. No font
// is opened here; that waits for the first text that needs it.
TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold)
    : renderer_(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::Debug::LogError(std::string("Front end: the font library did not start: ") + TTF_GetError());
        return;
    }
    fontFiles_[0] = std::move(regular);
    fontFiles_[1] = bold.empty() ? fontFiles_[0] : std::move(bold);
}

// The renderer must still exist here, since its textures are destroyed with it.
TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Opens each size and style once. A failure is stored as null too, so it is logged once for that
// key and not on every frame.
TTF_Font* TextRenderer::Font(int pixelSize, bool bold, bool italic) {
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFiles_[bold ? 1 : 0].c_str(), pixelSize);
    if (!font) {
        engine::Debug::LogError("Front end: cannot open the font " +
                                engine::Printable(fontFiles_[bold ? 1 : 0].string()) + ": " + TTF_GetError());
    } else if (italic) {
        TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    }
    fonts_[key] = font;
    return font;
}

// The colour and the soft shadow are baked into the picture: the software
// renderer copies a plain blended picture several times faster than one it
// must tint on the way.
TextRenderer::Cached* TextRenderer::Texture(const std::string& text, int pixelSize, bool bold, bool italic,
                                            engine::Color32 color, bool shadow) {
    // Alpha is left out of the key: it is set when the picture is copied, so a fading text reuses
    // one picture instead of making one per step.
    const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    const auto key = std::make_tuple(text, pixelSize, bold, italic, rgb, shadow);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Cached cached;
        if (TTF_Font* font = Font(pixelSize, bold, italic)) {
            SDL_Surface* fg = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
            SDL_Surface* out = nullptr;
            if (fg && shadow) {
                // The shadow's offset grows with the size: 40 pixels give 2, and 12 give 0, raised
                // to 1 so that the shadow still shows.
                const int drop = std::max(1, pixelSize / 16);
                SDL_Surface* dark = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255});
                // Larger than the words by the offset on both axes, so the shadow is not cut off
                // at the right and bottom edges.
                out = SDL_CreateRGBSurfaceWithFormat(0, fg->w + drop, fg->h + drop, 32, SDL_PIXELFORMAT_ARGB8888);
                if (out && dark) {
                    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
                    SDL_SetSurfaceBlendMode(dark, SDL_BLENDMODE_BLEND);
                    SDL_SetSurfaceAlphaMod(dark, 150);
                    SDL_Rect at{drop, drop, dark->w, dark->h};
                    SDL_BlitSurface(dark, nullptr, out, &at);
                    SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
                    // The words go on after the shadow, at the corner, and so cover it where they
                    // overlap.
                    SDL_BlitSurface(fg, nullptr, out, nullptr);
                }
                if (dark) SDL_FreeSurface(dark);
            }
            SDL_Surface* shown = out ? out : fg;
            if (shown) {
                cached.texture = SDL_CreateTextureFromSurface(renderer_, shown);
                if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
                cached.width = shown->w;
                cached.height = shown->h;
            }
            if (out) SDL_FreeSurface(out);
            if (fg) SDL_FreeSurface(fg);
        }
        // Stored even when no picture could be made, so the failure is not repeated while the
        // entry lasts; callers must test the texture for null.
        it = textures_.emplace(key, cached).first;
    }
    it->second.lastUsed = frame_;
    // The pointer stays valid while other entries come and go, as a map does not move its nodes.
    // It ends when EndFrame erases this entry.
    return &it->second;
}

TextRenderer::Layout TextRenderer::LayOut(const engine::Text& text, float boxWidth, float boxHeight, float scale,
                                          const engine::Color& tint) {
    Layout layout;
    const SDL_FRect box{0.0f, 0.0f, boxWidth, boxHeight};
    auto lines = ParseRichText(text.text(), text.supportRichText(), text.fontSize(), engine::ToColor32(text.color()));
    // A control's state colours its caption, markup colours included.
    const engine::Color rgb{tint.r, tint.g, tint.b, 1.0f};
    // White would change nothing, so the pass is skipped. The tint's alpha is held at 1 here
    // because Draw applies it at the copy.
    if (!(rgb == engine::Color::white))
        for (auto& line : lines)
            for (TextRun& run : line) run.color = engine::ToColor32(engine::ToColor(run.color) * rgb);

    struct Piece {
        // Points into `lines`, which must stay unchanged until the pictures are made. The same
        // pointer also tells which words belong to one run.
        const TextRun* run;
        std::string word;
        TTF_Font* font;
        int width;
        int px;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int canvasWidth = 0;  // the same words at the canvas's own size
        int ascent = 0;
        int height = 0;
    };
    std::vector<Line> laid;
    // Lines break where they break at the canvas's own size, where the scene
    // measured its boxes: a font scaled and rounded to whole pixels is a
    // little wider or narrower, and would wrap elsewhere in a small window.
    const float wrapAt = std::max(1.0f, box.w) / std::max(scale, 1e-3f);
    for (const auto& runs : lines) {
        laid.emplace_back();
        for (const TextRun& run : runs) {
            const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
            TTF_Font* font = Font(px, run.bold, run.italic);
            if (!font) continue;
            // The same run at its unscaled size, used only to decide the breaks. If it cannot be
            // opened, the drawn font decides them instead.
            TTF_Font* canvasFont = px == run.size ? font : Font(std::max(1, run.size), run.bold, run.italic);
            if (!canvasFont) canvasFont = font;
            std::size_t i = 0;
            while (i < run.text.size()) {
                std::string word = NextWord(run.text, i);
                int w = 0;
                int h = 0;
                TTF_SizeUTF8(font, word.c_str(), &w, &h);
                int canvasW = w;
                if (canvasFont != font) TTF_SizeUTF8(canvasFont, word.c_str(), &canvasW, &h);
                Line* line = &laid.back();
                // Canvas widths are compared here, while the window width is summed apart for
                // alignment. A line's first word is placed however wide it is, so no line is left
                // empty by wrapping.
                if (!line->pieces.empty() && static_cast<float>(line->canvasWidth + canvasW) > wrapAt) {
                    laid.emplace_back();
                    line = &laid.back();
                }
                line->pieces.push_back({&run, std::move(word), font, w, px});
                line->width += w;
                line->canvasWidth += canvasW;
                // The tallest ascent on the line becomes its common baseline.
                line->ascent = std::max(line->ascent, TTF_FontAscent(font));
                line->height = std::max(line->height, TTF_FontLineSkip(font));
            }
        }
        if (laid.back().pieces.empty()) {
            // An empty line still takes the height of the text's own size.
            const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)));
            if (TTF_Font* font = Font(px, false, false)) laid.back().height = TTF_FontLineSkip(font);
        }
    }

    int blockHeight = 0;
    for (const Line& l : laid) blockHeight += l.height;
    // The alignment counts through three columns, row by row: 5 gives column 2 and row 1, the
    // right edge at middle height.
    const int column = static_cast<int>(text.alignment()) % 3;
    const int row = static_cast<int>(text.alignment()) / 3;
    // A block taller than its box is not clipped: it runs over the bottom when aligned to the top,
    // over the top when aligned to the bottom, and over both equally when centred.
    float y = row == 0   ? box.y
              : row == 1 ? box.y + (box.h - static_cast<float>(blockHeight)) * 0.5f
                         : box.y + box.h - static_cast<float>(blockHeight);
    for (const Line& line : laid) {
        // Trailing spaces do not push a centred or right-aligned line.
        int width = line.width;
        if (!line.pieces.empty()) {
            const Piece& last = line.pieces.back();
            const std::size_t kept = last.word.find_last_not_of(' ');
            // For a word of spaces alone, kept is npos, the shortened word is empty and its whole
            // width is taken off.
            if (kept != last.word.size() - 1) {
                int w = 0;
                int h = 0;
                TTF_SizeUTF8(last.font, last.word.substr(0, kept == std::string::npos ? 0 : kept + 1).c_str(), &w, &h);
                width -= last.width - w;
            }
        }
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.w - static_cast<float>(width)) * 0.5f
                                : box.x + box.w - static_cast<float>(width);
        // The words of one run on one line make one picture.
        for (std::size_t i = 0; i < line.pieces.size();) {
            const Piece& first = line.pieces[i];
            // Joins neighbouring words of the same run, so a line in one look costs one copy.
            std::string words;
            float runWidth = 0.0f;
            for (; i < line.pieces.size() && line.pieces[i].run == first.run; ++i) {
                words += line.pieces[i].word;
                runWidth += static_cast<float>(line.pieces[i].width);
            }
            Cached* c = Texture(words, first.px, first.run->bold, first.run->italic, first.run->color, true);
            // Smaller text is lowered to the shared baseline: with a line ascent of 30 and a font
            // ascent of 12, its picture starts 18 pixels further down.
            if (c->texture)
                layout.pieces.push_back({c, x, y + static_cast<float>(line.ascent - TTF_FontAscent(first.font)),
                                         first.run->color, first.px});
            // Moves on even when no picture was made, so the runs after it keep their places.
            x += runWidth;
        }
        y += static_cast<float>(line.height);
    }
    return layout;
}

void TextRenderer::Draw(const engine::Text& text, const SDL_FRect& box, float scale, const engine::Color& tint) {
    if (!Ready() || text.text().empty() || text.fontSize() <= 0) return;
    // Laid out once while nothing about it changes: measuring words with the
    // font costs more than drawing them.
    const engine::Color32 own = engine::ToColor32(text.color());
    // The key holds what the layout depends on. Box sides are rounded to an eighth of a pixel and
    // the scale to 1/4096, so tiny jitter does not force a new layout. The box's position and the
    // tint's alpha are left out, since both are applied below; moving or fading a text keeps its
    // layout.
    std::string key = text.text();
    key += '\x1f';
    for (const int n :
         {text.fontSize(), static_cast<int>(text.supportRichText()), static_cast<int>(text.alignment()),
          static_cast<int>(own.r), static_cast<int>(own.g), static_cast<int>(own.b), static_cast<int>(own.a),
          static_cast<int>(std::lround(box.w * 8.0f)), static_cast<int>(std::lround(box.h * 8.0f)),
          static_cast<int>(std::lround(scale * 4096.0f)), static_cast<int>(engine::ChannelToByte(tint.r)),
          static_cast<int>(engine::ChannelToByte(tint.g)), static_cast<int>(engine::ChannelToByte(tint.b))}) {
        key += std::to_string(n);
        key += ',';
    }
    auto it = layouts_.find(key);
    if (it == layouts_.end()) it = layouts_.emplace(key, LayOut(text, box.w, box.h, scale, tint)).first;
    it->second.lastUsed = frame_;
    for (const Placed& p : it->second.pieces) {
        // Marked before the alpha test, so that a layout drawn fully transparent still keeps the
        // pictures it points to.
        p.texture->lastUsed = frame_;
        SDL_Texture* texture = p.texture->texture;
        const std::uint8_t alpha = engine::ChannelToByte(engine::ByteToChannel(p.color.a) * tint.a);
        if (alpha == 0) continue;
        // Whole pixels: a fractional place would send the copy down the
        // renderer's scaling path.
        const SDL_Rect dst{static_cast<int>(std::lround(box.x + p.x)), static_cast<int>(std::lround(box.y + p.y)),
                           p.texture->width, p.texture->height};
        // Set before each copy, because texts with different alphas can share one picture.
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    }
}

std::vector<TextRenderer::Word> TextRenderer::Measure(const engine::Text& text, float boxWidth, float boxHeight,
                                                      float scale) {
    // Lays out afresh on each call and does not store the layout, though the pictures it makes do
    // enter the cache. A rectangle is a whole picture, shadow margin included, and may hold
    // several words.
    std::vector<Word> words;
    if (!Ready() || text.text().empty() || text.fontSize() <= 0) return words;
    // Measured as the control shows at rest: no state's tint.
    for (const Placed& p : LayOut(text, boxWidth, boxHeight, scale, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}).pieces)
        words.push_back({{p.x, p.y, static_cast<float>(p.texture->width), static_cast<float>(p.texture->height)},
                         p.pixelSize,
                         p.color});
    return words;
}

void TextRenderer::DrawLabel(const std::string& text, float x, float y, int pixelSize, engine::Color32 color,
                             bool centred) {
    if (!Ready() || text.empty()) return;
    // Looked up before the alpha test below, so an invisible label still keeps its picture for
    // when it returns.
    Cached* c = Texture(text, std::max(1, pixelSize), false, false, color, true);
    if (!c->texture || color.a == 0) return;
    SDL_SetTextureAlphaMod(c->texture, color.a);
    // Centring moves the label sideways only; y is the top of the picture in either case.
    const SDL_Rect dst{static_cast<int>(std::lround(centred ? x - static_cast<float>(c->width) * 0.5f : x)),
                       static_cast<int>(std::lround(y)), c->width, c->height};
    SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++frame_;
    // Layouts first: a layout still kept keeps its textures, as drawing it
    // marks them used in the same frame.
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        // An entry last used in frame 10 stays through frame 100 and goes at 101, when the
        // difference is 91.
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = layouts_.erase(it);
        else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // Cached does not free its texture itself, so this must come before the erase.
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
