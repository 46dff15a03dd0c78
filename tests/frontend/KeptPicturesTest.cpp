// What lies under a window's veil, the static's grain and the characters'
// close-ups are drawn from kept pictures: the frames show exactly what a
// fresh drawing shows, before and after each change that matters, and the
// kept pictures are really what they come from.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scenes/ScenePictures.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiQueries.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/AssetIndex.h"
#include "frontend/BackdropCache.h"
#include "frontend/FillPictures.h"
#include "frontend/FrameDrawing.h"
#include "frontend/Frontend.h"
#include "frontend/GrainPictures.h"
#include "frontend/Offscreen.h"
#include "frontend/OffscreenShot.h"
#include "frontend/Painter.h"
#include "frontend/PictureCache.h"
#include "frontend/PosePictures.h"
#include "frontend/ScreensTable.h"
#include "frontend/views/VideoStandIn.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/Pointer.h"

namespace {

// The tests draw through kept pictures and again without them, on offscreen output, and compare
// the results pixel by pixel. Canvas owns the SDL output and the painter on it. For whole screens
// its FrameDrawing makes the frame; for the grain, fill and pose caches, Underlaid lets a test
// draw straight on its renderer over a patterned background. Each cache counts what it made or
// copied, and those counters prove that a matching frame really used it. The last tests play real
// scenes up to a chosen state, where the engine must stand still between the kept and the fresh
// drawing.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Returns the number of pixels whose red, green or blue differ, without alpha, or -1 when the
// sizes do not match. Since -1 is neither 0 nor above a threshold, a picture of the wrong size
// fails each kind of check made with it.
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

// Goes through the whole front end, screenshots included. The order is fixed: one fresh picture,
// three kept frames, the change, three more kept frames, then a fresh picture again once the kept
// front end is closed.
TEST(BackdropCacheTest, TheMenuUnderAStartUpWindowIsDrawnAsAFreshFrameWouldDrawIt) {
    engine::testing::TestEngine t(30.0);
    Gloamwick::testing::OpenMainMenu(t);  // a first start: the test-build notice opens over the menu
    t.RunSeconds(3.0);
    const engine::GameObject* notice = engine::testing::FindAnyObject("Beta Warning");
    ASSERT_TRUE(notice && notice->activeInHierarchy());

    // One front end at a time: each owns the font library while it lives.
    int shot = 0;
    // The number in the name is shared with draw, so no screenshot overwrites or stands in for
    // another.
    auto fresh = [&] {
        return frontendtest::OffscreenShot(t.dataDir() / ("fresh" + std::to_string(++shot) + ".png"), kWidth, kHeight);
    };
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
        // Queued before Draw, which then has to write the file loaded in the lines after it.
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
    // One engine frame lets the new colour take effect before anything is drawn. All three changed
    // frames and the fresh one after them show this same moment.
    t.Step();
    std::vector<frontend::Picture> changed;
    for (int i = 0; i < 3; ++i) changed.push_back(draw());
    // Closed before fresh opens the next front end, as two may not live at once.
    kept.reset();
    const frontend::Picture after = fresh();

    for (const frontend::Picture& frame : frames) EXPECT_EQ(Differing(frame, before), 0);
    // Guards the check below: if the change were invisible under the veil, frames from an outdated
    // kept picture would match too.
    EXPECT_GT(Differing(after, before), 200);
    for (const frontend::Picture& frame : changed) EXPECT_EQ(Differing(frame, after), 0);
}

// A painter on its own offscreen picture, read back pixel for pixel.
class Canvas {
public:
    // A failure is not thrown but leaves painter_ and frame_ null, with the reason in error, so
    // callers must check ok() first. The bold font may be missing: only an empty regular path
    // stops the setup.
    explicit Canvas(std::string& error) {
        if (!frontend::MakeOffscreen(kWidth, kHeight, surface_, renderer_, error)) return;
        const auto font = frontend::FindFont(false, error);
        const auto bold = frontend::FindFont(true, error);
        if (font.empty()) return;
        assets_ = std::make_unique<frontend::AssetIndex>(engine::AssetsDir());
        painter_ = std::make_unique<frontend::Painter>(renderer_, *assets_, font, bold);
        frame_ = std::make_unique<frontend::FrameDrawing>(*painter_);
    }
    // Taken down in the reverse of the order it was built: the frame drawing uses the painter, the
    // painter uses the renderer, and the renderer was made with the surface. The pointers are
    // tested because the constructor may have stopped halfway.
    ~Canvas() {
        frame_.reset();
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The surface and renderer are raw pointers freed by the destructor, so a copy would free them
    // twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Enough to test the painter alone: frame_ is made right after it, in the same constructor.
    bool ok() const { return painter_ != nullptr; }
    frontend::Painter& painter() { return *painter_; }
    const frontend::FrameDrawing& frame() const { return *frame_; }

    SDL_Renderer* renderer() const { return renderer_; }
    // Draws a whole frame and reads it back. Tests that draw on the renderer themselves use Read
    // alone, since Draw would paint the scene over their output.
    frontend::Picture Draw() {
        frame_->Draw();
        return Read();
    }
    // The output as it is.
    frontend::Picture Read() const {
        frontend::Picture p;
        p.width = kWidth;
        p.height = kHeight;
        p.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
        // The null rectangle means the whole output. The pitch of 640 * 4 = 2560 bytes leaves no
        // gap between rows, which is how the buffer above is sized.
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), kWidth * 4);
        return p;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frontend::AssetIndex> assets_;
    std::unique_ptr<frontend::Painter> painter_;
    std::unique_ptr<frontend::FrameDrawing> frame_;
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

// The text is added as the parent's last child, so it is drawn over the siblings already there.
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

// What is added to the root before the veil is drawn under it, and what is added after it comes
// out on top. Moving a line across the veil would change what the backdrop cache has to watch.
Screen BuildScreen() {
    namespace Scenes = Gloamwick::Scenes;
    Screen s{};
    s.root = engine::GameObject::Create("Canvas");  // at the origin, as the scenes' canvases
    s.plate = Scenes::Place(engine::GameObject::Create("Plate"), {400.0f, 800.0f}, {500.0f, 300.0f})
                  ->AddComponent<engine::Image>();
    s.plate->gameObject()->SetParent(s.root);
    s.plate->SetColor({0.2f, 0.6f, 0.3f, 1.0f});
    // A parent of its own keeps the text's place in the drawing order. When a case destroys the
    // text and makes another, the new one still lands under the veil, not behind it in the root's
    // list.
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
    // The clip is set but not started. The screen therefore stands still and can be part of the
    // kept picture until the last case calls Play.
    s.video->clip = std::make_shared<const engine::VideoClip>("static", 10.0);
    s.video->isLooping = true;
    auto* veil = Scenes::FullScreen(s.root, "Veil")->AddComponent<engine::Image>();
    // At 0.6 the veil lets 40 percent of what is beneath come through, enough for each change to
    // be seen.
    veil->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    MakeText(s.root, "Above", "OVER THE VEIL", {960.0f, 540.0f});
    return s;
}

TEST(BackdropCacheTest, EachKindOfChangeUnderTheVeilShowsInTheKeptPicture) {
    struct Case {
        const char* label;
        // The Screen is passed by reference because a case that replaces the text has to store the
        // new pointer in it.
        std::function<void(engine::testing::TestEngine&, Screen&)> change;
        bool kept;  // the frames after the change come from a kept picture
    };
    const Case cases[] = {
        {"a plate's colour",
         [](auto&, Screen& s) {
             s.plate->SetColor({0.8f, 0.2f, 0.2f, 1.0f});
         },
         true},
        {"a text's words", [](auto&, Screen& s) { s.text->SetText("WWWWWWWW"); }, true},
        {"an image's sprite",
         [](auto&, Screen& s) { s.picture->SetSprite(Gloamwick::Scenes::Style::Plate("ui_neutral")); }, true},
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
    // Wraps all the cases; TTF_Quit comes after the loop, when each Canvas and the fonts of its
    // painter are gone.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::testing::TestEngine t(30.0);
        Screen s = BuildScreen();
        t.Step();
        // Makes a new Canvas for a single frame, so nothing kept from earlier can be in the
        // picture. It is destroyed on return and only the pixels are handed back.
        const auto fresh = [&] {
            Canvas canvas(error);
            EXPECT_TRUE(canvas.ok()) << error;
            return canvas.ok() ? canvas.Draw() : frontend::Picture{};
        };
        // Lives from before the change until after it; a Canvas made anew after the change would
        // have nothing outdated to show.
        Canvas kept(error);
        ASSERT_TRUE(kept.ok()) << error;
        const frontend::BackdropCache& cache = kept.painter().backdrop();
        const frontend::Picture before = fresh();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Differing(kept.Draw(), before), 0) << "frame " << i;
        // Three frames of an unchanged screen draw the backdrop once. The copies counted here are
        // the base for the check after the change.
        ASSERT_EQ(cache.redraws(), 1);
        const int copiesBefore = cache.copies();
        ASSERT_GE(copiesBefore, 1);

        c.change(t, s);
        t.RunSeconds(1.0);  // a video is prepared before it plays
        const frontend::Picture after = fresh();
        EXPECT_GT(Differing(after, before), 50) << "the change shows on a fresh drawing";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Differing(kept.Draw(), after), 0) << "frame " << i;
        if (c.kept) {
            // A still screen is made anew once, from 1 to 2, and copied again. With a video
            // playing, the part under the veil differs from frame to frame, so the number of
            // copies has to stay where it was.
            EXPECT_EQ(cache.redraws(), 2) << "made again once for the change";
            EXPECT_GT(cache.copies(), copiesBefore) << "and copied from then on";
        } else {
            EXPECT_EQ(cache.copies(), copiesBefore) << "a live picture under the veil is drawn every frame";
        }
        // Takes the case's objects away before the next case builds its own; the step is needed
        // because they are freed at the end of a frame.
        engine::Object::Destroy(s.root);
        t.Step();
    }
    TTF_Quit();
}

