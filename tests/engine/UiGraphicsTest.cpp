/*
 * Checks how UI graphics build their vertex lists and when they rebuild them, along with the
 * colours and sprites they use. A setter marks its graphic dirty; the frame's UI stage, after
 * LateUpdate, builds the marked graphics that are shown and hands each list to the enabled mesh
 * effects on the same object. Tests therefore change values, call Step, then read vertices or
 * rebuildCount. StampEffect and LateColourSetter are small components that make the order of
 * effects and of frame stages visible. The fixture points the global g_effectCalls at its own list
 * while a test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/GameObject.h"
#include "engine/UI/BaseMeshEffect.h"
#include "engine/UI/Color.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// ---------------------------------------------------------------- colours

struct ToBytesCase {
    const char* label;
    // Goes into all four channels at once, so the one expected byte has to appear in each of them.
    float value;
    std::uint8_t expected;
};

// A channel is clamped to 0..1, multiplied by 255 and rounded to the nearest byte, with ties going
// to the even one. Adding a half and cutting off would differ: 0.7f gives 178.5, which must become
// 178 and not 179.
TEST(ColorConversionTest, FloatToByteClampsScalesAndRoundsHalvesToEven) {
    // NaN compares false with both bounds, so a plain clamp lets it through, and converting it to
    // an integer is undefined. It needs a rule of its own, which is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const ToBytesCase cases[] = {
        {"zero", 0.0f, 0},
        {"one", 1.0f, 255},
        {"below range", -0.5f, 0},
        {"above range", 1.5f, 255},
        {"0.5/255 halves down to even 0", 0.5f / 255.0f, 0},
        {"1.5/255 halves up to even 2", 1.5f / 255.0f, 2},
        {"2.5/255 halves down to even 2", 2.5f / 255.0f, 2},
        {"0.5 is 127.5, up to even 128", 0.5f, 128},
        {"128.5/255 halves down to even 128", 128.5f / 255.0f, 128},
        {"254.5/255 halves down to even 254", 254.5f / 255.0f, 254},
        {"just above a half rounds up", std::nextafter(0.5f / 255.0f, 1.0f), 1},
        {"0.2 is 51", 0.2f, 51},
        // Decimal fractions that land on ties once in float: the rule decides.
        {"0.7f times 255 is 178.5: even 178", 0.7f, 178},
        {"0.3f times 255 is 76.5: even 76", 0.3f, 76},
        {"0.9f times 255 is 229.5: even 230", 0.9f, 230},
        {"infinity clamps", inf, 255},
        {"minus infinity clamps", -inf, 0},
        {"NaN has no byte", nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ToColor32(Color(c.value, c.value, c.value, c.value)),
                  Color32(c.expected, c.expected, c.expected, c.expected));
    }
    // The half cases above only test the tie rule if they really are ties in float.
    for (float k : {0.5f, 1.5f, 2.5f, 128.5f, 254.5f}) EXPECT_EQ(k / 255.0f * 255.0f, k);
}

TEST(ColorConversionTest, ChannelsConvertIndependently) {
    // Four different values catch swapped channels. Alpha follows the same rule as the colours:
    // 2/255 becomes 2, and 0.5 becomes 128.
    EXPECT_EQ(ToColor32(Color(1.0f, 0.0f, 0.5f, 2.0f / 255.0f)), Color32(255, 0, 128, 2));
    EXPECT_EQ(ToColor(Color32(255, 0, 51, 128)), Color(1.0f, 0.0f, 51.0f / 255.0f, 128.0f / 255.0f));
}

TEST(ColorConversionTest, AgreesWithNearbyIntAcrossTheRange) {
    // Eighths of a step hit ties, just-below and just-above values alike.
    for (int i = -16; i <= 255 * 8 + 16; ++i) {
        // i counts eighths of a byte step, from two steps below 0 to two above 255. For example i
        // = 4 is 0.5/255, a tie, and i = 5 lies just above it.
        const float v = static_cast<float>(i) / 8.0f / 255.0f;
        // nearbyint follows the current rounding mode, which by default sends ties to even, so it
        // serves as an independent reference.
        const float reference = std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        // ASSERT stops at the first mismatch; otherwise a wrong rule could print a failure for a
        // large part of the 2073 values.
        ASSERT_EQ(ChannelToByte(v), static_cast<std::uint8_t>(reference)) << "value " << v;
    }
}

TEST(ColorConversionTest, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b <= 255; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const Color c = ToColor(Color32(byte, byte, byte, byte));
        // Exact equality is meant: the conversion is a plain division by 255, with no gamma curve
        // in between.
        ASSERT_EQ(c.r, static_cast<float>(b) / 255.0f);
        ASSERT_EQ(ToColor32(c), Color32(byte, byte, byte, byte)) << b;
    }
}

TEST(ColorTest, LerpClampsAndLerpUnclampedExtrapolates) {
    const Color a(0.0f, 0.25f, 1.0f, 1.0f);
    const Color b(1.0f, 0.75f, 0.0f, 0.0f);
    EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
    // A factor of 2 is held at 1 and gives b itself, while the unclamped form below carries on
    // past it: green becomes 0.25 + 0.5 * 2 = 1.25.
    EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
    // These inputs are sums of powers of two, which floats hold exactly, so the results can be
    // compared without a tolerance.
    EXPECT_EQ(Color::Lerp(a, b, 0.25f), Color(0.25f, 0.375f, 0.75f, 0.75f));
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2.0f), Color(2.0f, 1.25f, -1.0f, -1.0f));
    EXPECT_EQ(Color::LerpUnclamped(a, b, -1.0f), Color(-1.0f, -0.25f, 2.0f, 2.0f));
}

TEST(ColorTest, ArithmeticIsPerChannel) {
    const Color a(0.5f, 0.25f, 1.0f, 0.5f);
    const Color b(0.5f, 0.5f, 0.25f, 1.0f);
    // Arithmetic does not clamp: sums may pass 1 and differences may fall below 0. Limiting
    // happens on conversion to bytes.
    EXPECT_EQ(a + b, Color(1.0f, 0.75f, 1.25f, 1.5f));
    EXPECT_EQ(a - b, Color(0.0f, -0.25f, 0.75f, -0.5f));
    EXPECT_EQ(a * b, Color(0.25f, 0.125f, 0.25f, 0.5f));
    EXPECT_EQ(a * 2.0f, Color(1.0f, 0.5f, 2.0f, 1.0f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(Color::white, Color(1, 1, 1, 1));
    EXPECT_EQ(Color::black, Color(0, 0, 0, 1));
    EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
}

// ---------------------------------------------------------------- helpers

std::vector<std::string>* g_effectCalls = nullptr;

// Records when it runs and stamps its mark into every vertex's uv1, so the
// order in which effects see the list is visible in the result.
struct StampEffect : BaseMeshEffect {
    explicit StampEffect(std::string tag, bool fail = false) : tag(std::move(tag)), fail(fail) {}
    // The call is recorded before the possible throw, so a failing effect still shows up in the
    // list. It throws before touching the vertices, so later effects get them unchanged.
    void ModifyMesh(std::vector<UIVertex>& vertices) override {
        if (g_effectCalls) g_effectCalls->push_back(tag);
        if (fail) throw std::runtime_error("effect " + tag + " broke");
        // Appends the tag's length as a decimal digit, so the digits read from left to right give
        // the order of the effects. This works for tags of one to nine characters.
        for (UIVertex& v : vertices) v.uv1.x = v.uv1.x * 10.0f + static_cast<float>(tag.size());
        seen = vertices.size();
    }
    std::string tag;
    bool fail;
    // Stays 0 until the effect has run to its end once.
    std::size_t seen = 0;
};

struct LateColourSetter : Behaviour {
    // Has to be set before the first LateUpdate, which uses it without a check.
    Graphic* target = nullptr;
    Color colour;
    void LateUpdate() override { target->SetColor(colour); }
};

class UiGraphicsTest : public ::testing::Test {
protected:
    // Effects live inside the engine and know nothing of the fixture, so they reach its list
    // through the global pointer.
    void SetUp() override { g_effectCalls = &calls; }
    // Cleared before the members are destroyed. The list is declared after the engine and goes
    // first, so the pointer must not be left aimed at it while the engine shuts down.
    void TearDown() override { g_effectCalls = nullptr; }

    // Puts each component on a new object of its own, so graphics made this way share no effects
    // and no active state.
    template <class T>
    T* Make(const char* name = "ui") {
        return GameObject::Create(name)->AddComponent<T>();
    }

    TestEngine test;
    std::vector<std::string> calls;
};

// ---------------------------------------------------------------- rectangle and quad

TEST_F(UiGraphicsTest, RectIsPlacedAroundThePivot) {
    struct Case {
        glm::vec2 size;
        glm::vec2 pivot;
        Rect expected;
    };
    // The pivot is the rectangle's origin, so its corner lies at minus pivot times size. For 80 by
    // 40 and a pivot of (0.25, 1) that is (-20, -40).
    const Case cases[] = {
        {{200, 50}, {0.5f, 0.5f}, {-100, -25, 200, 50}}, {{200, 50}, {0, 0}, {0, 0, 200, 50}},
        {{200, 50}, {1, 1}, {-200, -50, 200, 50}},       {{80, 40}, {0.25f, 1}, {-20, -40, 80, 40}},
        {{0, 40}, {0.5f, 0.5f}, {0, -20, 0, 40}},
    };
    Graphic* g = Make<Graphic>();
    EXPECT_EQ(g->pivot(), glm::vec2(0.5f, 0.5f));
    for (const auto& c : cases) {
        g->SetSize(c.size.x, c.size.y);
        g->SetPivot(c.pivot);
        EXPECT_EQ(g->rect(), c.expected) << "size " << c.size.x << "x" << c.size.y;
        EXPECT_EQ(g->GetPixelAdjustedRect(), c.expected);
    }
}

TEST_F(UiGraphicsTest, DefaultMeshIsOneQuadBottomLeftTopLeftTopRightBottomRight) {
    Graphic* g = Make<Graphic>();
    g->SetSize(200, 50);
    g->SetColor(Color(1.0f, 0.5f, 0.0f, 0.2f));
    // Setters leave the vertices as they are; the list is filled in this frame's UI stage.
    test.Step();

    const auto& v = g->vertices();
    ASSERT_EQ(v.size(), 4u);
    // The corners run clockwise from the bottom left, and the texture coordinates below follow the
    // same order.
    const glm::vec3 positions[4] = {{-100, -25, 0}, {-100, 25, 0}, {100, 25, 0}, {100, -25, 0}};
    const glm::vec4 uvs[4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].position, positions[i]) << i;
        EXPECT_EQ(v[i].uv0, uvs[i]) << i;
        EXPECT_EQ(v[i].color, Color32(255, 128, 0, 51)) << i;
    }
}

// ---------------------------------------------------------------- dirty and rebuild

TEST_F(UiGraphicsTest, RebuildsOncePerFrameOnlyWhenMarked) {
    Graphic* g = Make<Graphic>();
    // A new graphic starts marked but without vertices, so the first frame builds it with no
    // setter called.
    EXPECT_TRUE(g->IsDirty());
    EXPECT_EQ(g->rebuildCount(), 0);
    EXPECT_TRUE(g->vertices().empty());

    test.Step();
    EXPECT_EQ(g->rebuildCount(), 1);
    EXPECT_FALSE(g->IsDirty());
    test.RunFrames(3);
    EXPECT_EQ(g->rebuildCount(), 1);

    // Four marks within one frame lead to a single rebuild, so the count goes from 1 to 2 and not
    // to 5.
    g->SetColor(Color::red);
    g->SetVerticesDirty();
    g->SetSize(10, 10);
    g->SetAllDirty();
    EXPECT_TRUE(g->IsDirty());
    test.Step();
    EXPECT_EQ(g->rebuildCount(), 2);
    EXPECT_EQ(g->vertices()[0].color, Color32(255, 0, 0, 255));
}

TEST_F(UiGraphicsTest, EveryChangeThatAltersTheMeshMarksItAndRepeatingAValueDoesNot) {
    auto owner = GameObject::Create("all");
    Text* text = owner->AddComponent<Text>();
    Image* image = GameObject::Create("image")->AddComponent<Image>();
    RawImage* raw = GameObject::Create("raw")->AddComponent<RawImage>();
    // Sits on the text's object, so switching it has to mark the text even though no value of the
    // text itself changes.
    StampEffect* effect = owner->AddComponent<StampEffect>("fx");
    // Kept outside the table so that both calls pass the same pointer; a new sprite each time
    // would count as a change.
    auto sprite = std::make_shared<const Sprite>("star", 32.0f, 32.0f);
    struct Change {
        const char* label;
        Graphic* graphic;
        std::function<void()> apply;
    };
    // The rows run in order on the same objects, and each must differ from what the earlier ones
    // left behind: enabling the effect needs the row that disabled it, and removing the sprite
    // needs the one that set it.
    const Change changes[] = {
        {"colour", text, [&] { text->SetColor(Color::blue); }},
        {"size", text, [&] { text->SetSize(300, 20); }},
        {"pivot", text,
         [&] {
             text->SetPivot({0, 1});
         }},
        {"text", text, [&] { text->SetText("hello"); }},
        {"rich text flag", text, [&] { text->SetSupportRichText(false); }},
        {"font size", text, [&] { text->SetFontSize(30); }},
        {"effect disabled", text, [&] { effect->SetEnabled(false); }},
        {"effect enabled", text, [&] { effect->SetEnabled(true); }},
        {"sprite", image, [&] { image->SetSprite(sprite); }},
        {"sprite removed", image, [&] { image->SetSprite(nullptr); }},
        {"fill amount", image, [&] { image->SetFillAmount(0.5f); }},
        {"image type", image, [&] { image->SetType(Image::Type::Filled); }},
        {"pixels per unit", image, [&] { image->SetPixelsPerUnitMultiplier(2.0f); }},
        {"texture", raw, [&] { raw->SetTexture("Intro"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.label);
        // Uses up the mark from creation or an earlier row, so that the count read next is a
        // settled starting point.
        test.Step();
        const int before = c.graphic->rebuildCount();
        c.apply();
        EXPECT_TRUE(c.graphic->IsDirty());
        test.Step();
        EXPECT_EQ(c.graphic->rebuildCount(), before + 1);
        // The same value again changes nothing, so there is nothing to rebuild.
        c.apply();
        EXPECT_FALSE(c.graphic->IsDirty());
        test.Step();
        EXPECT_EQ(c.graphic->rebuildCount(), before + 1);
    }
}

TEST_F(UiGraphicsTest, DisabledOrInactiveGraphicsWaitAndRebuildWhenShownAgain) {
    Graphic* byComponent = Make<Graphic>("component");
    GameObject* parent = GameObject::Create("parent");
    Graphic* byParent = GameObject::Create("child", parent)->AddComponent<Graphic>();
    test.Step();
    ASSERT_EQ(byComponent->rebuildCount(), 1);
    ASSERT_EQ(byParent->rebuildCount(), 1);

    // Two ways of hiding: one graphic through its own component, the other through an inactive
    // parent.
    byComponent->SetEnabled(false);
    parent->SetActive(false);
    byComponent->SetColor(Color::red);
    byParent->SetColor(Color::red);
    test.RunFrames(3);
    EXPECT_EQ(byComponent->rebuildCount(), 1);
    EXPECT_EQ(byParent->rebuildCount(), 1);
    // The mark must survive the hidden frames. If it were dropped, the red set above would not
    // appear when the graphic is shown again.
    EXPECT_TRUE(byComponent->IsDirty());
    EXPECT_TRUE(byParent->IsDirty());

    byComponent->SetEnabled(true);
    parent->SetActive(true);
    test.Step();
    // The change made while hidden costs one rebuild, however many frames went by in between.
    EXPECT_EQ(byComponent->rebuildCount(), 2);
    EXPECT_EQ(byParent->rebuildCount(), 2);
    EXPECT_EQ(byParent->vertices()[0].color, Color32(255, 0, 0, 255));
}

TEST_F(UiGraphicsTest, GraphicCreatedInactiveBuildsOnlyOnceActivated) {
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    Graphic* g = go->AddComponent<Graphic>();
    test.RunFrames(2);
    // Being marked from the start is not enough; a graphic that has not been shown yet builds
    // nothing.
    EXPECT_EQ(g->rebuildCount(), 0);
    go->SetActive(true);
    test.Step();
    EXPECT_EQ(g->rebuildCount(), 1);
    EXPECT_EQ(g->vertices().size(), 4u);
}

TEST_F(UiGraphicsTest, ChangesMadeInLateUpdateShowTheSameFrame) {
    Graphic* g = Make<Graphic>();
    // Builds the graphic once beforehand, so the green seen below must come from the mark set in
    // LateUpdate. With the UI stage before LateUpdate, the old colour would still be there.
    test.Step();
    auto* setter = GameObject::Create("setter")->AddComponent<LateColourSetter>();
    setter->target = g;
    setter->colour = Color::green;
    test.Step();  // Start runs this frame, LateUpdate follows, then the UI stage
    EXPECT_EQ(g->vertices()[0].color, Color32(0, 255, 0, 255));
}

TEST_F(UiGraphicsTest, DestroyedGraphicsAreSkipped) {
    Graphic* doomed = Make<Graphic>("doomed");
    Graphic* kept = Make<Graphic>("kept");
    doomed->SetColor(Color::red);
    // The doomed graphic is marked when it is destroyed, so the next rebuild meets it in the
    // middle of its removal. The kept graphic must still get its turn.
    Object::Destroy(doomed->gameObject());
    test.RunFrames(2);
    EXPECT_EQ(kept->rebuildCount(), 1);
    kept->SetColor(Color::red);
    test.Step();
    EXPECT_EQ(kept->rebuildCount(), 2);
}

// Uses no fixture because it needs two engines one after the other, the first one fully gone
// before the second starts.
TEST(UiGraphicsLifetimeTest, GraphicsFreedWhileMarkedDoNotOutliveTheirEngine) {
    {
        TestEngine first;
        Graphic* g = GameObject::Create("ui")->AddComponent<Graphic>();
        g->SetColor(Color::red);  // still waiting for a rebuild when the engine goes
    }
    // A stale queue entry would be rebuilt here, after its memory was freed.
    TestEngine second;
    Graphic* g = GameObject::Create("ui")->AddComponent<Graphic>();
    second.Step();
    EXPECT_EQ(g->rebuildCount(), 1);
}

// ---------------------------------------------------------------- mesh effects

TEST_F(UiGraphicsTest, EnabledEffectsRunInComponentOrderOnTheGraphicsOwnList) {
    GameObject* go = GameObject::Create("fx");
    auto* first = go->AddComponent<StampEffect>("a");
    Graphic* g = go->AddComponent<Graphic>();  // effects before the graphic still apply
    auto* skipped = go->AddComponent<StampEffect>("skipped");
    auto* last = go->AddComponent<StampEffect>("ccc");
    skipped->SetEnabled(false);
    // Has no graphic beside it and must not be called for another object's graphic.
    GameObject::Create("elsewhere")->AddComponent<StampEffect>("other");
    test.Step();

    // Order follows when the components were added, and the disabled one leaves no trace in the
    // list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "ccc"}));
    EXPECT_EQ(first->seen, 4u);
    EXPECT_EQ(last->seen, 4u);
    // "a" (1) first, then "ccc" (3): (0 * 10 + 1) * 10 + 3.
    for (const UIVertex& v : g->vertices()) EXPECT_EQ(v.uv1.x, 13.0f);
}

TEST_F(UiGraphicsTest, SwitchingAnEffectRebuildsWithOrWithoutIt) {
    GameObject* go = GameObject::Create("fx");
    Graphic* g = go->AddComponent<Graphic>();
    auto* fx = go->AddComponent<StampEffect>("a");
    test.Step();
    ASSERT_EQ(g->vertices()[0].uv1.x, 1.0f);

    fx->SetEnabled(false);
    test.Step();
    EXPECT_EQ(g->rebuildCount(), 2);
    // Back to 0 because a rebuild starts from new vertices, not from the list the effect had
    // already stamped.
    EXPECT_EQ(g->vertices()[0].uv1.x, 0.0f);

    fx->SetEnabled(true);
    test.Step();
    // Stamping over the old list would give 1 * 10 + 1 = 11 here.
    EXPECT_EQ(g->vertices()[0].uv1.x, 1.0f);

    // Removing an effect marks the graphic just as disabling it does. The rebuilds so far are
    // creation, off, on and this one, which makes 4.
    Object::Destroy(fx);
    test.Step();
    EXPECT_EQ(g->rebuildCount(), 4);
    EXPECT_EQ(g->vertices()[0].uv1.x, 0.0f);
}

TEST_F(UiGraphicsTest, AFailingEffectIsLoggedAndTheOthersStillApply) {
    GameObject* go = GameObject::Create("fx");
    Graphic* g = go->AddComponent<Graphic>();
    // Added first on purpose, so that its exception comes before the effect that has to survive
    // it.
    go->AddComponent<StampEffect>("bad", /*fail=*/true);
    go->AddComponent<StampEffect>("a");
    test.Step();

    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "a"}));
    const auto* line = test.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->message.find("effect bad broke"), std::string::npos);
    // The log entry names the component and the method, which tells a reader which effect threw.
    EXPECT_NE(line->stack.find("StampEffect.ModifyMesh"), std::string::npos) << line->stack;
    EXPECT_EQ(g->vertices()[0].uv1.x, 1.0f);
    // A failed effect does not leave the graphic marked; otherwise it would be rebuilt, and the
    // same exception logged, in every frame.
    EXPECT_FALSE(g->IsDirty());
}

