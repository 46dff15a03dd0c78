// The window's painter over the UI: pictures found by name, the neutral plate
// where a picture is missing, plates whose outline keeps its width, and the
// button states the pointer brings about, read back from the drawn pixels.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Scenes/SceneControls.h"
#include "Scenes/ScenePictures.h"
#include "Scenes/SceneWidgets.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Sprite.h"
#include "frontend/Frontend.h"
#include "frontend/OffscreenShot.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace {

using engine::Color32;
namespace pointer = engine::testing;
namespace Style = Gloamwick::Scenes::Style;

// docs/style.md's colours as the pictures hold them.
constexpr Color32 kNeutral{0x2A, 0x2D, 0x34, 255};
constexpr Color32 kBorder{0x3B, 0x3F, 0x49, 255};
constexpr Color32 kPlate{0x23, 0x26, 0x2D, 255};
constexpr Color32 kPlateHover{0x2F, 0x33, 0x3C, 255};
constexpr Color32 kPlatePressed{0x1A, 0x1C, 0x21, 255};
constexpr Color32 kAccent{0xD9, 0xA4, 0x41, 255};

// The canvas drawn at its own size, so one picture pixel is one canvas pixel.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 600 by 200 rectangle in the middle of the canvas: x 660 to 1259, rows
// 440 to 639 from the top.
constexpr int kLeft = 660;
constexpr int kRight = 1259;
constexpr int kTop = 440;
constexpr int kMiddleRow = 540;

class PainterTest : public ::testing::Test {
protected:
    frontend::Picture Draw() {
        return frontendtest::OffscreenShot(t.dataDir() / ("shot" + std::to_string(++shots) + ".png"), kWidth, kHeight);
    }
    engine::Image* MiddleImage(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        Gloamwick::Scenes::Place(object, {960.0f, 540.0f}, {600.0f, 200.0f});
        return object->AddComponent<engine::Image>();
    }

    engine::testing::TestEngine t;
    int shots = 0;
};

TEST_F(PainterTest, AnImageShowsItsPictureTheNeutralPlateWhenThePictureIsMissingAndItsColourWithoutASprite) {
    struct Case {
        const char* label;
        std::shared_ptr<const engine::Sprite> sprite;
        engine::Color colour;
        Color32 edge;    // the outermost column
        Color32 inside;  // three columns in
        Color32 centre;
    };
    const Case cases[] = {
        {"a sprite with no picture anywhere", std::make_shared<const engine::Sprite>("no such picture", 64.0f, 64.0f),
         engine::Color::white, kBorder, kNeutral, kNeutral},
        {"a plate, stretched far past its 32 pixels", Style::Plate("ui_button"), engine::Color::white, kBorder, kPlate,
         kPlate},
        {"a plate tinted by its image's colour", Style::Plate("ui_neutral"), engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
         kBorder, kNeutral, kNeutral},
        {"no sprite: a rectangle of its colour", nullptr, engine::Color{0.5f, 0.25f, 0.0f, 1.0f},
         Color32{128, 64, 0, 255}, Color32{128, 64, 0, 255}, Color32{128, 64, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Image* image = MiddleImage("Picture");
        image->SetSprite(c.sprite);
        image->SetColor(c.colour);
        t.Step();
        const frontend::Picture p = Draw();
        ASSERT_EQ(p.width, kWidth);
        EXPECT_EQ(p.At(kLeft, kMiddleRow), c.edge);
        EXPECT_EQ(p.At(kRight, kMiddleRow), c.edge);
        EXPECT_EQ(p.At(960, kTop), c.edge);
        EXPECT_EQ(p.At(kLeft + 3, kMiddleRow), c.inside) << "an outline of 2 pixels, not stretched with the plate";
        EXPECT_EQ(p.At(kRight - 3, kMiddleRow), c.inside);
        EXPECT_EQ(p.At(960, kMiddleRow), c.centre);
        EXPECT_NE(p.At(960, kMiddleRow), (Color32{255, 255, 255, 255}));
        engine::Object::Destroy(image->gameObject());
        t.Step();
    }
}

// The shared button under the pointer, held, and switched off: its plate and
// outline from docs/style.md's table, its caption in the state's colour.
TEST_F(PainterTest, AButtonIsDrawnInTheStateThePointerPutsItIn) {
    Gloamwick::Scenes::BuildEventSystem();
    auto* root = engine::GameObject::Create("Canvas");
    engine::Button* button = Gloamwick::Scenes::MakeButton(root, "Play", {960.0f, 540.0f}, "PLAY", {600.0f, 200.0f});
    t.Step();
    // The caption's brightest pixel: its colour without the shadow or the edges.
    const auto caption = [](const frontend::Picture& p) {
        Color32 best{};
        for (int y = 480; y < 600; ++y)
            for (int x = 760; x < 1160; ++x)
                if (const Color32 c = p.At(x, y); c.r + c.g + c.b > best.r + best.g + best.b) best = c;
        return best;
    };
    struct Step {
        const char* label;
        std::function<void()> act;
        Color32 plate;
        Color32 outline;
        bool warmCaption;
    };
    const Step steps[] = {
        {"normal", [] {}, kPlate, kBorder, false},
        {"the pointer over it",
         [&] {
             pointer::MoveTo(t, {960.0f, 540.0f});
         },
         kPlateHover, kAccent, false},
        {"held down",
         [&] {
             pointer::PressAt(t, {960.0f, 540.0f});
         },
         kPlatePressed, kAccent, true},
        {"released, the pointer still over it",
         [&] {
             pointer::ReleaseAt(t, {960.0f, 540.0f});
         },
         kPlateHover, kAccent, false},
        {"the pointer gone",
         [&] {
             pointer::MoveTo(t, {100.0f, 100.0f});
         },
         kPlate, kBorder, false},
        {"disabled",
         [&] {
             button->interactable = false;
             t.Step();
         },
         kPlatePressed, kBorder, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.act();
        const frontend::Picture p = Draw();
        EXPECT_EQ(p.At(kLeft + 1, kMiddleRow), s.outline);
        EXPECT_EQ(p.At(kLeft + 4, kMiddleRow), s.plate);
        const Color32 c = caption(p);
        if (s.warmCaption) {
            EXPECT_GT(c.r - c.b, 100) << "the accent: warm";
        } else {
            EXPECT_LT(c.r - c.b, 40) << "the text colours: near grey";
        }
    }
    (void)root;
}

}  // namespace
