/*
 * Checks the gradient effects in two layers: the helpers that turn an angle and a rectangle into a
 * blend position, then the effects and SetDirty on graphics inside a running TestEngine. An effect
 * colours the vertices while its graphic's mesh is rebuilt, so the tests set the effect's fields
 * first, call Step() and then read vertices(). Colours go in as floats and come out as bytes,
 * which is why many expected values depend on how halves are rounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Core/UIGradient/SetDirty.h"
#include "Core/UIGradient/UICornersGradient.h"
#include "Core/UIGradient/UIGradient.h"
#include "Core/UIGradient/UIGradientUtils.h"
#include "Core/UIGradient/UITextCornersGradient.h"
#include "Core/UIGradient/UITextGradient.h"
#include "engine/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// For results that pass through sines, divisions or a normalisation; values that floats hold
// exactly are compared with EXPECT_EQ.
constexpr float kNear = 1e-4f;

// A graphic whose vertices sit exactly where a test wants to look, so the
// gradient can be read inside the rectangle and not only at its corners.
struct ProbeGraphic : Graphic {
    // Local positions with the rectangle's centre at (0, 0): in a 200 x 50 graphic the bottom-left
    // corner is (-100, -25). Colours() returns the colours in this same order.
    std::vector<glm::vec2> points;
    void OnPopulateMesh(std::vector<UIVertex>& vertices) override {
        for (glm::vec2 p : points) {
            UIVertex v;
            v.position = glm::vec3(p, 0.0f);
            v.color = ToColor32(color());
            vertices.push_back(v);
        }
    }
};

std::vector<Color32> Colours(const Graphic* g) {
    std::vector<Color32> out;
    for (const UIVertex& v : g->vertices()) out.push_back(v.color);
    return out;
}

// ---------------------------------------------------------------- the maths

TEST(UIGradientUtilsTest, RotationDirTurnsDegreesWithTheFloatFactor) {
    // Worked out in double and then narrowed. The comparisons below are exact, so RotationDir has
    // to use this same float factor and the float sine and cosine.
    const float k = static_cast<float>(std::numbers::pi / 180.0);
    for (float angle : {0.0f, 45.0f, 90.0f, 180.0f, -90.0f, 33.3f}) {
        const glm::vec2 d = UIGradientUtils::RotationDir(angle);
        EXPECT_EQ(d.x, std::cos(angle * k)) << angle;
        EXPECT_EQ(d.y, std::sin(angle * k)) << angle;
    }
    const glm::vec2 d45 = UIGradientUtils::RotationDir(45.0f);
    EXPECT_NEAR(d45.x, 0.7071f, kNear);
    EXPECT_NEAR(d45.y, 0.7071f, kNear);
    EXPECT_EQ(UIGradientUtils::RotationDir(0.0f), glm::vec2(1.0f, 0.0f));
    // The float factor leaves 90 degrees a hair off the axis, as on the phone.
    EXPECT_NE(UIGradientUtils::RotationDir(90.0f).x, 0.0f);
}

TEST(UIGradientUtilsTest, CompensateAspectRatioScalesByTheShapeAndRenormalises) {
    // In the 200 x 50 rectangle x is scaled by 50 / 200: (0.7071, 0.7071) becomes (0.1768,
    // 0.7071), which is 0.7289 long, and dividing by that gives (0.2425, 0.9701). A square changes
    // nothing, and a direction with no length stays zero where normalising it would divide by
    // zero.
    struct Case {
        Rect rect;
        glm::vec2 dir;
        glm::vec2 expected;
    };
    const glm::vec2 d45 = UIGradientUtils::RotationDir(45.0f);
    const Case cases[] = {
        {{-100, -25, 200, 50}, d45, {0.2425f, 0.9701f}},
        {{-25, -100, 50, 200}, d45, {0.9701f, 0.2425f}},
        {{0, 0, 64, 64}, d45, d45},
        {{0, 0, 200, 50}, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0, 0, 200, 50}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0, 0, 200, 50}, {0.00002f, 0.0f}, {0.0f, 0.0f}},  // 0.000005 long once squeezed: treated as none
    };
    for (const auto& c : cases) {
        const glm::vec2 w = UIGradientUtils::CompensateAspectRatio(c.rect, c.dir);
        EXPECT_NEAR(w.x, c.expected.x, kNear) << c.rect;
        EXPECT_NEAR(w.y, c.expected.y, kNear) << c.rect;
    }
}

TEST(UIGradientUtilsTest, LocalPositionMatrixTurnsTheCentredPosition) {
    const Rect centred{-100, -25, 200, 50};
    // With no rotation the matrix just maps the rectangle to 0..1: x = 50 gives 50 / 200 + 0.5 =
    // 0.75, and the left edge at -100 gives 0.
    const UIGradientUtils::Matrix2x3 m = UIGradientUtils::LocalPositionMatrix(centred, {1.0f, 0.0f});
    EXPECT_EQ(m.m00, 1.0f / 200.0f);
    EXPECT_EQ(m.m01, 0.0f);
    EXPECT_EQ(m.m02, 0.5f);
    EXPECT_EQ(m.m10, 0.0f);
    EXPECT_EQ(m.m11, 1.0f / 50.0f);
    EXPECT_EQ(m.m12, 0.5f);

    // The rectangles off the origin show that the matrix takes out the rectangle's own centre, not
    // just its size.
    const Rect rects[] = {centred, {10, 20, 200, 50}, {0, 0, 1, 1}, {-5, 40, 30, 90}};
    const glm::vec2 dirs[] = {{1, 0}, {0, 1}, UIGradientUtils::RotationDir(45), UIGradientUtils::RotationDir(-120)};
    for (const Rect& r : rects) {
        for (const glm::vec2 d : dirs) {
            const auto matrix = UIGradientUtils::LocalPositionMatrix(r, d);
            for (const glm::vec2 q : {glm::vec2(0.0f), glm::vec2(0.25f, 0.75f), glm::vec2(1.0f, 0.0f)}) {
                // q is the place as a fraction of the rectangle, and u and v are its distance from
                // the centre. The expected result is that offset turned by d and moved back by
                // 0.5: for d = (0, 1) the corner q = (1, 0) has u = 0.5 and v = -0.5 and lands on
                // (1, 1).
                const glm::vec2 p(r.x + q.x * r.width, r.y + q.y * r.height);
                const float u = q.x - 0.5f;
                const float v = q.y - 0.5f;
                const glm::vec2 got = matrix * p;
                EXPECT_NEAR(got.x, d.x * u - d.y * v + 0.5f, kNear) << r;
                EXPECT_NEAR(got.y, d.y * u + d.x * v + 0.5f, kNear) << r;
            }
        }
    }
}

TEST(UIGradientUtilsTest, MatrixProductSubtractsInTheFirstRow) {
    // The result is (-187, 546). LocalPositionMatrix depends on this minus sign: it gives the
    // first row's share of the turn, so a plain product would no longer rotate the position.
    const UIGradientUtils::Matrix2x3 m(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(m * glm::vec2(10, 100), glm::vec2(10 - 200 + 3, 40 + 500 + 6));
}

TEST(UIGradientUtilsTest, BilerpBlendsCornersWithoutClamping) {
    // The a pair lies at y = 0 and the b pair at y = 1; x blends within a pair and y between the
    // two.
    const Color a1(0.0f, 0.0f, 0.0f, 1.0f), a2(1.0f, 0.0f, 0.0f, 1.0f);
    const Color b1(0.0f, 1.0f, 0.0f, 1.0f), b2(0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {0, 0}), a1);
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {1, 0}), a2);
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {0, 1}), b1);
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {1, 1}), b2);
    // Each colour channel is 1 in one corner of four, giving 0.25; alpha is 1 in three of them,
    // giving 0.75.
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {0.5f, 0.5f}), Color(0.25f, 0.25f, 0.25f, 0.75f));
    // Beyond the corners the line carries on: twice the way from a1 to a2 gives a red of 2, and
    // one step back from b1 gives a green of -1.
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {2, 0}), Color(2.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(UIGradientUtils::Bilerp(a1, a2, b1, b2, {0, -1}), Color(0.0f, -1.0f, 0.0f, 1.0f));
}

TEST(UIGradientUtilsTest, SmallHelpers) {
    // Clockwise from the top left, the order in which the text tests below expect the four
    // vertices of a character.
    const auto& corners = UIGradientUtils::VerticePositions();
    EXPECT_EQ(corners[0], glm::vec2(0, 1));
    EXPECT_EQ(corners[1], glm::vec2(1, 1));
    EXPECT_EQ(corners[2], glm::vec2(1, 0));
    EXPECT_EQ(corners[3], glm::vec2(0, 0));

    // (3 - 2) / (6 - 2) = 0.25, and 10 gives 8 / 4 = 2, so the result is not clamped. Equal ends
    // give 0 and no division by zero.
    EXPECT_EQ(UIGradientUtils::InverseLerp(2, 6, 3), 0.25f);
    EXPECT_EQ(UIGradientUtils::InverseLerp(2, 6, 10), 2.0f);
    EXPECT_EQ(UIGradientUtils::InverseLerp(4, 4, 9), 0.0f);

    UIVertex a, b;
    a.position = {0, 0, 0};
    b.position = {10, -4, 2};
    a.color = {0, 0, 0, 255};
    b.color = {255, 51, 0, 255};
    a.uv0 = {0, 0, 0, 0};
    b.uv0 = {1, 1, 0, 0};
    const UIVertex mid = UIGradientUtils::Lerp(a, b, 0.5f);
    EXPECT_EQ(mid.position, glm::vec3(5, -2, 1));
    EXPECT_EQ(mid.color, Color32(128, 26, 0, 255));  // 127.5 to even 128; 25.5 to even 26
    EXPECT_EQ(mid.uv0, glm::vec4(0.5f, 0.5f, 0, 0));
}

// ---------------------------------------------------------------- the effects on real graphics

class UIGradientEffectTest : public ::testing::Test {
protected:
    // The points are set before the caller's first Step, so the first mesh read already has them.
    ProbeGraphic* Probe(std::vector<glm::vec2> points, float width = 200, float height = 50) {
        auto* g = GameObject::Create("probe")->AddComponent<ProbeGraphic>();
        g->SetSize(width, height);
        g->points = std::move(points);
        return g;
    }
    // Puts the effect on the graphic's own object, where it works on that graphic's mesh.
    template <class Effect>
    Effect* AddTo(Graphic* g) {
        return g->gameObject()->AddComponent<Effect>();
    }

    TestEngine test;
};

// Each effect with a recognisable set of colours, attached to a graphic.
struct EffectKind {
    const char* name;
    // With white true the effect keeps its default colours, which must leave the graphic's own
    // colour unchanged.
    std::function<BaseMeshEffect*(Graphic*, bool white)> add;
};

std::vector<EffectKind> AllEffects() {
    const Color one(1.0f, 0.2f, 0.4f, 1.0f), two(0.2f, 1.0f, 0.0f, 0.6f);
    // Generic, since both corner effects have the same four fields. The functions below capture it
    // and the colours by value because they are returned and outlive this call.
    auto corners = [](auto* fx, bool white) {
        if (white) return fx;
        fx->m_topLeftColor = Color(1, 0, 0, 1);
        fx->m_topRightColor = Color(0, 1, 0, 1);
        fx->m_bottomRightColor = Color(0, 0, 1, 1);
        fx->m_bottomLeftColor = Color(0.4f, 0.4f, 0.4f, 0.2f);
        return fx;
    };
    return {
        {"UIGradient",
         [=](Graphic* g, bool white) -> BaseMeshEffect* {
             auto* fx = g->gameObject()->AddComponent<UIGradient>();
             // Set for the white variant too, as white blended with white must stay white in any
             // direction.
             fx->m_angle = 30.0f;
             fx->m_ignoreRatio = false;
             if (!white) fx->m_color1 = one, fx->m_color2 = two;
             return fx;
         }},
        {"UICornersGradient",
         [=](Graphic* g, bool white) -> BaseMeshEffect* {
             return corners(g->gameObject()->AddComponent<UICornersGradient>(), white);
         }},
        {"UITextGradient",
         [=](Graphic* g, bool white) -> BaseMeshEffect* {
             auto* fx = g->gameObject()->AddComponent<UITextGradient>();
             fx->m_angle = -60.0f;
             if (!white) fx->m_color1 = one, fx->m_color2 = two;
             return fx;
         }},
        {"UITextCornersGradient",
         [=](Graphic* g, bool white) -> BaseMeshEffect* {
             return corners(g->gameObject()->AddComponent<UITextCornersGradient>(), white);
         }},
    };
}

TEST_F(UIGradientEffectTest, DefaultWhiteOrDisabledEffectsLeaveTheGraphicsColours) {
    const Color own(0.3f, 0.6f, 0.9f, 0.5f);
    for (const EffectKind& kind : AllEffects()) {
        for (const char* graphicKind : {"text", "image"}) {
            SCOPED_TRACE(std::string(kind.name) + " on " + graphicKind);
            // Builds the same graphic every time, so that a difference between two of them can
            // come from the effect alone.
            auto make = [&](const char* name) -> Graphic* {
                GameObject* go = GameObject::Create(name);
                // Wrapped in a std::string because comparing two char pointers would compare
                // addresses, not text.
                Graphic* g = graphicKind == std::string("text") ? static_cast<Graphic*>(go->AddComponent<Text>())
                                                                : go->AddComponent<Image>();
                if (auto* t = dynamic_cast<Text*>(g)) t->SetText("Gold <b>trophy</b>");
                g->SetSize(200, 50);
                g->SetColor(own);
                return g;
            };
            Graphic* plain = make("plain");
            Graphic* white = make("white");
            kind.add(white, /*white=*/true);
            Graphic* disabled = make("disabled");
            // Given real colours and switched off before the first frame: had the effect run, the
            // vertices would differ.
            kind.add(disabled, /*white=*/false)->SetEnabled(false);
            Graphic* active = make("active");
            kind.add(active, /*white=*/false);
            test.Step();

            ASSERT_FALSE(plain->vertices().empty());
            // Compares whole vertices, so positions and texture coordinates must be untouched as
            // well as colours.
            EXPECT_EQ(white->vertices(), plain->vertices());
            EXPECT_EQ(disabled->vertices(), plain->vertices());
            EXPECT_NE(Colours(active), Colours(plain));  // the colours above do tint when on
        }
    }
}

