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