// ---------------------------------------------------------------- text

TEST_F(UiGraphicsTest, TextHasFourVerticesPerCharacterTopLeftTopRightBottomRightBottomLeft) {
    Text* t = Make<Text>();
    t->SetSize(200, 100);
    t->SetPivot({0, 0});
    t->SetFontSize(20);  // cells 10 wide, 20 tall, from the top-left corner (0, 100)
    t->SetColor(Color(0.0f, 0.5f, 1.0f, 1.0f));
    t->SetText("ab c\nd");
    test.Step();

    const auto& v = t->vertices();
    // Spaces and line breaks produce no vertices: a, b, c and d at four each make 16.
    ASSERT_EQ(v.size(), 16u);
    struct Cell {
        float left, top;
    };
    // With cells 10 wide, c stands in the fourth column at x = 30, and the line break puts d one
    // line height of 20 lower, at 80.
    const Cell cells[4] = {{0, 100}, {10, 100}, {30, 100}, {0, 80}};  // the space keeps its column
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const float l = cells[c].left, top = cells[c].top;
        // Text quads start at the top left, unlike the plain graphic's quad, which starts at the
        // bottom left. Code that indexes vertices has to know which of the two it is given.
        EXPECT_EQ(v[4 * c + 0].position, glm::vec3(l, top, 0));
        EXPECT_EQ(v[4 * c + 1].position, glm::vec3(l + 10, top, 0));
        EXPECT_EQ(v[4 * c + 2].position, glm::vec3(l + 10, top - 20, 0));
        EXPECT_EQ(v[4 * c + 3].position, glm::vec3(l, top - 20, 0));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(v[4 * c + k].color, Color32(0, 128, 255, 255));
    }
    EXPECT_EQ(t->VisibleCharacterCount(), 4);
}

