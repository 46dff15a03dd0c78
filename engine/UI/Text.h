#pragma once
// A graphic that shows a string. Headless there is no font: characters are
// laid out on a monospace grid, which is enough to know what is visible,
// where, and in which colour.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/UI/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    // Cells are fontSize tall and half as wide, from the top-left corner of the
    // rectangle; lines do not wrap.
    static constexpr float kCellWidthPerFontSize = 0.5f;

    // UTF-8.
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // When on, the tags <b>, <i>, <size=N>, <color=#RRGGBB[AA]> or
    // <color=name> and their closing tags are markup, not characters;
    // <color> sets the colour of the characters it holds. Anything else in
    // angle brackets is shown as it is.
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool support);

    int fontSize() const { return fontSize_; }
    // Not below 0.
    void SetFontSize(int size);

    // Characters that get a quad: code points other than spaces, tabs and
    // line breaks, markup excluded. Each has four vertices in the order
    // top-left, top-right, bottom-right, bottom-left.
    int VisibleCharacterCount() const;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& vertices) override;

private:
    struct Glyph {
        int line = 0;
        int column = 0;
        std::optional<Color32> color;
    };
    // Laid out again only after the text or its markup setting changed: a
    // text whose colour changes every frame rebuilds from the same glyphs.
    const std::vector<Glyph>& Glyphs() const;
    static void Layout(std::string_view text, bool richText, std::vector<Glyph>& glyphs);

    std::string text_;
    bool supportRichText_ = true;
    int fontSize_ = 14;
    mutable std::vector<Glyph> glyphs_;
    mutable bool laidOut_ = false;
};

}  // namespace engine