TEST_F(UIGradientEffectTest, ADisabledEffectCalledDirectlyChangesNothing) {
    ProbeGraphic* g = Probe({{-100, -25}, {100, 25}});
    auto* fx = AddTo<UIGradient>(g);
    fx->m_color1 = Color::red;
    fx->m_color2 = Color::blue;
    fx->SetEnabled(false);
    std::vector<UIVertex> vertices(2);
    const std::vector<UIVertex> before = vertices;
    // No Step here: the call bypasses the engine's rebuild, so the effect itself has to check that
    // it is enabled.
    fx->ModifyMesh(vertices);
    EXPECT_EQ(vertices, before);
}

TEST_F(UIGradientEffectTest, ZeroDegreesRunsFromColor2AtTheBottomToColor1AtTheTop) {
    ProbeGraphic* g = Probe({{-100, -25},
                             {0, -25},
                             {100, -25},  // bottom edge
                             {-100, 25},
                             {30, 25},
                             {100, 25},  // top edge
                             {-100, 0},
                             {50, 0}});  // mid-height
    auto* fx = AddTo<UIGradient>(g);
    // The defaults are pinned down first, since the expected colours hold for no turn and an
    // ignored ratio.
    EXPECT_EQ(fx->m_angle, 0.0f);
    EXPECT_TRUE(fx->m_ignoreRatio);
    fx->m_color1 = Color(1.0f, 0.2f, 0.4f, 1.0f);
    fx->m_color2 = Color(0.2f, 1.0f, 0.0f, 0.6f);
    test.Step();

    // The middle is the mean of both ends: red (1.0 + 0.2) / 2 x 255 = 153, alpha (1.0 + 0.6) / 2
    // x 255 = 204. Points at different x on one height must agree, as the angle of 0 leaves x out.
    const Color32 bottom(51, 255, 0, 153), top(255, 51, 102, 255), middle(153, 153, 51, 204);
    EXPECT_EQ(Colours(g), (std::vector<Color32>{bottom, bottom, bottom, top, top, top, middle, middle}));
}

