// What lies under a window's veil is drawn from a kept picture: the frames
// show exactly what a fresh drawing shows, before and after something under
// the veil changes, and the kept picture is really what they come from.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scenes/ScenePictures.h"
#include "Scenes/SceneWidgets.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/AssetIndex.h"
#include "frontend/Frontend.h"
#include "frontend/Offscreen.h"
#include "frontend/OffscreenShot.h"
#include "frontend/Painter.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/Pointer.h"

namespace {

// Two tests draw the same state of the interface with a long-lived drawer, which can reuse its
// kept picture, and with one made for that single frame, then count the pixels that differ. The
// first goes through a whole Frontend and compares PNG screenshots of the main menu. The second
// builds a small screen of its own, drives a Painter through Canvas and also reads the counters of
// its BackdropCache, because equal pixels alone would not show that anything was reused. In both,
// the kept drawer has to stay alive across the change, while nothing steps the engine between the
// frames compared with each other.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Counts pixels, not channels: one that differs in red and blue adds 1. Alpha is left out.
// Pictures of different sizes give -1, which fails both the checks for 0 and the checks for more
// than some number.
int Differing(const frontend::Picture& a, const frontend::Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Color32 p = a.At(x, y);
            const engine::Color32 q = b.At(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}

TEST(BackdropCacheTest, TheMenuUnderAStartUpWindowIsDrawnAsAFreshFrameWouldDrawIt) {
    engine::testing::TestEngine t(30.0);
    Gloamwick::testing::OpenMainMenu(t);  // a first start: the test-build notice opens over the menu
    t.RunSeconds(3.0);
    const engine::GameObject* notice = engine::testing::FindAnyObject("Beta Warning");
    // Without the notice there would be no veil over the menu, and the comparisons below could
    // pass without a kept picture being involved.
    ASSERT_TRUE(notice && notice->activeInHierarchy());

    // One front end at a time: each owns the font library while it lives.
    int shot = 0;
    // The counter is shared with draw below, so each screenshot gets a file name of its own and
    // none is read back from an earlier frame.
    auto fresh = [&] { return frontendtest::OffscreenShot(t.dataDir() / ("fresh" + std::to_string(++shot) + ".png"), kWidth, kHeight); };
    const frontend::Picture before = fresh();

    frontend::Frontend::Options options;
    options.window = false;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto kept = frontend::Frontend::Open(options, error);
    ASSERT_TRUE(kept) << error;
    auto draw = [&] {
        const auto file = t.dataDir() / ("kept" + std::to_string(++shot) + ".png");
        // The screenshot is asked for before Draw, since Draw has to write the file that is loaded
        // right after it.
        kept->AddScreenshot(file, 0.0);
        kept->Draw();
        auto picture = frontend::LoadPng(file, error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : frontend::Picture{};
    };
    std::vector<frontend::Picture> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(draw());

    // A plate under the veil changes colour: the kept picture follows.
    auto* plate = engine::testing::FindAnyObject("New Game")->GetComponent<engine::Image>();
    plate->SetColor({0.8f, 0.2f, 0.2f, 1.0f});
    t.Step();
    std::vector<frontend::Picture> changed;
    for (int i = 0; i < 3; ++i) changed.push_back(draw());
    // The long-lived front end has to be gone before fresh opens another one.
    kept.reset();
    const frontend::Picture after = fresh();

    for (const frontend::Picture& frame : frames) EXPECT_EQ(Differing(frame, before), 0);
    // Shows that the new colour is visible at all. If the plate did not show through the veil, a
    // stale kept picture would pass the comparison below as well.
    EXPECT_GT(Differing(after, before), 200);
    for (const frontend::Picture& frame : changed) EXPECT_EQ(Differing(frame, after), 0);
}

// A painter on its own offscreen picture, read back pixel for pixel.
class Canvas {
public:
    // Does not throw on failure: an early return leaves painter_ null, which ok() reports, and the
    // reason is in error. Only the regular font is required; an empty bold path is passed on to
    // the painter.
    explicit Canvas(std::string& error) {
        if (!frontend::MakeOffscreen(kWidth, kHeight, surface_, renderer_, error)) return;
        const auto font = frontend::FindFont(false, error);
        const auto bold = frontend::FindFont(true, error);
        if (font.empty()) return;
        assets_ = std::make_unique<frontend::AssetIndex>(engine::AssetsDir());
        painter_ = std::make_unique<frontend::Painter>(renderer_, *assets_, font, bold);
    }
    // The painter goes first, while the renderer it draws with still exists, and the renderer goes
    // before the surface it was made with. After a constructor that stopped early, the null checks
    // skip what was never made.
    ~Canvas() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return painter_ != nullptr; }
    // Only valid once ok() has returned true; before that it would dereference null.
    frontend::Painter& painter() { return *painter_; }

    frontend::Picture Draw() {
        painter_->Paint();
        frontend::Picture p;
        p.width = kWidth;
        p.height = kHeight;
        // One row is 640 * 4 = 2560 bytes, the pitch given to SDL below, and the whole buffer is
        // 921600 bytes. RGBA32 puts the bytes in the order r, g, b, a on either byte order of the
        // machine.
        p.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), kWidth * 4);
        return p;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frontend::AssetIndex> assets_;
    std::unique_ptr<frontend::Painter> painter_;
};

// Under a veil, one thing of each kind a screen shows: a coloured plate, a
// text, a picture, a button and a video's screen; above it, a caption.
struct Screen {
    engine::Image* plate;
    engine::Text* text;
    engine::Image* picture;
    engine::Button* button;
    engine::VideoPlayer* video;
    engine::GameObject* root;
    engine::GameObject* holder;  // the text's parent, under the veil
};

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& words, glm::vec2 at) {
    auto* object = engine::GameObject::Create(name);
    object->SetParent(parent);
    Gloamwick::Scenes::Place(object, at, {900.0f, 120.0f});
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(80);
    text->SetColor(engine::Color::white);
    text->SetText(words);
    return text;
}