TEST_F(UiGraphicsTest, VisibleCharactersCountCodePointsAndSkipMarkup) {
    struct Case {
        const char* text;
        bool richText;
        int expected;
    };
    // With markup off, each character of the tags counts: 9 + 3 + 7 = 19 for the size example. An
    // unknown colour shows its 12-character opening tag plus the x, so 13, while the closing tag
    // stays hidden. The split literal keeps the a from being read as part of the hex escape.
    const Case cases[] = {
        {"", true, 0},
        {"Hello", true, 5},
        {"two words", true, 8},
        {"tab\tand\r\nlines\n", true, 11},
        {"h\xC3\xA9llo", true, 5},              // é is two bytes, one character
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, 2},  // two three-byte characters
        {"\xF0\x9F\x8E\x82!", true, 2},         // a four-byte character
        {"\xFF"
         "a\xC3",
         true, 3},  // broken bytes still show as something
        {"<size=12>big</size>", true, 3},
        {"<b>bold</b> <i>it</i>", true, 6},
        {"<color=#ff0000>red</color>", true, 3},
        {"<color=#FF000080>red</color>", true, 3},
        {"<color=yellow>y</color>", true, 1},
        {"<size=12>big</size>", false, 19},
        {"<b>b</b>", false, 8},
        {"<foo>", true, 5},                   // not markup: shown as it is
        {"<color=nope>x</color>", true, 13},  // an unknown colour is not a tag
        {"a < b", true, 3},
        {"<size=>x", true, 8},
    };
    Text* t = Make<Text>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t->SetSupportRichText(c.richText);
        t->SetText(c.text);
        // The count is right straight after the setters; the frame below then has to produce four
        // vertices for each counted character.
        EXPECT_EQ(t->VisibleCharacterCount(), c.expected);
        test.Step();
        EXPECT_EQ(t->vertices().size(), static_cast<std::size_t>(4 * c.expected));
    }
}