TEST_F(UIGradientEffectTest, TheAngleTurnsTheGradient) {
    struct Case {
        float angle;
        std::uint8_t left, right, bottom, top, centre;
    };
    // Black to white, so each byte is the gradient's t at that edge's middle.
    // Where t should be one half, the float degree factor leaves cos(90) and
    // sin(180) at -4.4e-8 instead of 0, enough to tip 127.5 down to 127.
    const Case cases[] = {
        {0, 128, 128, 0, 255, 128},
        {90, 0, 255, 128, 127, 128},
        {180, 128, 127, 255, 0, 128},
        {-90, 255, 0, 128, 127, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // The order left, right, bottom, top, centre must match the array of expected bytes below.
        ProbeGraphic* g = Probe({{-100, 0}, {100, 0}, {0, -25}, {0, 25}, {0, 0}});
        auto* fx = AddTo<UIGradient>(g);
        fx->m_angle = c.angle;
        fx->m_color1 = Color::white;
        fx->m_color2 = Color::black;
        test.Step();
        const auto got = Colours(g);
        ASSERT_EQ(got.size(), 5u);
        const std::uint8_t expected[5] = {c.left, c.right, c.bottom, c.top, c.centre};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], Color32(expected[i], expected[i], expected[i], 255)) << i;
    }
}

