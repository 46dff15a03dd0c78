/*
 * Measures how large a text comes out in a real font and hands that measure to the engine as a
 * callback. Register opens the fonts through a Fonts cache, installs a callback into it and
 * returns the owner, whose destruction removes the callback again. Measuring parses the markup
 * into lines of runs, cuts each run into words with NextWord and adds up widths and line heights,
 * starting a new line where a word would pass the wrap width.
 */
#include "frontend/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "engine/Debug.h"
#include "engine/UI/Text.h"
#include "frontend/Painter.h"
#include "frontend/RichText.h"

namespace frontend {

// Takes the word at i with the spaces after it and moves i to the next word, so the pieces joined
// give back the text. In "ab  cd" from 0, the space is found at 2 and the next letter at 4: it
// returns "ab  " and leaves i at 4. The caller keeps i below the text's size; a leading space
// comes back as a word of spaces alone.
std::string NextWord(const std::string& text, std::size_t& i) {
    std::size_t end = text.find(' ', i);
    end = end == std::string::npos ? text.size() : text.find_first_not_of(' ', end);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    return word;
}

struct FontMetrics::Fonts {
    std::filesystem::path files[2];
    // Keyed by size, bold and italic. A null entry records a font that did not open, so its file
    // is not tried again for every word.
    std::map<std::tuple<int, bool, bool>, TTF_Font*> open;
    bool startedLibrary = false;

    ~Fonts() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        // Last, since fonts must be closed while the library still runs, and only if this object
        // started it.
        if (startedLibrary) TTF_Quit();
    }

    TTF_Font* Font(int px, bool bold, bool italic) {
        const auto key = std::make_tuple(px, bold, italic);
        if (const auto it = open.find(key); it != open.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(files[bold ? 1 : 0].c_str(), px);
        if (font && italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        open[key] = font;
        return font;
    }

    // As the window lays a text out at one canvas pixel per window pixel:
    // word by word, each with the spaces after it, a word starting a new line
    // when the line would outgrow the width.
    engine::TextExtent Measure(std::string_view text, bool richText, int fontSize, float wrapWidth) {
        engine::TextExtent extent;
        if (text.empty() || fontSize <= 0) return extent;
        const auto lines = ParseRichText(std::string(text), richText, fontSize, {0, 0, 0, 255});
        for (std::size_t l = 0; l < lines.size(); ++l) {
            int width = 0;
            int height = 0;
            bool any = false;
            const auto endLine = [&] {
                ++extent.lines;
                extent.height += static_cast<float>(height);
                width = 0;
                height = 0;
                any = false;
            };
            for (const TextRun& run : lines[l]) {
                TTF_Font* font = Font(std::max(1, run.size), run.bold, run.italic);
                if (!font) continue;
                std::size_t i = 0;
                while (i < run.text.size()) {
                    const std::string word = NextWord(run.text, i);
                    int w = 0;
                    int h = 0;
                    TTF_SizeUTF8(font, word.c_str(), &w, &h);
                    // The first word of a line is placed even when wider than the limit, or it
                    // would wrap for ever. With 60 taken, a word of 50 and a limit of 100, 110 is
                    // too wide and the word starts the next line.
                    if (any && wrapWidth > 0.0f && static_cast<float>(width + w) > wrapWidth) endLine();
                    // The spaces that end a word take no room a line needs.
                    const std::size_t kept = word.find_last_not_of(' ');
                    int inked = 0;
                    TTF_SizeUTF8(font, word.substr(0, kept == std::string::npos ? 0 : kept + 1).c_str(), &inked, &h);
                    extent.width = std::max(extent.width, static_cast<float>(width + inked));
                    width += w;
                    height = std::max(height, TTF_FontLineSkip(font));
                    any = true;
                }
            }
            // The empty line after a text's last line break shows nothing.
            if (!any && l + 1 == lines.size() && l > 0) break;
            // A blank line has no run to give it a height, so it takes that of the text's own size
            // in the regular face.
            if (!any) {
                if (TTF_Font* font = Font(fontSize, false, false)) height = TTF_FontLineSkip(font);
            }
            endLine();
        }
        return extent;
    }
};

std::unique_ptr<FontMetrics> FontMetrics::Register(const std::filesystem::path& regular,
                                                   const std::filesystem::path& bold) {
    auto fonts = std::make_unique<Fonts>();
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            engine::Debug::LogError(std::string("Front end: the font library did not start: ") + TTF_GetError());
            return nullptr;
        }
        fonts->startedLibrary = true;
    }
    fonts->files[0] = regular;
    fonts->files[1] = bold.empty() ? regular : bold;
    // Opening one font now shows whether the regular file can be read, before the engine is given
    // a measure that depends on it.
    if (!fonts->Font(28, false, false)) {
        engine::Debug::LogError("Front end: cannot measure text with " + engine::Printable(regular.string()) + ": " +
                                TTF_GetError());
        return nullptr;
    }
    // The callback holds a bare pointer. It stays good when the unique_ptr is moved below, as the
    // Fonts object itself does not move.
    Fonts* measure = fonts.get();
    engine::SetTextMeasure([measure](std::string_view text, bool richText, int fontSize, float wrapWidth) {
        return measure->Measure(text, richText, fontSize, wrapWidth);
    });
    return std::unique_ptr<FontMetrics>(new FontMetrics(std::move(fonts)));
}

std::unique_ptr<FontMetrics> FontMetrics::RegisterWindowFont() {
    std::string error;
    const std::filesystem::path regular = FindFont(false, error);
    if (regular.empty()) {
        engine::Debug::LogError("Front end: " + error);
        return nullptr;
    }
    std::string noBold;
    return Register(regular, FindFont(true, noBold));
}

FontMetrics::FontMetrics(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

// The callback goes first: fonts_ is destroyed after this body, and the engine must not call into
// it by then.
FontMetrics::~FontMetrics() { engine::SetTextMeasure({}); }

}  // namespace frontend