// ---- The static's grain and the close-ups.

// The frame `draw` makes over a background no two neighbours share, so that
// a stray or missing pixel shows.
frontend::Picture Underlaid(const Canvas& canvas, const std::function<void()>& draw) {
    // The 4 by 4 cells cover the whole output and are opaque, so nothing of the previous frame
    // remains. Red grows by 4 from cell to cell and green by 8 from row to row. Both wrap at 256:
    // x = 256 is red 0 again, but cells side by side still differ.
    SDL_Renderer* renderer = canvas.renderer();
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x), static_cast<Uint8>(y * 2), 60, 255);
            const SDL_Rect cell{x, y, 4, 4};
            SDL_RenderFillRect(renderer, &cell);
        }
    draw();
    return canvas.Read();
}

// Draws six numbered frames of grain from one GrainPictures, then repeats a frame with a new one.
// Size, strength and what lies beneath vary from case to case.
TEST(GrainPicturesTest, AFrameOfGrainFromAKeptPictureIsTheOneAFreshPictureShows) {
    std::string error;
    Canvas canvas(error);
    ASSERT_TRUE(canvas.ok()) << error;
    SDL_Renderer* renderer_ = canvas.renderer();
    const auto Frame = [&](const std::function<void()>& draw) { return Underlaid(canvas, draw); };
    struct Case {
        const char* name;
        SDL_Rect dst;
        std::uint8_t alpha;
        std::optional<SDL_Color> under;
        std::uint8_t cover;
    };
    const Case cases[] = {
        {"the static, covering", {0, 0, kWidth, kHeight}, 140, SDL_Color{20, 22, 26, 255}, 255},
        {"the static, fading in", {0, 0, kWidth, kHeight}, 140, SDL_Color{20, 22, 26, 255}, 90},
        {"see-through grain over a picture", {0, 0, kWidth, kHeight}, 13, std::nullopt, 255},
        {"see-through grain over part of it", {37, 11, 101, 64}, 56, std::nullopt, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, so that its counters start at zero.
        frontend::GrainPictures kept(renderer_);
        std::vector<frontend::Picture> frames;
        for (std::int64_t frame = 0; frame < 6; ++frame)
            frames.push_back(Frame([&] { kept.Draw(c.dst, frame, c.alpha, c.under, c.cover); }));
        // All six frames come from the one picture: the frame number may change how it is copied
        // but must not cause another to be made.
        EXPECT_EQ(kept.made(), 1);
        EXPECT_EQ(kept.copies(), 6);
        // The grain moves from frame to frame.
        EXPECT_GT(Differing(frames[4], frames[5]), c.dst.w * c.dst.h / 4);
        // Draws frame 5 without having drawn 0 to 4. The match shows that a frame depends on its
        // arguments only, not on what was drawn before.
        frontend::GrainPictures fresh(renderer_);
        EXPECT_EQ(Differing(Frame([&] { fresh.Draw(c.dst, 5, c.alpha, c.under, c.cover); }), frames[5]), 0);
        // Another size makes another picture.
        const SDL_Rect smaller{c.dst.x, c.dst.y, c.dst.w / 2, c.dst.h / 2};
        // Integer halves: 640 by 360 becomes 320 by 180, and 101 by 64 becomes 50 by 32. The
        // number made rises from 1 to 2, as a picture of the earlier size is not reused.
        const auto halfKept = Frame([&] { kept.Draw(smaller, 3, c.alpha, c.under, c.cover); });
        EXPECT_EQ(kept.made(), 2);
        frontend::GrainPictures halfFresh(renderer_);
        EXPECT_EQ(Differing(Frame([&] { halfFresh.Draw(smaller, 3, c.alpha, c.under, c.cover); }), halfKept), 0);
    }
}

// The largest difference of one channel between two pictures.
int MostApart(const frontend::Picture& a, const frontend::Picture& b) {
    // No channel can differ by more than 255, so 256 for unequal sizes is over any limit that
    // pictures of the same size could meet.
    if (a.width != b.width || a.height != b.height) return 256;
    int most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Color32 p = a.At(x, y);
            const engine::Color32 q = b.At(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

// Compares Fill with SDL's own fill of the same rectangle. A small deviation is allowed here,
// unlike in the other tests, because copying a blended picture and filling directly may round
// differently.
TEST(FillPicturesTest, AVeilCopiedFromAPictureOfItsColourLooksAsTheFillItself) {
    struct Case {
        const char* name;
        SDL_FRect dst;
        SDL_Color color;
        // What Fill must answer: true when it drew the veil as a copy. The small panel and the
        // opaque fill are expected to be refused.
        bool copied;
    };
    const Case cases[] = {
        {"a faint black veil over everything", {0.0f, 0.0f, kWidth, kHeight}, {0, 0, 0, 13}, true},
        {"a dark veil", {0.0f, 0.0f, kWidth, kHeight}, {0, 0, 0, 200}, true},
        {"a coloured fade almost opaque", {0.0f, 0.0f, kWidth, kHeight}, {200, 100, 200, 254}, true},
        {"a letterboxed veil, cut to whole pixels",
         {0.6f, 20.4f, kWidth - 1.2f, kHeight - 40.9f},
         {30, 40, 50, 128},
         true},
        {"hanging off the output", {-100.5f, -50.2f, kWidth, kHeight}, {0, 0, 0, 90}, true},
        {"a small panel, filled as it is", {10.0f, 10.0f, 100.0f, 50.0f}, {0, 0, 0, 128}, false},
        {"an opaque fill, written as it is", {0.0f, 0.0f, kWidth, kHeight}, {10, 10, 10, 255}, false},
    };
    std::string error;
    Canvas canvas(error);
    ASSERT_TRUE(canvas.ok()) << error;
    SDL_Renderer* renderer = canvas.renderer();
    const SDL_Rect clip{0, 0, kWidth, kHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend::FillPictures fills(renderer);
        // The reference: the same rectangle and colour drawn directly, over the same background.
        const frontend::Picture direct = Underlaid(canvas, [&] {
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer, &c.dst);
        });
        for (int frame = 0; frame < 2; ++frame) {
            bool copied = false;
            const frontend::Picture kept = Underlaid(canvas, [&] {
                // The clip is the whole output and is lifted again at once, so the background of
                // the next frame is drawn without it.
                SDL_RenderSetClipRect(renderer, &clip);
                copied = fills.Fill(c.dst, c.color);
                SDL_RenderSetClipRect(renderer, nullptr);
            });
            EXPECT_EQ(copied, c.copied);
            // Pixels are compared only where Fill reported a copy; in the two other cases the
            // answer itself is what is tested.
            if (copied) {
                EXPECT_LE(MostApart(kept, direct), 2);
            }
            fills.EndFrame();
        }
        // Two frames with one fill each, so a copied veil counts 2 and one that is refused counts
        // 0.
        EXPECT_EQ(fills.copies(), c.copied ? 2 : 0);
    }
}

// An opaque figure: a body and a head, in two colours.
void Figure(SDL_Renderer* renderer, float x, float y, SDL_Color body, SDL_Color head) {
    // Six vertices without an index list make two triangles. The fractions put the edges between
    // whole pixels, where a copy shifted by part of a pixel would show. The head comes second and
    // covers the body where they overlap.
    const SDL_Vertex v[] = {{{x, y}, body, {0, 0}},
                            {{x + 40.3f, y + 70.6f}, body, {0, 0}},
                            {{x - 30.7f, y + 65.2f}, body, {0, 0}},
                            {{x - 12.5f, y - 20.1f}, head, {0, 0}},
                            {{x + 14.4f, y - 18.8f}, head, {0, 0}},
                            {{x + 1.2f, y + 6.6f}, head, {0, 0}}};
    SDL_RenderGeometry(renderer, nullptr, v, 6, nullptr, 0);
}

// Draws one pose for three frames, then another for three, each compared with the figure drawn
// directly. A picture is made only when a pose comes a second time, so one seen for a single frame
// costs none.
TEST(PosePicturesTest, APoseIsKeptFromItsSecondFrameAndEachChangeOfPoseShowsAsAFreshDrawing) {
    std::string error;
    Canvas canvas(error);
    ASSERT_TRUE(canvas.ok()) << error;
    SDL_Renderer* renderer_ = canvas.renderer();
    const auto Frame = [&](const std::function<void()>& draw) { return Underlaid(canvas, draw); };
    struct Pose {
        float x, y;
        SDL_Color body, head;
        // Stands for the look of the pose. The cache gets the drawing itself only as a callback,
        // so each pose that looks different here has its own key.
        std::string key;
    };
    const Pose still{90.4f, 30.7f, {200, 40, 30, 255}, {240, 220, 60, 255}, "still"};
    struct Case {
        const char* name;
        Pose next;
        bool kept;  // the next pose is one seen before
    };
    // The last pose leaves the output on two sides: its area runs from 587 to 663 across and from
    // 308 to 404 down, on an output of 640 by 360.
    const Case cases[] = {
        {"the same pose", still, true},
        {"moved", {95.9f, 33.1f, still.body, still.head, "moved"}, false},
        {"another colour", {still.x, still.y, {30, 90, 200, 255}, still.head, "blue"}, false},
        {"partly off the output", {620.2f, 330.5f, still.body, still.head, "edge"}, false},
    };
    const SDL_Rect output{0, 0, kWidth, kHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend::PosePictures kept(renderer_);
        auto draw = [&](const Pose& p) {
            // Has to enclose the whole figure. For the still pose the figure spans 59.7 to 130.7
            // across and 10.6 to 101.3 down, and the area spans 57 to 133 and 8 to 104.
            const SDL_Rect area{static_cast<int>(p.x) - 33, static_cast<int>(p.y) - 22, 76, 96};
            return Frame([&] { kept.Draw(p.key, area, output, [&] { Figure(renderer_, p.x, p.y, p.body, p.head); }); });
        };
        auto direct = [&](const Pose& p) { return Frame([&] { Figure(renderer_, p.x, p.y, p.body, p.head); }); };
        // Straight the first time, made and copied the next, copied after.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Differing(draw(still), direct(still)), 0);
            // Tells the cache that a frame is over. The three rounds count as three frames because
            // of it, not as one frame with three drawings.
            kept.EndFrame();
        }
        EXPECT_EQ(kept.made(), 1);
        EXPECT_EQ(kept.copies(), 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Differing(draw(c.next), direct(c.next)), 0);
            kept.EndFrame();
        }
        // The same pose adds three copies to the two already made: 5 copies, still 1 picture. A
        // new pose starts over with a direct drawing, then adds a picture and two copies: 2
        // pictures and 4 copies.
        EXPECT_EQ(kept.made(), c.kept ? 1 : 2);
        EXPECT_EQ(kept.copies(), c.kept ? 5 : 4);
    }
}

