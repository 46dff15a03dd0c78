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

}  // namespace

std::vector<std::vector<TextRun>> ParseRichText(const std::string& text, bool richText, int fontSize,
                                                engine::Color32 color) {
    std::vector<std::vector<TextRun>> lines(1);
    std::vector<int> sizes{fontSize};
    std::vector<engine::Color32> colors{color};
    int bold = 0;
    int italic = 0;
    auto append = [&](std::string_view piece) {
        auto& line = lines.back();
        const TextRun look{{}, sizes.back(), bold > 0, italic > 0, colors.back()};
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
                if (body == "b") ++bold;
                else if (body == "/b") bold = std::max(0, bold - 1);
                else if (body == "i") ++italic;
                else if (body == "/i") italic = std::max(0, italic - 1);
                else if (body == "/size") { if (sizes.size() > 1) sizes.pop_back(); }
                else if (body == "/color") { if (colors.size() > 1) colors.pop_back(); }
                else if (body.starts_with("size=") && engine::RichTextSize(body.substr(5))) sizes.push_back(*engine::RichTextSize(body.substr(5)));
                else if (body.starts_with("color=") && engine::RichTextColor(body.substr(6))) colors.push_back(*engine::RichTextColor(body.substr(6)));
                else markup = false;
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
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        // Up to the next tag or line break in one piece.
        std::size_t end = text.find_first_of(richText ? "<\n\r" : "\n\r", i + 1);
        if (end == std::string::npos) end = text.size();
        append(std::string_view(text).substr(i, end - i));
        i = end;
    }
    return lines;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold)
    : renderer_(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::Debug::LogError(std::string("Front end: the font library did not start: ") + TTF_GetError());
        return;
    }
    fontFiles_[0] = std::move(regular);
    fontFiles_[1] = bold.empty() ? fontFiles_[0] : std::move(bold);
}

TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold, bool italic) {
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFiles_[bold ? 1 : 0].c_str(), pixelSize);
    if (!font) {
        engine::Debug::LogError("Front end: cannot open the font " + fontFiles_[bold ? 1 : 0].string() + ": " +
                                TTF_GetError());
    } else if (italic) {
        TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    }
    fonts_[key] = font;
    return font;
}

TextRenderer::Cached* TextRenderer::Texture(const std::string& text, int pixelSize, bool bold, bool italic) {
    const auto key = std::make_tuple(text, pixelSize, bold, italic);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Cached cached;
        if (TTF_Font* font = Font(pixelSize, bold, italic)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
                cached.texture = SDL_CreateTextureFromSurface(renderer_, s);
                cached.width = s->w;
                cached.height = s->h;
                SDL_FreeSurface(s);
            }
        }
        it = textures_.emplace(key, cached).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void TextRenderer::Draw(const engine::Text& text, const SDL_FRect& box, float scale, const engine::Color& tint) {
    if (!Ready() || text.text().empty() || text.fontSize() <= 0) return;
    const auto lines = ParseRichText(text.text(), text.supportRichText(), text.fontSize(), engine::ToColor32(text.color()));

    struct Piece {
        const TextRun* run;
        std::string word;
        TTF_Font* font;
        int width;
        int px;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int ascent = 0;
        int height = 0;
    };
    std::vector<Line> laid;
    const float wrapAt = std::max(1.0f, box.w);
    for (const auto& runs : lines) {
        laid.emplace_back();
        for (const TextRun& run : runs) {
            const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
            TTF_Font* font = Font(px, run.bold, run.italic);
            if (!font) continue;
            // Word by word, each keeping the spaces that follow it.
            std::size_t i = 0;
            while (i < run.text.size()) {
                std::size_t end = run.text.find(' ', i);
                end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
                if (end == std::string::npos) end = run.text.size();
                std::string word = run.text.substr(i, end - i);
                i = end;
                int w = 0;
                int h = 0;
                TTF_SizeUTF8(font, word.c_str(), &w, &h);
                Line* line = &laid.back();
                if (!line->pieces.empty() && static_cast<float>(line->width + w) > wrapAt) {
                    laid.emplace_back();
                    line = &laid.back();
                }
                line->pieces.push_back({&run, std::move(word), font, w, px});
                line->width += w;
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
    const int column = static_cast<int>(text.alignment()) % 3;
    const int row = static_cast<int>(text.alignment()) / 3;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - static_cast<float>(blockHeight)) * 0.5f
                                          : box.y + box.h - static_cast<float>(blockHeight);
    for (const Line& line : laid) {
        // Trailing spaces do not push a centred or right-aligned line.
        int width = line.width;
        if (!line.pieces.empty()) {
            const Piece& last = line.pieces.back();
            const std::size_t kept = last.word.find_last_not_of(' ');
            if (kept != last.word.size() - 1) {
                int w = 0;
                int h = 0;
                TTF_SizeUTF8(last.font, last.word.substr(0, kept == std::string::npos ? 0 : kept + 1).c_str(), &w, &h);
                width -= last.width - w;
            }
        }
        float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - static_cast<float>(width)) * 0.5f
                                                    : box.x + box.w - static_cast<float>(width);
        for (const Piece& p : line.pieces) {
            Cached* c = Texture(p.word, p.px, p.run->bold, p.run->italic);
            if (c->texture) {
                const std::uint8_t alpha = engine::ChannelToByte(engine::ByteToChannel(p.run->color.a) * tint.a);
                const SDL_FRect dst{x, y + static_cast<float>(line.ascent - TTF_FontAscent(p.font)),
                                    static_cast<float>(c->width), static_cast<float>(c->height)};
                // A soft shadow keeps light text readable on a light picture.
                const float drop = std::max(1.0f, static_cast<float>(p.px) / 16.0f);
                const SDL_FRect shadow{dst.x + drop, dst.y + drop, dst.w, dst.h};
                SDL_SetTextureColorMod(c->texture, 0, 0, 0);
                SDL_SetTextureAlphaMod(c->texture, static_cast<std::uint8_t>(alpha * 3 / 5));
                SDL_RenderCopyF(renderer_, c->texture, nullptr, &shadow);
                SDL_SetTextureColorMod(c->texture, p.run->color.r, p.run->color.g, p.run->color.b);
                SDL_SetTextureAlphaMod(c->texture, alpha);
                SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
            }
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(line.height);
    }
}

void TextRenderer::DrawLabel(const std::string& text, float x, float y, int pixelSize, engine::Color32 color,
                             bool centred) {
    if (!Ready() || text.empty()) return;
    Cached* c = Texture(text, std::max(1, pixelSize), false, false);
    if (!c->texture) return;
    SDL_SetTextureColorMod(c->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(c->texture, color.a);
    const SDL_FRect dst{centred ? x - static_cast<float>(c->width) * 0.5f : x, y, static_cast<float>(c->width),
                        static_cast<float>(c->height)};
    SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