TEST_F(UIGradientEffectTest, At45DegreesTheRatioFlagDecidesTheDirection) {
    struct Case {
        const char* label;
        float width, height;
        bool ignoreRatio;
        // Points a quarter of the width right of the centre, and a quarter of
        // the height above it.
        std::uint8_t right, up;
    };
    // The byte is t x 255: 0.677 gives 173, 0.5 + 0.2425 = 0.7425 gives 189, and 0.5 + 0.0606 =
    // 0.5606 gives 143.
    const Case cases[] = {
        // (0.7071, 0.7071): t = 0.5 + 0.7071 / 4 = 0.677 at both points.
        {"ignored, wide", 200, 50, true, 173, 173},
        {"ignored, tall", 50, 200, true, 173, 173},
        // (0.2425, 0.9701): t = 0.5 + 0.9701 / 4 right, 0.5 + 0.2425 / 4 up.
        {"compensated, wide", 200, 50, false, 189, 143},
        // The tall rectangle swaps them.
        {"compensated, tall", 50, 200, false, 143, 189},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both points lie a quarter of the rectangle from its centre, whatever its shape, so with
        // the ratio ignored wide and tall must give the same bytes.
        ProbeGraphic* g = Probe({{c.width / 4, 0}, {0, c.height / 4}}, c.width, c.height);
        auto* fx = AddTo<UIGradient>(g);
        fx->m_angle = 45.0f;
        fx->m_ignoreRatio = c.ignoreRatio;
        fx->m_color1 = Color::white;
        fx->m_color2 = Color::black;
        test.Step();
        EXPECT_EQ(Colours(g), (std::vector<Color32>{{c.right, c.right, c.right, 255}, {c.up, c.up, c.up, 255}}));
    }
}