// Returns the first living object of that name, or null. It does not look at whether the object is
// switched on, so callers check that themselves.
engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* g : engine::SceneObjects())
        if (g->IsAlive() && g->name() == name) return g;
    return nullptr;
}

// Matches the parent's name as well, so that another object called "Static" is not taken for this
// one. Gives 0 while the object is missing, switched off or without a graphic, so a wait on the
// alpha simply goes on.
float StaticAlpha() {
    for (engine::GameObject* g : engine::SceneObjects())
        if (g->IsAlive() && g->name() == "Static" && g->parent() && g->parent()->name() == "Static Game Over") {
            const auto* graphic = g->GetComponent<engine::Graphic>();
            return g->activeInHierarchy() && graphic ? graphic->color().a : 0.0f;
        }
    return 0.0f;
}

// What a kept picture a state draws from counts.
int Poses(Canvas& c) { return c.painter().poses().copies(); }
// Like its neighbours, a running total since the Canvas was made. Only the difference around a
// single frame says whether that frame used a kept picture.
int Grain(Canvas& c) { return c.frame().videos().grain().copies(); }
int Fills(Canvas& c) { return c.painter().fills().copies(); }

// Reads 0 for an object that is missing, switched off or has no graphic. A condition of the form
// "above 0" therefore also means that it is on screen.
float AlphaOf(const char* object) {
    const engine::GameObject* g = Find(object);
    const auto* graphic = g && g->activeInHierarchy() ? g->GetComponent<engine::Graphic>() : nullptr;
    return graphic ? graphic->color().a : 0.0f;
}

