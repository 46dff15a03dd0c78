/*
 * Turns a UTF-8 string with optional markup into quads on a monospace grid, and separately works
 * out how much room the string needs when its words wrap. For the mesh, Layout gives each visible
 * character a line, a column and perhaps a colour, and OnPopulateMesh places those cells in the
 * rectangle. For measuring, MeasureText hands over to the registered measure or, without one, to
 * the grid's. Both paths decode with NextCodePoint and recognise the same tags, but only the
 * measure wraps lines and applies size tags; the mesh keeps every cell at the text's font size.
 */
#include "engine/UI/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A visible character's cell on the grid, counted from 0. Without a colour it takes the text's
// own, which is looked up only when the mesh is built.
struct Glyph {
    int line = 0;
    int column = 0;
    std::optional<Color32> color;
};

// Decodes one code point at `i` and moves past it. A malformed byte stands for
// one replacement character, so broken text still shows that something is there.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // The sequence is cut off by the end of the string. This test must come before the loop below,
    // which reads the continuation bytes by index.
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so a good character behind a broken one survives: C3
            // 41 gives a replacement character and then "A".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by that length; entries 0 and 1 are
    // never used. It rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates
    // and values past 0x10FFFF are rejected with them.
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[static_cast<std::size_t>(length)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

// Six digits leave the alpha at 255, eight set it: "#FF800040" gives 255, 128, 0, 64. Hex digits
// may be in either case, but names must match exactly, so "Red" is not a colour.
std::optional<Color32> RichTextColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        std::array<std::uint8_t, 4> channels = {0, 0, 0, 255};
        for (std::size_t c = 0; c < value.size() / 2; ++c) {
            const auto hi = HexDigit(value[2 * c]);
            const auto lo = HexDigit(value[2 * c + 1]);
            if (!hi || !lo) return std::nullopt;
            channels[c] = static_cast<std::uint8_t>(*hi * 16 + *lo);
        }
        return Color32{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        Color32 color;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 255}},       {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}},  {"cyan", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}}, {"purple", {128, 0, 128, 255}},  {"lime", {0, 255, 0, 255}},
    };
    for (const Named& n : kNames)
        if (n.name == value) return n.color;
    return std::nullopt;
}

// At most five digits are accepted, which keeps the sum below well inside an int. Leading zeros
// are allowed ("012" is 12), but a value of zeros alone is refused.
std::optional<int> RichTextSize(std::string_view s) {
    const bool valid = !s.empty() && s.size() < 6 &&
                       std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       s.find_first_not_of('0') != std::string_view::npos;
    if (!valid) return std::nullopt;
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

namespace {

// Applies the tag `body` (between the angle brackets) when it is markup.
bool ApplyTag(std::string_view body, std::vector<Color32>& colors) {
    // True means the tag is swallowed, false that the caller shows it as text. Bold, italic and
    // size tags are swallowed here without any effect on the colours.
    if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/size") return true;
    if (body.starts_with("size=")) return RichTextSize(body.substr(5)).has_value();
    if (body.starts_with("color=")) {
        const std::optional<Color32> color = RichTextColor(body.substr(6));
        if (!color) return false;
        colors.push_back(*color);
        return true;
    }
    if (body == "/color") {
        // A closing tag with no open colour is still markup, so it disappears instead of being
        // shown.
        if (!colors.empty()) colors.pop_back();
        return true;
    }
    return false;
}

// The glyphs of the last layout: texts rebuilt every frame lay out into the
// same storage. Valid until the next call on the thread.
const std::vector<Glyph>& Layout(std::string_view text, bool richText) {
    thread_local std::vector<Glyph> glyphs;
    thread_local std::vector<Color32> colors;
    glyphs.clear();
    colors.clear();
    int line = 0;
    int column = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            // When the tag is not markup, or no ">" follows, control falls through and the "<" is
            // decoded like any other character; the rest of the tag then follows one character at
            // a time.
            if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), colors)) {
                i = close + 1;
                continue;
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'\n') {
            ++line;
            column = 0;
        } else if (cp == U' ' || cp == U'\t') {
            // Blanks take up a column but produce no glyph; a tab is as wide as one space.
            ++column;
        } else if (cp == U'\r') {
            // CRLF line ends break once, on the LF.
        } else {
            Glyph g;
            g.line = line;
            g.column = column++;
            // The innermost open colour wins; closing it brings back the one around it.
            if (!colors.empty()) g.color = colors.back();
            glyphs.push_back(g);
        }
    }
    return glyphs;
}

}  // namespace