TEST_F(UiGraphicsTest, ColourTagsColourTheirCharactersOnly) {
    Text* t = Make<Text>();
    t->SetColor(Color::white);
    t->SetText("a<color=#ff000080>b<color=blue>c</color>d</color>e");
    test.Step();
    const auto& v = t->vertices();
    ASSERT_EQ(v.size(), 20u);
    // Tags nest: closing the blue one returns d to the outer red with its alpha of hex 80, which
    // is 128, and e gets the text's own white back.
    const Color32 expected[5] = {
        {255, 255, 255, 255}, {255, 0, 0, 128}, {0, 0, 255, 255}, {255, 0, 0, 128}, {255, 255, 255, 255}};
    // Reads the first vertex of each character, as every quad takes up four entries.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(v[4 * c].color, expected[c]) << c;
}

// ---------------------------------------------------------------- images and sprites

TEST_F(UiGraphicsTest, FillAmountIsClampedAndAFilledImageGrowsFromTheLeft) {
    Image* image = Make<Image>();
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->pixelsPerUnitMultiplier(), 1.0f);
    // NaN must end up as 0, since it would otherwise spread into the vertex positions.
    const std::pair<float, float> clamps[] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [in, out] : clamps) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << in;
    }

    image->SetSize(200, 50);
    image->SetType(Image::Type::Filled);
    // A quarter of 200 is 50, so the right edge moves to -100 + 50 = -50. The texture is cut at
    // 0.25 as well, which crops the picture instead of squeezing it.
    image->SetFillAmount(0.25f);
    test.Step();
    const auto& v = image->vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, glm::vec3(-100, -25, 0));
    EXPECT_EQ(v[2].position, glm::vec3(-50, 25, 0));
    EXPECT_EQ(v[2].uv0, glm::vec4(0.25f, 1, 0, 0));

    image->SetFillAmount(0.0f);
    test.Step();
    // An empty fill gives no vertices at all, not a quad of zero width, so readers must not assume
    // that index 0 exists.
    EXPECT_TRUE(image->vertices().empty());
}