// Steps the engine until `reached`, turning the player round (level 2) once
// the clock passes `turnAt` when that is not negative.
bool Reach(engine::testing::TestEngine& t, const std::function<bool()>& reached, double turnAt) {
    // The condition is tested between engine frames, and the press is made from inside it, which
    // steps the engine once more. The result is false if the state is not reached within the
    // limit.
    return t.RunUntil(
        [&] {
            if (turnAt >= 0.0 && engine::Time::timeAsDouble() >= turnAt) {
                if (engine::GameObject* turn = Find("Turn"); turn && turn->activeInHierarchy()) {
                    const glm::vec2 at = engine::CanvasCentreOf(turn);
                    // Pressed in one frame and let go after it, so that the engine sees the touch
                    // held for a frame.
                    engine::Input::FeedPointer(at.x, at.y, true);
                    t.Step();
                    engine::Input::FeedPointer(at.x, at.y, false);
                }
                // Set even when the button was not there to press, so the turn is tried once only.
                // The variable is this function's own copy; the table keeps its value for the
                // case.
                turnAt = -1.0;
            }
            return reached();
        },
        120.0);
}

// Brings the game to a state, draws it with a Canvas that has been running for some frames, then
// with a new one. Both drawings must agree, and the counter named in the case must have moved for
// the first.
TEST(KeptPicturesTest, EachLiveStateDrawnFromKeptPicturesShowsWhatAFreshDrawingShows) {
    struct Case {
        const char* name;
        const char* scene;  // opened straight, seed 7: each level plays without a touch until its catch
        // Either row or scene is set, the other is null. With a row, reached and turnAt are not
        // used.
        const char* row;    // or a state of the screens' catalogue
        double turnAt;      // level 2: when the player turns round
        std::function<bool()> reached;
        std::function<int(Canvas&)> used;
    };
    const Case cases[] = {
        {"a visitor standing at the door", nullptr, "level1-door", -1.0, nullptr, Poses},
        {"Quibbet's catch under the static fading in", "Level 2", nullptr, 50.0, [] { return StaticAlpha() > 0.3f; },
         Grain},
        {"the static over Drossa's catch", "Level 3", nullptr, -1.0, [] { return StaticAlpha() >= 1.0f; }, Grain},
        {"a level coming out of its fade", "Level 2", nullptr, -1.0,
         [] {
             return engine::SceneManager::GetActiveSceneName() == "Level 2" && AlphaOf("FadeSystem") > 0.0f &&
                    AlphaOf("FadeSystem") < 0.8f;
         },
         Fills},
        {"level 1's power cut", "Level 1", nullptr, -1.0, [] { return AlphaOf("Black Screen") > 0.1f; }, Fills},
        {"the trailer", "Final Trailer", nullptr, -1.0, [] { return engine::Time::timeAsDouble() >= 12.0; }, Grain},
        {"the intro", "TamselGames Intro", nullptr, -1.0, [] { return engine::Time::timeAsDouble() >= 4.0; }, Grain},
    };
    std::string error;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::vector<screens::State> table = screens::ReadTable(GLOAMWICK_SCREENS_TABLE, error);
    ASSERT_FALSE(table.empty()) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gloamwick::Scenes::RegisterAll();
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::testing::TestEngine t(screens::kFps);
        if (c.row) {
            const auto row =
                std::find_if(table.begin(), table.end(), [&](const screens::State& s) { return s.name == c.row; });
            // Checked before the iterator is dereferenced: a row renamed in the table should stop
            // the test here.
            ASSERT_NE(row, table.end());
            ASSERT_TRUE(screens::Play(t, *row, error)) << error;
        } else {
            // The fixed seed makes the level take the same course on each run, so the catch it
            // waits for comes about again.
            engine::Random::InitState(7);
            Gloamwick::testing::MarkStartUpWindowsSeen();
            t.engine().BeforeNextSceneLoad([scene = std::string(c.scene)] { engine::SceneManager::LoadScene(scene); });
            t.engine().LoadFirstScene("Pre Load");
            ASSERT_TRUE(Reach(t, c.reached, c.turnAt));
        }
        frontend::Picture keptFrame;
        {
            Canvas kept(error);
            ASSERT_TRUE(kept.ok()) << error;
            // A few frames of play, the state moving on between them.
            for (int i = 0; i < 4; ++i) {
                kept.Draw();
                t.Step();
            }
            // Taken after the warm-up, so that the increase can only come from the frame that is
            // compared.
            const int before = c.used(kept);
            keptFrame = kept.Draw();
            EXPECT_GT(c.used(kept), before) << "the frame came from no kept picture";
        }
        // The engine is not stepped between the last kept frame and this one. A step here would
        // move the state on, and the two pictures would differ for that reason alone.
        Canvas fresh(error);
        ASSERT_TRUE(fresh.ok()) << error;
        EXPECT_EQ(Differing(keptFrame, fresh.Draw()), 0);
    }
    TTF_Quit();
}

