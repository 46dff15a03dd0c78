// How the window reads a text's markup before drawing it with the font.

#include <gtest/gtest.h>

#include "frontend/RichText.h"

namespace {

using frontend::ParseRichText;

// The base colour handed to every call, so a run can only get another colour from a tag.
const engine::Color32 kWhite{255, 255, 255, 255};

TEST(RichTextTest, SizeAndColourTagsSplitALineIntoRunsOfOneLook) {
    // The tags cut the line at each change of look, and a closing tag brings back the base size:
    // 30, 60, 30, then the coloured run. The last two of the eight colour digits are alpha, so 80
    // in hex reads back as 128.
    const auto lines = ParseRichText("Night <size=60>1</size> of <color=#FF000080>three</color>", true, 30, kWhite);
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0];
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Night ");
    EXPECT_EQ(runs[0].size, 30);
    EXPECT_EQ(runs[1].text, "1");
    EXPECT_EQ(runs[1].size, 60);
    EXPECT_EQ(runs[2].text, " of ");
    EXPECT_EQ(runs[2].size, 30);
    EXPECT_EQ(runs[3].text, "three");
    EXPECT_EQ(runs[3].color, (engine::Color32{255, 0, 0, 128}));
}

// A shrinking tag stops at kSmallestTextSize, or at the surrounding size if that is already
// smaller: 12 inside 40 gives the step, 12 inside 20 gives 20.
TEST(RichTextTest, ASizeTagShrinksWordsButNeverBelowTheSmallestStep) {
    struct Case {
        int around;
        const char* text;
        int tagged;
    };
    const Case cases[] = {
        {40, "Continue<size=12> [Level 3]</size>", frontend::kSmallestTextSize},
        {40, "a<size=32>b</size>", 32},  // small enough already, kept
        {40, "a<size=60>b</size>", 60},  // growing is never held back
        {20, "a<size=12>b</size>", 20},  // a text already below the step keeps its own size
        {20, "a<size=50>b</size>", 50},
    };
    for (const Case& c : cases) {
        const auto lines = ParseRichText(c.text, true, c.around, kWhite);
        // front() and back() need at least one run; the untagged words come first and the tagged
        // ones last.
        ASSERT_FALSE(lines[0].empty()) << c.text;
        EXPECT_EQ(lines[0].front().size, c.around) << c.text;
        EXPECT_EQ(lines[0].back().size, c.tagged) << c.text;
    }
}

TEST(RichTextTest, WhatIsNotMarkupStaysText) {
    struct Case {
        const char* text;
        bool richText;
        const char* shown;
    };
    const Case cases[] = {
        {"a <size=0>b", true, "a <size=0>b"},        // a size must be positive
        {"a <color=#12>b", true, "a <color=#12>b"},  // nor a colour of three digits
        {"x < y > z", true, "x < y > z"},
        {"<b>bold</b>", false, "<b>bold</b>"},  // rich text off: tags are characters
        {"<b>bold</b> <i>it</i>", true, "bold it"},
    };
    for (const Case& c : cases) {
        std::string shown;
        const auto lines = ParseRichText(c.text, c.richText, 20, kWhite);
        // Joined again because accepted tags split the line into several runs, while a refused tag
        // must survive character for character.
        for (const auto& run : lines[0]) shown += run.text;
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    // Kept in a named variable so that the reference to its first line stays valid. Run 1 is the
    // plain space between the two words.
    const auto styledLines = ParseRichText("<b>bold</b> <i>it</i>", true, 20, kWhite);
    const auto& styled = styledLines[0];
    EXPECT_TRUE(styled[0].bold);
    EXPECT_FALSE(styled[1].bold);
    EXPECT_TRUE(styled.back().italic);
}

TEST(RichTextTest, LineBreaksStartNewLinesAndKeepTheOpenTags) {
    // "\r\n" counts as one break and leaves no "\r" in the text, while "\n\n" leaves a line
    // without runs between its neighbours.
    const auto lines = ParseRichText("<size=50>one\r\ntwo</size>\n\nfour", true, 20, kWhite);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][0].text, "one");
    EXPECT_EQ(lines[1][0].text, "two");
    EXPECT_EQ(lines[1][0].size, 50);
    EXPECT_TRUE(lines[2].empty());
    EXPECT_EQ(lines[3][0].size, 20);
}

}  // namespace