TEST_F(UIGradientEffectTest, TheGradientTintsTheGraphicsOwnColour) {
    Image* image = GameObject::Create("tinted")->AddComponent<Image>();
    image->SetColor(Color(0.5f, 1.0f, 1.0f, 0.5f));
    auto* fx = image->gameObject()->AddComponent<UIGradient>();
    // Equal ends make the position irrelevant, so just the multiplication by the graphic's own
    // colour is left to see. The effect's alpha of 1 keeps the graphic's 128.
    fx->m_color1 = fx->m_color2 = Color(0.5f, 0.5f, 1.0f, 1.0f);
    test.Step();
    // 128/255 x 0.5 = 64.0; 255/255 x 0.5 = 127.5, to even 128.
    for (const Color32 c : Colours(image)) EXPECT_EQ(c, Color32(64, 128, 255, 128));
}

TEST_F(UIGradientEffectTest, CornersTakeTheirColoursAndTheCentreTheirAverage) {
    Image* image = GameObject::Create("quad")->AddComponent<Image>();
    image->SetSize(200, 50);
    auto* fx = image->gameObject()->AddComponent<UICornersGradient>();
    fx->m_topLeftColor = Color(1, 0, 0, 1);
    fx->m_topRightColor = Color(0, 1, 0, 1);
    fx->m_bottomRightColor = Color(0, 0, 1, 1);
    fx->m_bottomLeftColor = Color(0.4f, 0.4f, 0.4f, 0.2f);
    // The bottom edge is at y = -25, so the second point lies 25 units under it, at v = -0.5.
    // There the blend is 1.5 times the bottom's middle less 0.5 times the top's: for alpha 1.5 x
    // 0.6 - 0.5 x 1.0 = 0.4.
    ProbeGraphic* probe = Probe({{0, 0}, {0, -50}});
    auto* probeFx = AddTo<UICornersGradient>(probe);
    probeFx->m_topLeftColor = fx->m_topLeftColor;
    probeFx->m_topRightColor = fx->m_topRightColor;
    probeFx->m_bottomRightColor = fx->m_bottomRightColor;
    probeFx->m_bottomLeftColor = fx->m_bottomLeftColor;
    test.Step();

    // The quad's order: bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(Colours(image),
              (std::vector<Color32>{{102, 102, 102, 51}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}));
    // Centre: (0.35, 0.35, 0.35, 0.8), the mean of the four.
    // Half a height below the bottom the blend carries on, (0.05, 0.05, 1.05, 0.4),
    // and only the bytes clamp; a clamped position would give the bottom edge's middle, about (51, 51, 178, 153).
    EXPECT_EQ(Colours(probe), (std::vector<Color32>{{89, 89, 89, 204}, {13, 13, 255, 102}}));
}