void Text::SetText(std::string text) {
    // An unchanged value returns early here and in the other setters, so assigning the same value
    // every frame does not mark the mesh for rebuilding.
    if (text_ == text) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool support) {
    if (supportRichText_ == support) return;
    supportRichText_ = support;
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so setting -5 on a text of size 0 counts as no change.
    size = std::max(0, size);
    if (fontSize_ == size) return;
    fontSize_ = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    SetVerticesDirty();
}

namespace {

// Held inside a function so that it is constructed on first use, whichever code registers or
// measures first.
TextMeasure& RegisteredMeasure() {
    static TextMeasure measure;
    return measure;
}

}  // namespace

void SetTextMeasure(TextMeasure measure) { RegisteredMeasure() = std::move(measure); }

TextExtent MeasureText(std::string_view text, bool richText, int fontSize, float wrapWidth) {
    // An empty function tests as false, which is how registering an empty measure brings the grid
    // back.
    if (const TextMeasure& measure = RegisteredMeasure()) return measure(text, richText, fontSize, wrapWidth);
    return MeasureTextOnGrid(text, richText, fontSize, wrapWidth);
}

// With a font size of 10 a cell is 5 wide. "aa bb" at a wrap width of 20 puts "aa" and its space
// at 15; adding "bb" would make 25, so it wraps, giving 2 lines, width 10 and height 20.
TextExtent MeasureTextOnGrid(std::string_view text, bool richText, int fontSize, float wrapWidth) {
    // Word by word: a word and the spaces after it move to the next line
    // together when the line would outgrow the width.
    TextExtent extent;
    // Stack of open sizes. The bottom entry is the text's own size and is never popped, so back()
    // is valid throughout.
    std::vector<int> sizes{std::max(0, fontSize)};
    float lineWidth = 0.0f;
    float lineHeight = 0.0f;
    float wordWidth = 0.0f;
    float spaceWidth = 0.0f;  // the spaces after the word
    float wordHeight = 0.0f;
    const auto endLine = [&] {
        ++extent.lines;
        // An empty line has no height of its own and takes that of the size in force.
        extent.height += std::max(lineHeight, static_cast<float>(sizes.back()));
        lineWidth = 0.0f;
        lineHeight = 0.0f;
    };
    const auto endWord = [&] {
        if (wordWidth <= 0.0f && spaceWidth <= 0.0f) return;
        // The test for a line already begun keeps an overlong word from leaving an empty line in
        // front of it.
        if (wrapWidth > 0.0f && lineWidth > 0.0f && lineWidth + wordWidth > wrapWidth) endLine();
        // Trailing spaces never count towards the width a line needs.
        extent.width = std::max(extent.width, lineWidth + wordWidth);
        lineWidth += wordWidth + spaceWidth;
        lineHeight = std::max(lineHeight, wordHeight);
        wordWidth = spaceWidth = wordHeight = 0.0f;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view body = text.substr(i + 1, close - i - 1);
                bool markup = true;
                if (body.starts_with("size=") && RichTextSize(body.substr(5))) {
                    sizes.push_back(*RichTextSize(body.substr(5)));
                } else if (body == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    // Colours do not affect the measure; ApplyTag is called only to learn whether
                    // the tag is markup, and what it pushes is thrown away.
                    thread_local std::vector<Color32> ignored;
                    ignored.clear();
                    markup = ApplyTag(body, ignored);
                }
                if (markup) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        const float size = static_cast<float>(sizes.back());
        if (cp == U'\n') {
            endWord();
            endLine();
        } else if (cp == U'\r') {
            // CRLF line ends break once, on the LF.
        } else if (cp == U' ' || cp == U'\t') {
            spaceWidth += size * Text::kCellWidthPerFontSize;
            wordHeight = std::max(wordHeight, size);
        } else {
            // The first visible character after blanks starts a new word, so the previous one is
            // placed now, together with its blanks.
            if (spaceWidth > 0.0f) endWord();
            wordWidth += size * Text::kCellWidthPerFontSize;
            wordHeight = std::max(wordHeight, size);
        }
    }
    endWord();
    // Closes a last line that has no line break. Text ending in a break gets no extra line: "a\n"
    // measures 1 line, and an empty string 0.
    if (lineWidth > 0.0f || lineHeight > 0.0f) endLine();
    return extent;
}

