// The layout check on small screens built for it: each fault is found and
// named by its object's path, and a screen without faults passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"
#include "support/layout/LayoutCheck.h"

namespace {

using Kind = frontend::LayoutFault::Kind;

// Every object on the test screen except the event system is made here or by Plate and Label,
// which build on it. The position is relative to the parent, so a child at {0, 0} sits on its
// parent's own point. The name matters as much as the geometry: names from the canvas down, joined
// by slashes, form the path a case expects, as in "Canvas/Window/Back".
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* g = engine::GameObject::Create(name, parent);
    auto* rt = engine::RectTransform::Of(g);
    rt->SetAnchoredPosition(at);
    rt->SetSize(size);
    return g;
}

// No sprite is set, so the result is a flat rectangle of the given colour; a case that wants a
// picture adds the sprite afterwards.
engine::Image* Plate(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                     engine::Color color) {
    auto* image = Box(name, parent, at, size)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// The text takes no position and always sits at {0, 0} in its parent. To place it elsewhere, give
// it a parent that is placed, which is why most labels here have a box of their own and one more
// step in their path.
engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 size, const std::string& words,
                    int fontSize, engine::Color color) {
    auto* text = Box(name, parent, {0.0f, 0.0f}, size)->AddComponent<engine::Text>();
    text->SetText(words);
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// The first three go from darkest to lightest in the order they are stacked: backdrop, window,
// button face. kText is the light colour that has to stand out on the last two. Changing any of
// them shifts the contrast in every case, including those that expect no fault.
const engine::Color kInk{0.043f, 0.047f, 0.059f, 1.0f};
const engine::Color kPanel{0.086f, 0.094f, 0.114f, 1.0f};
const engine::Color kPlate{0.137f, 0.149f, 0.176f, 1.0f};
const engine::Color kText{0.902f, 0.882f, 0.839f, 1.0f};

// A window on the canvas's backdrop, as the style sheet lays one out.
engine::GameObject* Screen() {
    engine::GameObject::Create("Event System")->AddComponent<engine::EventSystem>();
    auto* canvas = Box("Canvas", nullptr, {960.0f, 540.0f}, {1920.0f, 1080.0f});
    Plate("Backdrop", canvas, {0.0f, 0.0f}, {1920.0f, 1080.0f}, kInk);
    // The window spans -500 to 500 across and -300 to 300 up, measured from its centre. Whatever a
    // case adds inside must keep clear of the title at 180 to 260 and the buttons at -270 to -170,
    // or it may raise faults the case doesn't list.
    auto* window = Plate("Window", canvas, {0.0f, 0.0f}, {1000.0f, 600.0f}, kPanel)->gameObject();
    Label("Title", Box("Title Box", window, {0.0f, 220.0f}, {900.0f, 80.0f}), {900.0f, 80.0f}, "A quiet night", 56,
          kText);
    // With a width of 360 about -220, this button runs from -400 to -40, and its neighbour from 40
    // to 400. The 80 units between them are what the overlap case takes away.
    auto* ok = Box("Ok", window, {-220.0f, -220.0f}, {360.0f, 100.0f});
    ok->AddComponent<engine::Image>()->SetColor(kPlate);
    ok->AddComponent<engine::Button>();
    Label("Ok Label", ok, {360.0f, 100.0f}, "Got it", 40, kText);
    auto* back = Box("Back", window, {220.0f, -220.0f}, {360.0f, 100.0f});
    back->AddComponent<engine::Image>()->SetColor(kPlate);
    back->AddComponent<engine::Button>();
    Label("Back Label", back, {360.0f, 100.0f}, "Back", 40, kText);
    return canvas;
}

// A picture laid over the whole canvas in `tint`, not taking the pointer.
void Picture(engine::GameObject* canvas, std::shared_ptr<const engine::Sprite> sprite, engine::Color tint) {
    // A fatal assertion leaves only this helper, not the test that called it. With a null sprite
    // the failure is recorded, no "Picture" object is made, and the check still runs on the plain
    // screen.
    ASSERT_TRUE(sprite);
    auto* image = Plate("Picture", canvas, {0.0f, 0.0f}, {1920.0f, 1080.0f}, tint);
    image->SetSprite(std::move(sprite));
    image->raycastTarget = false;
}

std::shared_ptr<const engine::Sprite> LoadingPicture() {
    return engine::Sprite::Load("Sprites/LoadingScreens/loading_1");
}

// A fault is matched on these two values alone; its detail text is only required not to be empty.
struct Expected {
    Kind kind;
    std::string path;
};

struct Case {
    const char* name;
    // Runs inside the test body, after Screen() has built the objects. The cases themselves are
    // created before any test runs, when there is no engine yet, so creating objects, finding them
    // by name and loading sprites must all wait for this call.
    std::function<void(engine::GameObject* canvas)> spoil;
    // The complete list, in any order. An empty list means the screen must pass.
    std::vector<Expected> faults;
};

class LayoutCheckTest : public ::testing::TestWithParam<Case> {};

// Each case gets a fresh engine and a fresh good screen, spoils it in one go, and compares what
// the check reports with the case's list. The engine is declared first so that it outlives
// everything built in it.
TEST_P(LayoutCheckTest, FindsEachFaultAndNamesItsObject) {
    engine::testing::TestEngine t;
    std::string error;
    auto check = frontend::LayoutCheck::Open(error);
    ASSERT_TRUE(check) << error;
    auto* canvas = Screen();
    GetParam().spoil(canvas);
    // One frame passes between the spoiling and the check, so the check sees the screen as it
    // stands after an engine update rather than halfway through being built.
    t.Step();
    const auto faults = check->Run();
    const std::string told = frontend::Describe("Fixture", GetParam().name, faults);
    for (const Expected& e : GetParam().faults)
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const frontend::LayoutFault& f) { return f.kind == e.kind && f.path == e.path; }))
            << frontend::KindName(e.kind) << " at " << e.path << " not found in:\n"
            << told;
    // The loop above proves only that the expected faults are present; the equal count rules out
    // extra ones. For the clean case the loop does nothing, and this line is the whole test.
    EXPECT_EQ(faults.size(), GetParam().faults.size()) << told;
    for (const frontend::LayoutFault& f : faults) EXPECT_FALSE(f.detail.empty()) << told;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutCheckTest,
    ::testing::Values(
        Case{"clean", [](engine::GameObject*) {}, {}},
        Case{"three faults",
             [](engine::GameObject* canvas) {
                 auto* window = engine::GameObject::Find("Window");
                 // The sentence is set at size 40 in a box of 300 by 50, so it can't fit. Its
                 // colour is the normal one, which leaves overflow as its only fault.
                 Label("Long", Box("Long Box", window, {0.0f, 80.0f}, {300.0f, 50.0f}), {300.0f, 50.0f},
                       "A sentence far too long for the little box it was given", 40, kText);
                 // Here the box is roomy and the size normal; only the dark grey letters on the
                 // dark panel are at fault.
                 Label("Faint", Box("Faint Box", window, {0.0f, -40.0f}, {700.0f, 60.0f}), {700.0f, 60.0f},
                       "Barely there", 40, {0.25f, 0.26f, 0.3f, 1.0f});
                 // Sized as the canvas, but placed about the canvas's own
                 // pivot: only its lower-left quarter is on the screen.
                 auto* fade = Plate("Fade", canvas, {-960.0f, -540.0f}, {1920.0f, 1080.0f}, {0, 0, 0, 0.0f});
                 fade->raycastTarget = false;
             },
             {{Kind::Overflow, "Canvas/Window/Long Box/Long"},
              {Kind::LowContrast, "Canvas/Window/Faint Box/Faint"},
              {Kind::OverlayShort, "Canvas/Fade"}}},
        Case{"small text",
             [](engine::GameObject*) {
                 Label("Note", Box("Note Box", engine::GameObject::Find("Window"), {0.0f, 80.0f}, {800.0f, 40.0f}),
                       {800.0f, 40.0f}, "This is a test build", 14, kText);
             },
             {{Kind::TooSmall, "Canvas/Window/Note Box/Note"}}},
        Case{"overlapping buttons",
             [](engine::GameObject*) {
                 // Back now spans -300 to 60 across and -250 to -150 up, while Ok spans -400 to
                 // -40 and -270 to -170. They share an area of 260 by 80. One fault is expected
                 // for the pair, under Back, the later of the two.
                 engine::RectTransform::Of(engine::GameObject::Find("Back"))->SetAnchoredPosition({-120.0f, -200.0f});
             },
             {{Kind::Overlap, "Canvas/Window/Back"}}},
        Case{"a button under a veil does not count",
             [](engine::GameObject* canvas) {
                 // The veil is created after the window and before the notice, so it lies between
                 // the old buttons and the new one.
                 Plate("Veil", canvas, {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0, 0, 0, 0.7f});
                 auto* notice = Plate("Notice", canvas, {0.0f, -220.0f}, {500.0f, 200.0f}, kPanel)->gameObject();
                 // This button spans -180 to 180, at the same height as Ok and Back, and covers
                 // 140 units of each. Without the veil between them that would be an overlap.
                 auto* gotIt = Box("Got It", notice, {0.0f, 0.0f}, {360.0f, 100.0f});
                 gotIt->AddComponent<engine::Image>()->SetColor(kPlate);
                 gotIt->AddComponent<engine::Button>();
                 Label("Got It Label", gotIt, {360.0f, 100.0f}, "Got it", 40, kText);
             },
             {}},
        Case{"white image without a picture",
             [](engine::GameObject*) {
                 Plate("Thumbnail", engine::GameObject::Find("Window"), {0.0f, 60.0f}, {400.0f, 200.0f},
                       engine::Color::white);
             },
             {{Kind::WhiteImage, "Canvas/Window/Thumbnail"}}},
        Case{"a transparent text over another's letters is not read",
             [](engine::GameObject*) {
                 // A hint that shows only while a control is held, laid over
                 // the title: the title's letters are not the hint's.
                 Label("Hint", Box("Hint Box", engine::GameObject::Find("Window"), {0.0f, 220.0f}, {900.0f, 80.0f}),
                       {900.0f, 80.0f}, "Hold to leave the night", 28, {kText.r, kText.g, kText.b, 0.0f});
             },
             {}},
        // Measured while the screen is built, as a list's entry is: the
        // wrap is the window font's, so the box holds every line.
        Case{"a text as tall as its wrapped lines fits",
             [](engine::GameObject*) {
                 // The label starts only 40 high, too low for the wrapped words, and is resized
                 // below.
                 auto* entry = Label(
                     "Entry", Box("Entry Box", engine::GameObject::Find("Window"), {0.0f, 40.0f}, {600.0f, 40.0f}),
                     {600.0f, 40.0f},
                     "WWWW MMMM WWWW MMMM WWWW MMMM WWWW MMMM WWWW MMMM WWWW MMMM WWWW MMMM WWWW "
                     "MMMM WWWW MMMM WWWW MMMM WWWW MMMM",
                     28, kText);
                 entry->SetAlignment(engine::TextAnchor::UpperLeft);
                 // The height is measured at the width of 600 the label already has, and that
                 // width is passed back unchanged. A different width would wrap the words
                 // differently and make the measured height wrong.
                 entry->SetSize(600.0f, entry->preferredHeight());
             },
             {}},
        // A loading screen's picture tinted with the backdrop's ink reads
        // as a black screen; in its own colours, or a plate tinted dark as a
        // screen's ground, it passes.
        Case{"a full-screen picture tinted nearly black",
             [](engine::GameObject* canvas) { Picture(canvas, LoadingPicture(), kInk); },
             {{Kind::DimPicture, "Canvas/Picture"}}},
        Case{"a full-screen picture at a third of its brightness",
             [](engine::GameObject* canvas) {
                 Picture(canvas, LoadingPicture(), {0.3f, 0.3f, 0.3f, 1.0f});
             },
             {{Kind::DimPicture, "Canvas/Picture"}}},
        Case{"a full-screen picture in its own colours",
             [](engine::GameObject* canvas) { Picture(canvas, LoadingPicture(), engine::Color::white); },
             {}},
        // A locked tile's padlock tinted with the tile's own grey vanished
        // into it: a picture of any size counts, not only a screen's.
        Case{"a small picture tinted to a fifth of its brightness",
             [](engine::GameObject*) {
                 // Built by hand because Picture() always covers the canvas. The tint is 50 / 255,
                 // about 0.196 in each channel, and the object hangs under the window, as the
                 // expected path shows.
                 auto* padlock = Plate("Padlock", engine::GameObject::Find("Window"), {-300.0f, 60.0f},
                                       {160.0f, 160.0f}, {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1.0f});
                 padlock->SetSprite(std::make_shared<const engine::Sprite>("LockedAchievement", 110.0f, 110.0f));
                 padlock->raycastTarget = false;
             },
             {{Kind::DimPicture, "Canvas/Window/Padlock"}}},
        Case{"a full-screen plate tinted black",
             [](engine::GameObject* canvas) {  // Sliced as the scenes' plates are.
                 // The last argument, 8, is the border that makes this sprite a sliced plate. The
                 // padlock's sprite is built without one and counts as a picture, so a dark tint
                 // is a fault there and not here.
                 Picture(canvas, std::make_shared<const engine::Sprite>("ui_button", 32.0f, 32.0f, 100.0f, 8.0f),
                         {0, 0, 0, 1.0f});
             },
             {}},
        Case{"a disabled caption may be dim",
             [](engine::GameObject*) {
                 // The label is a child of Back, and it is the button's state that excuses the dim
                 // letters. Both changes belong together: the grey alone would be low contrast on
                 // a working button.
                 engine::GameObject::Find("Back")->GetComponent<engine::Button>()->interactable = false;
                 engine::GameObject::Find("Back Label")
                     ->GetComponent<engine::Text>()
                     ->SetColor({0.3f, 0.3f, 0.32f, 1.0f});
             },
             {}}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs each to
        // be unique, so "three faults" becomes "three_faults". Two cases whose names differ only
        // in spaces or punctuation would collide.
        std::string name = tested.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

}  // namespace