TEST(SpriteTest, LoadsDescriptorsAndReportsMissingOrBrokenOnes) {
    service_test::TempAssets assets;
    service_test::LogCapture log;
    // Load takes the path without the Resources folder in front and without the .sprite.json
    // ending.
    assets.Write("Resources/UI/Icons/star.sprite.json", R"({"width": 64, "height": 32})");
    assets.Write("Resources/UI/wide.sprite.json", R"({"width": 512, "height": 8, "pixelsPerUnit": 50})");
    // The border may reach half of the shorter side: with a height of 24 that is 12, which loads,
    // while the 13 in the next file is refused.
    assets.Write("Resources/UI/plate.sprite.json", R"({"width": 32, "height": 24, "border": 12})");
    assets.Write("Resources/UI/thickborder.sprite.json", R"({"width": 32, "height": 24, "border": 13})");
    assets.Write("Resources/UI/badborder.sprite.json", R"({"width": 32, "height": 24, "border": -2})");
    assets.Write("Resources/UI/noheight.sprite.json", R"({"width": 64})");
    assets.Write("Resources/UI/negative.sprite.json", R"({"width": -1, "height": 4})");
    // A number written as a string counts as broken and is not converted.
    assets.Write("Resources/UI/text.sprite.json", R"({"width": "64", "height": 4})");
    assets.Write("Resources/UI/badppu.sprite.json", R"({"width": 1, "height": 4, "pixelsPerUnit": 0})");
    assets.Write("Resources/UI/list.sprite.json", R"([64, 32])");
    assets.Write("Resources/UI/broken.sprite.json", R"({"width": )");

    auto star = Sprite::Load("UI/Icons/star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->name(), "star");
    EXPECT_EQ(star->width(), 64.0f);
    EXPECT_EQ(star->height(), 32.0f);
    // The descriptor leaves this out, so the default of 100 applies; a missing border likewise
    // reads as 0.
    EXPECT_EQ(star->pixelsPerUnit(), 100.0f);
    auto wide = Sprite::Load("UI/wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(wide->border(), 0.0f);
    auto plate = Sprite::Load("UI/plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->border(), 12.0f);
    EXPECT_EQ(log.Total(), 0);

    EXPECT_EQ(Sprite::Load("UI/missing"), nullptr);
    // A file that is not there is a warning, while one that exists but cannot be used is an error.
    // Both return null.
    EXPECT_EQ(log.Count(LogType::Warning, "UI/missing"), 1);
    for (const char* bad : {"UI/noheight", "UI/negative", "UI/text", "UI/badppu", "UI/list", "UI/broken",
                            "UI/thickborder", "UI/badborder"}) {
        // Emptied for each file, so the count of one shows that every bad descriptor is reported
        // once by itself.
        log.Clear();
        EXPECT_EQ(Sprite::Load(bad), nullptr) << bad;
        EXPECT_EQ(log.Count(LogType::Error), 1) << bad;
    }
    log.Clear();
    // A path that climbs out of the resource folder is refused with an error, not treated as a
    // missing file.
    EXPECT_EQ(Sprite::Load("../outside"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