TEST_F(UIGradientEffectTest, TextGradientRepeatsOnEveryCharacter) {
    Text* text = GameObject::Create("title")->AddComponent<Text>();
    text->SetText("Achievement");         // 11 characters...
    // Replaces the first text before any frame has run, so the mesh must be built from this one
    // alone.
    text->SetText("<b>Trophy</b> 1234");  // ...then 10, markup and space excluded
    auto* fx = text->gameObject()->AddComponent<UITextGradient>();
    fx->m_color1 = Color::red;
    fx->m_color2 = Color::blue;
    test.Step();

    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    ASSERT_EQ(text->VisibleCharacterCount(), 10);
    auto colours = Colours(text);
    // Four vertices for each visible character, so character c starts at index 4 * c.
    ASSERT_EQ(colours.size(), 40u);
    // The gradient spans a character's own four corners and not the whole line, so the same
    // colours come back for every c.
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        // Top-left, top-right, bottom-right, bottom-left: the top takes m_color1.
        EXPECT_EQ(colours[4 * c + 0], red);
        EXPECT_EQ(colours[4 * c + 1], red);
        EXPECT_EQ(colours[4 * c + 2], blue);
        EXPECT_EQ(colours[4 * c + 3], blue);
    }

    // Writing the field alone does not rebuild the mesh, hence the SetVerticesDirty below.
    fx->m_angle = 90.0f;  // left to right within each character
    text->SetVerticesDirty();
    test.Step();
    colours = Colours(text);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        // The left corners now take m_color2 and the right ones m_color1.
        EXPECT_EQ(colours[4 * c + 0], blue);
        EXPECT_EQ(colours[4 * c + 1], red);
        EXPECT_EQ(colours[4 * c + 2], red);
        EXPECT_EQ(colours[4 * c + 3], blue);
    }
}

