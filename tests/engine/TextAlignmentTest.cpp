// A text's lines sit in its rectangle as its alignment says.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"

namespace {

using engine::TextAnchor;

TEST(TextAlignmentTest, EachAnchorPlacesTheBlockAndEachLineInTheRectangle) {
    engine::testing::TestEngine t;
    auto* text = engine::GameObject::Create("Caption")->AddComponent<engine::Text>();
    text->SetSize(200.0f, 100.0f);  // pivot in the middle: x -100..100, y -50..50
    text->SetFontSize(20);          // cells 10 wide, 20 tall
    text->SetText("abcd\nab");
    struct Case {
        TextAnchor anchor;
        float firstLeft;   // the first glyph's left edge
        float secondLeft;  // the second line's first glyph
        float top;         // the first line's top
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100.0f, -100.0f, 50.0f},  {TextAnchor::UpperCenter, -20.0f, -10.0f, 50.0f},
        {TextAnchor::MiddleRight, 60.0f, 80.0f, 20.0f},    {TextAnchor::LowerLeft, -100.0f, -100.0f, -10.0f},
        {TextAnchor::MiddleCenter, -20.0f, -10.0f, 20.0f}, {TextAnchor::LowerRight, 60.0f, 80.0f, -10.0f},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        engine::Graphic::RebuildDirtyGraphics();
        const auto& v = text->vertices();
        ASSERT_EQ(v.size(), 24u);
        EXPECT_FLOAT_EQ(v[0].position.x, c.firstLeft) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(v[0].position.y, c.top) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(v[16].position.x, c.secondLeft) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(v[16].position.y, c.top - 20.0f) << static_cast<int>(c.anchor);
    }
}

}  // namespace

namespace {

// The grid's measure: cells half as wide as the size, lines as tall.
TEST(TextMeasureTest, WordsWrapAtTheWidthAndLinesAddUp) {
    struct Case {
        const char* text;
        int size;
        float wrap;
        int lines;
        float width;
        float height;
    };
    const Case cases[] = {
        {"", 20, 100.0f, 0, 0.0f, 0.0f},
        {"abcd ab", 20, 0.0f, 1, 70.0f, 20.0f},                // no width: one line
        {"abcd ab", 20, 60.0f, 2, 40.0f, 40.0f},               // "ab" moves down
        {"abcd ab", 20, 70.0f, 1, 70.0f, 20.0f},               // fits exactly
        {"abcd   ", 20, 40.0f, 1, 40.0f, 20.0f},               // trailing spaces take no room
        {"abcdefghij", 20, 40.0f, 1, 100.0f, 20.0f},           // a long word keeps its line and shows it overflows
        {"a\n\nb\n", 20, 100.0f, 3, 10.0f, 60.0f},             // the break at the end opens no line
        {"ab <size=40>cd</size>", 20, 0.0f, 1, 70.0f, 40.0f},  // the tallest run sets the line
        {"<b>ab</b> <color=red>cd</color>", 20, 0.0f, 1, 50.0f, 20.0f},
    };
    for (const Case& c : cases) {
        const engine::TextExtent e = engine::MeasureTextOnGrid(c.text, true, c.size, c.wrap);
        EXPECT_EQ(e.lines, c.lines) << c.text;
        EXPECT_FLOAT_EQ(e.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(e.height, c.height) << c.text;
    }
}

TEST(TextMeasureTest, ATextOverflowsWhenItsWrappedLinesNeedMoreThanItsRectangle) {
    engine::testing::TestEngine t;
    auto* text = engine::GameObject::Create("Caption")->AddComponent<engine::Text>();
    text->SetFontSize(20);
    text->SetText("abcd ab");
    struct Case {
        float width;
        float height;
        bool overflows;
        float preferredHeight;
    };
    const Case cases[] = {
        {70.0f, 20.0f, false, 20.0f},
        {60.0f, 20.0f, true, 40.0f},  // wraps to two lines, one tall box
        {60.0f, 40.0f, false, 40.0f},
        {30.0f, 100.0f, true, 40.0f},  // "abcd" is wider than the box
    };
    for (const Case& c : cases) {
        text->SetSize(c.width, c.height);
        EXPECT_EQ(text->Overflows(), c.overflows) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(text->preferredHeight(), c.preferredHeight) << c.width << "x" << c.height;
    }
}

TEST(TextMeasureTest, ARegisteredMeasureIsUsedUntilItIsDropped) {
    engine::SetTextMeasure([](std::string_view, bool, int size, float) {
        return engine::TextExtent{3, 1.0f, static_cast<float>(size) * 3.5f};
    });
    EXPECT_FLOAT_EQ(engine::MeasureText("x", true, 10, 0.0f).height, 35.0f);
    engine::SetTextMeasure({});
    EXPECT_FLOAT_EQ(engine::MeasureText("x", true, 10, 0.0f).height, 10.0f);
}

}  // namespace