TextExtent Text::Measure() const { return MeasureText(text_, supportRichText_, fontSize_, width()); }

bool Text::Overflows() const {
    if (text_.empty()) return false;
    const TextExtent extent = Measure();
    // Half a pixel of slack: sizes are whole pixels, sums of them are not.
    return extent.width > width() + 0.5f || extent.height > height() + 0.5f;
}

int Text::VisibleCharacterCount() const { return static_cast<int>(Layout(text_, supportRichText_).size()); }

void Text::OnPopulateMesh(std::vector<UIVertex>& vertices) {
    // Refers to storage that the next Layout call on this thread overwrites, so nothing may lay
    // out another text while the loops below run.
    const std::vector<Glyph>& glyphs = Layout(text_, supportRichText_);
    const Rect r = rect();
    const float cellHeight = static_cast<float>(fontSize_);
    const float cellWidth = cellHeight * kCellWidthPerFontSize;
    const Color32 own = ToColor32(color());
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // Column 0 -> left, 1 -> centre, 2 -> right; row likewise from the top.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    int lines = 0;
    thread_local std::vector<int> lineLength;  // kept from one rebuild to the next
    lineLength.clear();
    for (const Glyph& g : glyphs) {
        lines = std::max(lines, g.line + 1);
        // Lines without glyphs are filled in with length 0. Since lines and lengths come from
        // glyphs alone, trailing blanks and trailing line breaks do not shift the alignment, while
        // leading ones do.
        if (static_cast<int>(lineLength.size()) <= g.line) lineLength.resize(static_cast<std::size_t>(g.line) + 1, 0);
        lineLength[static_cast<std::size_t>(g.line)] =
            std::max(lineLength[static_cast<std::size_t>(g.line)], g.column + 1);
    }
    const float blockHeight = static_cast<float>(lines) * cellHeight;
    // Canvas y grows upwards, so lines are stacked downwards from this top. Two lines of size 20
    // centred on y 0 start at 20, and the second line spans 0 to -20.
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockHeight * 0.5f : r.yMin() + blockHeight;
    vertices.reserve(glyphs.size() * 4);
    for (const Glyph& g : glyphs) {
        const float width = static_cast<float>(lineLength[static_cast<std::size_t>(g.line)]) * cellWidth;
        // Each line is aligned by its own length: at size 20, three characters are 30 wide, so
        // centred on x 0 they start at -15 and the third covers 5 to 15.
        const float start = column == 0 ? r.xMin() : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
        const float left = start + static_cast<float>(g.column) * cellWidth;
        const float glyphTop = top - static_cast<float>(g.line) * cellHeight;
        const float right = left + cellWidth;
        const float bottom = glyphTop - cellHeight;
        const glm::vec2 corners[4] = {{left, glyphTop}, {right, glyphTop}, {right, bottom}, {left, bottom}};
        AddQuad(vertices, corners, uvs, g.color.value_or(own));
    }
}

}  // namespace engine