// Order matters here: a later sibling is drawn over an earlier one. All that is added to the root
// before the veil lies under it, and the caption added last lies above it.
Screen BuildScreen() {
    namespace Scenes = Gloamwick::Scenes;
    Screen s{};
    s.root = engine::GameObject::Create("Canvas");  // at the origin, as the scenes' canvases
    s.plate = Scenes::Place(engine::GameObject::Create("Plate"), {400.0f, 800.0f}, {500.0f, 300.0f})
                  ->AddComponent<engine::Image>();
    s.plate->gameObject()->SetParent(s.root);
    s.plate->SetColor({0.2f, 0.6f, 0.3f, 1.0f});
    // The holder fixes the text's place under the veil. A replacement text added straight to the
    // root would come after the veil and be drawn over it.
    s.holder = engine::GameObject::Create("Holder", s.root);
    s.text = MakeText(s.holder, "Words", "AAAAAAAA", {1300.0f, 850.0f});
    s.picture = Scenes::Place(engine::GameObject::Create("Picture"), {400.0f, 350.0f}, {500.0f, 300.0f})
                    ->AddComponent<engine::Image>();
    s.picture->gameObject()->SetParent(s.root);
    s.picture->SetSprite(Scenes::Style::Plate("ui_button"));
    s.button = Scenes::MakeButton(s.root, "Press", {1300.0f, 500.0f}, "PRESS", {500.0f, 160.0f});
    auto* screen = Scenes::Place(engine::GameObject::Create("Screen"), {1300.0f, 200.0f}, {480.0f, 270.0f});
    screen->SetParent(s.root);
    screen->AddComponent<engine::RawImage>();
    s.video = screen->AddComponent<engine::VideoPlayer>();
    s.video->clip = std::make_shared<const engine::VideoClip>("static", 10.0);
    s.video->isLooping = true;
    auto* veil = Scenes::FullScreen(s.root, "Veil")->AddComponent<engine::Image>();
    // Partly see-through, so that changes beneath still reach the screen; an opaque veil would
    // hide them all.
    veil->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    MakeText(s.root, "Above", "OVER THE VEIL", {960.0f, 540.0f});
    return s;
}

TEST(BackdropCacheTest, EachKindOfChangeUnderTheVeilShowsInTheKeptPicture) {
    struct Case {
        const char* label;
        // Takes the engine because one case has to step it, and the Screen by reference because
        // that case also replaces s.text.
        std::function<void(engine::testing::TestEngine&, Screen&)> change;
        bool kept;  // the frames after the change come from a kept picture
    };
    const Case cases[] = {
        {"a plate's colour", [](auto&, Screen& s) { s.plate->SetColor({0.8f, 0.2f, 0.2f, 1.0f}); }, true},
        {"a text's words", [](auto&, Screen& s) { s.text->SetText("WWWWWWWW"); }, true},
        {"an image's sprite", [](auto&, Screen& s) { s.picture->SetSprite(Gloamwick::Scenes::Style::Plate("ui_neutral")); },
         true},
        {"a text destroyed and another made in its place",
         [](engine::testing::TestEngine& t, Screen& s) {
             engine::Object::Destroy(s.text->gameObject());
             t.Step();  // freed at the end of the frame
             // The same kind of object with the same history: it may well
             // be given the freed one's memory.
             s.text = MakeText(s.holder, "Words", "WWWWWWWW", {1300.0f, 850.0f});
         },
         true},
        {"a button's state", [](auto&, Screen& s) { s.button->interactable = false; }, true},
        {"a video starts playing", [](auto&, Screen& s) { s.video->Play(); }, false},
    };
    std::string error;
    // Started once around all cases and stopped after the loop, when the last Canvas with its
    // painter and fonts is gone.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::testing::TestEngine t(30.0);
        Screen s = BuildScreen();
        t.Step();
        const auto fresh = [&] {
            Canvas canvas(error);
            EXPECT_TRUE(canvas.ok()) << error;
            return canvas.ok() ? canvas.Draw() : frontend::Picture{};
        };
        Canvas kept(error);
        ASSERT_TRUE(kept.ok()) << error;
        const frontend::BackdropCache& cache = kept.painter().backdrop();
        const frontend::Picture before = fresh();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Differing(kept.Draw(), before), 0) << "frame " << i;
        // Three equal frames may draw what lies under the veil only once; at least one of them has
        // to be a copy.
        ASSERT_EQ(cache.redraws(), 1);
        const int copiesBefore = cache.copies();
        ASSERT_GE(copiesBefore, 1);

        c.change(t, s);
        t.RunSeconds(1.0);  // a video is prepared before it plays
        const frontend::Picture after = fresh();
        EXPECT_GT(Differing(after, before), 50) << "the change shows on a fresh drawing";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Differing(kept.Draw(), after), 0) << "frame " << i;
        if (c.kept) {
            // The count goes from 1 to 2 over three frames: one new picture for the change, then
            // reuse. A third redraw would mean the cache no longer recognises an unchanged screen.
            EXPECT_EQ(cache.redraws(), 2) << "made again once for the change";
            EXPECT_GT(cache.copies(), copiesBefore) << "and copied from then on";
        } else {
            EXPECT_EQ(cache.copies(), copiesBefore) << "a live picture under the veil is drawn every frame";
        }
        engine::Object::Destroy(s.root);
        t.Step();
    }
    TTF_Quit();
}

}  // namespace