TEST_F(UIGradientEffectTest, TextCornersGiveEachCharactersCornersTheirColours) {
    Text* text = GameObject::Create("title")->AddComponent<Text>();
    // Three visible characters on two lines. The space and the line break make no vertices, which
    // leaves 3 x 4 = 12.
    text->SetText("a b\nc");
    auto* fx = text->gameObject()->AddComponent<UITextCornersGradient>();
    fx->m_topLeftColor = Color(1, 0, 0, 1);
    fx->m_topRightColor = Color(0, 1, 0, 1);
    fx->m_bottomRightColor = Color(0, 0, 1, 1);
    fx->m_bottomLeftColor = Color(0.2f, 0.2f, 0.2f, 0.2f);
    test.Step();
    const auto colours = Colours(text);
    ASSERT_EQ(colours.size(), 12u);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(colours[4 * c + 0], Color32(255, 0, 0, 255));
        EXPECT_EQ(colours[4 * c + 1], Color32(0, 255, 0, 255));
        EXPECT_EQ(colours[4 * c + 2], Color32(0, 0, 255, 255));
        // 0.2 x 255 = 51 in all four channels, so alpha is taken from the corner colour too.
        EXPECT_EQ(colours[4 * c + 3], Color32(51, 51, 51, 51));
    }
}

TEST_F(UIGradientEffectTest, ACollapsedRectangleIsLeftAsTheGraphicMadeIt) {
    struct Case {
        float width, height;
    };
    // Mapping a position into the rectangle divides by its width and height, so a zero in either
    // has to be caught before any colour is worked out.
    const Case sizes[] = {{0, 50}, {200, 0}, {0, 0}};
    for (const auto& size : sizes) {
        for (const char* effect : {"UIGradient", "UICornersGradient"}) {
            SCOPED_TRACE(std::string(effect) + " on " + std::to_string(size.width) + "x" + std::to_string(size.height));
            auto make = [&](const char* name) {
                Image* image = GameObject::Create(name)->AddComponent<Image>();
                image->SetSize(size.width, size.height);
                image->SetColor(Color(0.3f, 0.6f, 0.9f, 0.5f));
                return image;
            };
            Image* plain = make("plain");
            Image* tinted = make("tinted");
            if (effect == std::string("UIGradient")) {
                auto* fx = tinted->gameObject()->AddComponent<UIGradient>();
                fx->m_color1 = Color::red;
                fx->m_color2 = Color::blue;
                // Without the flag the direction would also be scaled by the ratio of the sides, a
                // second division that a zero width would spoil.
                fx->m_ignoreRatio = false;
                fx->m_angle = 45.0f;
            } else {
                auto* fx = tinted->gameObject()->AddComponent<UICornersGradient>();
                fx->m_topLeftColor = fx->m_bottomRightColor = Color::red;
            }
            test.Step();
            // The collapsed image still has its four vertices, so the comparison below is not
            // between two empty meshes.
            ASSERT_EQ(tinted->vertices().size(), 4u);
            EXPECT_EQ(tinted->vertices(), plain->vertices());
        }
    }
}

