#pragma once
// A text's markup read into runs of one look, line by line.

#include <string>
#include <vector>

#include "engine/UI/Color.h"

namespace frontend {

// The type scale's smallest step, in canvas pixels.
constexpr int kSmallestTextSize = 28;

// A piece of a line with one look.
struct TextRun {
    std::string text;
    int size = 14;  // canvas pixels
    bool bold = false;
    bool italic = false;
    engine::Color32 color{255, 255, 255, 255};
};

// The tags read out of a string; anything that is not markup stays text. A
// size tag makes its words smaller than those around them, but never below
// the smallest step: a tag written for a smaller screen than the canvas
// would otherwise print words nobody can read.
std::vector<std::vector<TextRun>> ParseRichText(const std::string& text, bool richText, int fontSize,
                                                engine::Color32 color);

// The word at `i` with the spaces that follow it, moving `i` past them: how
// lines are broken, the same for drawing a text and for measuring it.
std::string NextWord(const std::string& text, std::size_t& i);

}  // namespace frontend
