#pragma once
// A graphic that shows a string. Headless there is no font: characters are
// laid out on a monospace grid, which is enough to know what is visible,
// where, and in which colour.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/UI/Graphic.h"

namespace engine {

// Where the lines sit in the text's rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The values of the rich-text tags: <color=#RRGGBB[AA]> or <color=name>, and
// <size=N> (a positive whole number). Nothing when the value is not one.
std::optional<Color32> RichTextColor(std::string_view value);
std::optional<int> RichTextSize(std::string_view value);

// How a string lays out once its words wrap: canvas pixels.
struct TextExtent {
    int lines = 0;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // the lines' heights summed
};

// Lays `text` out at `fontSize`, wrapping words at `wrapWidth` (0 or less:
// only line breaks end a line). A word wider than the width keeps a line of
// its own, so `width` then exceeds it.
using TextMeasure = std::function<TextExtent(std::string_view text, bool richText, int fontSize, float wrapWidth)>;

// Headless the measure is the monospace grid the mesh uses, which only
// approximates a font; a front end with real glyphs registers its own so that
// layouts that follow the text's size agree with what is drawn. Empty: back
// to the grid.
void SetTextMeasure(TextMeasure measure);
TextExtent MeasureText(std::string_view text, bool richText, int fontSize, float wrapWidth);
// The grid's own measure, whatever is registered.
TextExtent MeasureTextOnGrid(std::string_view text, bool richText, int fontSize, float wrapWidth);

class Text : public Graphic {
public:
    // Cells are fontSize tall and half as wide; the block of lines sits in the
    // rectangle as the alignment says, each line aligned on its own; lines do
    // not wrap.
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

    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);

    // Characters that get a quad: code points other than spaces, tabs and
    // line breaks, markup excluded. Each has four vertices in the order
    // top-left, top-right, bottom-right, bottom-left.
    int VisibleCharacterCount() const;

    // Its string laid out in its rectangle's width, as a front end wraps it.
    TextExtent Measure() const;
    // The height its wrapped lines need.
    float preferredHeight() const { return Measure().height; }
    // Wrapped at its width, the lines need more room than its rectangle has.
    bool Overflows() const;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& vertices) override;

private:
    std::string text_;
    bool supportRichText_ = true;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