// ---------------------------------------------------------------- SetDirty

TEST_F(UIGradientEffectTest, ColoursWrittenAtRunTimeShowAtOnceOnlyWithSetDirty) {
    auto make = [](const char* name, bool withSetDirty) {
        GameObject* go = GameObject::Create(name);
        Image* image = go->AddComponent<Image>();
        go->AddComponent<UIGradient>();
        if (withSetDirty) go->AddComponent<SetDirty>();
        return image;
    };
    Image* still = make("still", false);
    Image* live = make("live", true);
    test.Step();
    // Taken as a baseline because SetDirty may already have caused rebuilds; the image without it
    // must have had exactly one.
    const int liveBefore = live->rebuildCount();
    ASSERT_EQ(still->rebuildCount(), 1);

    for (Image* image : {still, live}) {
        auto* fx = image->GetComponent<UIGradient>();
        // Plain field writes: they mark nothing as dirty, so the image without SetDirty keeps its
        // old mesh.
        fx->m_color1 = Color::red;
        fx->m_color2 = Color::red;
    }
    test.Step();
    const Color32 white(255, 255, 255, 255), red(255, 0, 0, 255);
    EXPECT_EQ(Colours(still), std::vector<Color32>(4, white));
    EXPECT_EQ(Colours(live), std::vector<Color32>(4, red));
    EXPECT_EQ(still->rebuildCount(), 1);

    test.RunFrames(3);
    // One rebuild from the Step after the colours were written and three from these frames make 4.
    EXPECT_EQ(live->rebuildCount(), liveBefore + 4);  // every frame, changed or not

    still->SetVerticesDirty();  // the next rebuild picks the colours up
    test.Step();
    EXPECT_EQ(Colours(still), std::vector<Color32>(4, red));
}

TEST_F(UIGradientEffectTest, SetDirtyTakesItsOwnGraphicOnlyWhenNoneIsSet) {
    Image* own = GameObject::Create("own")->AddComponent<Image>();
    auto* picksOwn = own->gameObject()->AddComponent<SetDirty>();
    // The object is active, so Awake has run by the time AddComponent returns and the graphic is
    // already filled in.
    EXPECT_EQ(picksOwn->m_graphic, own);

    Image* other = GameObject::Create("other")->AddComponent<Image>();
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);  // so Awake runs after the scene value is set
    Image* holderImage = holder->AddComponent<Image>();
    auto* pointsElsewhere = holder->AddComponent<SetDirty>();
    pointsElsewhere->m_graphic = other;
    holder->SetActive(true);
    EXPECT_EQ(pointsElsewhere->m_graphic, other);

    test.Step();
    // Counted from here, so rebuilds from the set-up do not matter: two frames must add two to the
    // target and none to the holder's own image.
    const int otherBefore = other->rebuildCount();
    const int holderBefore = holderImage->rebuildCount();
    test.RunFrames(2);
    EXPECT_EQ(other->rebuildCount(), otherBefore + 2);
    EXPECT_EQ(holderImage->rebuildCount(), holderBefore);

    // Unlike Awake, Reset replaces a graphic that is already set with the one on its own object.
    pointsElsewhere->Reset();
    EXPECT_EQ(pointsElsewhere->m_graphic, holderImage);
}

TEST_F(UIGradientEffectTest, SetDirtyWithoutAGraphicComplainsEveryFrame) {
    // An object with no graphic at all, so there is nothing for Awake to pick up.
    GameObject::Create("empty")->AddComponent<SetDirty>();
    test.RunFrames(3);
    int failures = 0;
    for (const auto& line : test.log().lines)
        if (line.type == LogType::Exception && line.stack.find("SetDirty.Update") != std::string::npos) ++failures;
    // One exception a frame: a throwing Update is logged and the component is still called on the
    // next frame.
    EXPECT_EQ(failures, 3);
}

}  // namespace