// Draws a single frame of level 1 and asks the picture cache which pictures it then holds, without
// playing on to the later stages that need them.
TEST(KeptPicturesTest, TheOfficeAtEveryStageOfTheForcedDoorIsMadeWithTheLevelsFirstFrame) {
    Gloamwick::Scenes::RegisterAll();
    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
    engine::testing::TestEngine t(30.0);
    Gloamwick::testing::MarkStartUpWindowsSeen();
    t.engine().BeforeNextSceneLoad([] { engine::SceneManager::LoadScene("Level 1"); });
    t.engine().LoadFirstScene("Pre Load");
    ASSERT_TRUE(t.RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "Level 1"; }, 10.0));
    std::string error;
    Canvas canvas(error);
    ASSERT_TRUE(canvas.ok()) << error;
    const frontend::PictureCache& pictures = canvas.painter().pictures();
    // Shows that the picture is not there beforehand, so that the ones found below must come from
    // this one Draw.
    EXPECT_FALSE(pictures.Has("desk3"));
    canvas.Draw();
    // The keys have to match letter by letter, including the six decimals, so a change in how they
    // are spelled fails here too.
    for (const char* key : {"desk0", "desk1", "desk2", "desk3", "door1.000000", "door1.000000lit", "door0.350000",
                            "door0.350000lit", "under1.000000", "under0.350000"})
        EXPECT_TRUE(pictures.Has(key)) << key;
}

}  // namespace
