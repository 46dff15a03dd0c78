// Runs the real executable in a window on an X server of its own (Xvfb),
// with scripted input and screenshots at fixed game times, and checks the
// pictures for what a player would see.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/RectTransform.h"
#include "frontend/Frontend.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/StartedGame.h"
#include "support/TestEngine.h"
#include "support/Xvfb.h"

// Last: Xlib's macros (None, Status, ...) would rename the engine's words.
#include "support/XClient.h"

namespace {

using engine::testing::Started;
using engine::testing::XClient;
using engine::testing::Xvfb;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct WindowRun {
    int code = -1;
    std::string log;
};

#ifdef GLOAMWICK_WINDOW_RUN_WITHOUT_LEAK_CHECK
constexpr const char* kSanitizer = " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
#else
constexpr const char* kSanitizer = "";
#endif

WindowRun RunWindowed(const std::string& display, const std::string& args) {
    const std::string cmd =
        "env DISPLAY=" + display + kSanitizer + " SDL_AUDIODRIVER=dummy LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 " +
        GLOAMWICK_BINARY + " --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " " + args + " 2>&1";
    WindowRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.log += buf.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

frontend::Picture Load(const std::filesystem::path& file) {
    std::string error;
    auto picture = frontend::LoadPng(file, error);
    EXPECT_TRUE(picture) << file << ": " << error;
    return picture ? *picture : frontend::Picture{};
}

// Canvas coordinates (origin bottom-left, 1920 by 1080) to the picture's
// pixels, through the letterbox of a picture of another shape.
struct Box {
    int x0, y0, x1, y1;
};
Box ToPixels(const engine::Rect& r, const frontend::Picture& p) {
    const float scale = std::min(static_cast<float>(p.width) / 1920.0f, static_cast<float>(p.height) / 1080.0f);
    const float ox = (static_cast<float>(p.width) - 1920.0f * scale) * 0.5f;
    const float oy = (static_cast<float>(p.height) - 1080.0f * scale) * 0.5f;
    return {static_cast<int>(ox + r.xMin() * scale), static_cast<int>(oy + (1080.0f - r.yMax()) * scale),
            static_cast<int>(ox + r.xMax() * scale), static_cast<int>(oy + (1080.0f - r.yMin()) * scale)};
}

int Count(const frontend::Picture& p, const Box& b, const std::function<bool(engine::Color32)>& is) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(p.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(p.width, b.x1); ++x)
            if (is(p.At(x, y))) ++n;
    return n;
}

// How wide the light pixels (text) in a box spread.
int BrightSpan(const frontend::Picture& p, const Box& b) {
    int first = p.width;
    int last = -1;
    for (int y = std::max(0, b.y0); y < std::min(p.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(p.width, b.x1); ++x)
            if (const auto c = p.At(x, y); c.r > 170 && c.g > 170 && c.b > 170) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < first ? 0 : last - first + 1;
}

bool Bright(engine::Color32 c) { return c.r + c.g + c.b > 500; }

// Where the scene puts an object: the scene built in this process, as the
// event system sees it.
engine::Rect CanvasRectOf(const std::string& scene, const std::string& object) {
    Gloamwick::Scenes::RegisterAll();
    engine::testing::TestEngine t;
    t.engine().LoadFirstScene("Pre Load");
    t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
    t.RunFrames(2);
    for (engine::GameObject* g : engine::SceneObjects())
        if (g->name() == object)
            if (auto* rect = g->GetComponent<engine::RectTransform>()) return rect->WorldRect();
    ADD_FAILURE() << object << " not found in " << scene;
    return {};
}

// The main menu's buttons where the event system places them, each a plate
// with its caption on the dark; what is wrong with them, or empty.
std::string MenuButtonsMissing(const frontend::Picture& menu) {
    static const engine::Rect newGameRect = CanvasRectOf("Main Menu", "New Game");
    static const engine::Rect quitRect = CanvasRectOf("Main Menu", "Quit");
    const Box newGame = ToPixels(newGameRect, menu);
    const Box quit = ToPixels(quitRect, menu);
    const int area = (newGame.x1 - newGame.x0) * (newGame.y1 - newGame.y0);
    auto plate = [](engine::Color32 c) { return c.r > 25 && c.r < 60 && c.b > 30 && c.b < 70; };
    // The button's plate fills its rectangle, and the screen to its left is dark.
    if (Count(menu, newGame, plate) <= area / 2) return "no New Game plate";
    if (Count(menu, quit, plate) <= area / 2) return "no Quit plate";
    const Box beside{newGame.x0 - 24, newGame.y0, newGame.x0 - 4, newGame.y1};
    if (Count(menu, beside, plate) != 0) return "a plate beside New Game";
    // Its caption is drawn on it: "New Game" spreads twice as wide as "Quit".
    const int newGameText = BrightSpan(menu, newGame);
    const int quitText = BrightSpan(menu, quit);
    if (quitText <= 5) return "no caption on Quit";
    if (newGameText <= quitText * 3 / 2 || newGameText >= newGame.x1 - newGame.x0) return "New Game's caption";
    return "";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_.emplace();
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb could not be started: no X server for the window tests";
    }
    std::filesystem::path File(const std::string& name) const { return dir_.path() / name; }
    std::string Shot(const std::string& name, double at) const {
        return " --screenshot " + File(name).string() + " " + std::to_string(at);
    }
    std::filesystem::path Script(const std::string& text) const {
        const auto file = File("input.txt");
        std::ofstream(file) << text;
        return file;
    }

    std::optional<Xvfb> xvfb_;
    engine::testing::TempDir dir_;
};

TEST_F(WindowTest, IntroLeadsToTheMainMenuWithItsButtonsWhereTheEventSystemPlacesThem) {
    Gloamwick::testing::WriteStartUpWindowsSeen(File("data"));  // so no notice covers the menu
    const WindowRun run = RunWindowed(xvfb_->display(), "--fps 30 --seconds 17 --data-dir " + File("data").string() +
                                                            Shot("intro.png", 3.0) + Shot("menu.png", 16.5));
    ASSERT_EQ(run.code, 0) << run.log;

    // The intro plays as the studio's card: its name in light letters and an
    // ember's warm glow, on the dark.
    const frontend::Picture intro = Load(File("intro.png"));
    ASSERT_EQ(intro.width, kWidth);
    const Box whole{0, 0, kWidth, kHeight};
    EXPECT_GT(Count(intro, whole, [](engine::Color32 c) { return c.r > 150 && c.r < c.b + 40; }), 300);
    EXPECT_GT(Count(intro, whole, [](engine::Color32 c) { return c.r > c.b + 25 && c.r > 30; }), kWidth * kHeight / 50);
    EXPECT_GT(Count(intro, whole, [](engine::Color32 c) { return c.r < 40; }), kWidth * kHeight / 2);

    const frontend::Picture menu = Load(File("menu.png"));
    ASSERT_EQ(menu.width, kWidth);
    ASSERT_EQ(menu.height, kHeight);
    EXPECT_EQ(MenuButtonsMissing(menu), "");
}

TEST_F(WindowTest, AVisitorIsSeenAtTheDoorThePlayerLooksAtAndNotAtTheOther) {
    // Charge the first cell past a fifth of the night, shocking the door
    // between holds, then look at both doors once Grumbo has come.
    const auto script = Script(
        "1 click To PC\n2 down Cell 1\n12 up Cell 1\n12.5 click Shock\n13 down Cell 1\n24 up Cell 1\n"
        "24.5 click Shock\n25 down Cell 1\n36 up Cell 1\n36.5 click Shock\n37 down Cell 1\n48 up Cell 1\n"
        "48.5 click Shock\n49 down Cell 1\n52 up Cell 1\n60.5 click Shock\n72.5 click Shock\n"
        "76 click To Center\n77 click To Left\n78.5 click To Center\n79.2 click To Right\n");
    const WindowRun run =
        RunWindowed(xvfb_->display(), "--fps 30 --seed 7 --scene \"Level 1\" --seconds 80.5 --data-dir " +
                                          File("data").string() + " --input " + script.string() +
                                          Shot("desk.png", 76.5) + Shot("left.png", 78.0) + Shot("right.png", 80.0));
    ASSERT_EQ(run.code, 0) << run.log;
    // The doorway, in canvas coordinates.
    const engine::Rect doorway{640.0f, 180.0f, 640.0f, 750.0f};
    const frontend::Picture left = Load(File("left.png"));
    const frontend::Picture right = Load(File("right.png"));
    const frontend::Picture desk = Load(File("desk.png"));
    // His eyes and teeth catch what little light there is.
    EXPECT_GT(Count(left, ToPixels(doorway, left), Bright), 40);
    EXPECT_EQ(Count(right, ToPixels(doorway, right), Bright), 0);
    // The empty doorway is dark, and the desk view is another picture.
    EXPECT_GT(Count(right, ToPixels(doorway, right), [](engine::Color32 c) { return c.r + c.g + c.b < 30; }),
              ToPixels(doorway, right).x1 - ToPixels(doorway, right).x0);
    // At the desk only the shadows of the computer screen's labels, drawn
    // small in the monitor, are that dark: a few pixels, not a doorway.
    EXPECT_LT(Count(desk, ToPixels(doorway, desk), [](engine::Color32 c) { return c.r + c.g + c.b < 30; }),
              (ToPixels(doorway, desk).x1 - ToPixels(doorway, desk).x0) / 10);
}

TEST_F(WindowTest, AnUnattendedNightEndsOnTheGameOverScreenWithItsTexts) {
    const WindowRun run =
        RunWindowed(xvfb_->display(), "--fps 30 --seed 7 --scene \"Level 1\" --seconds 86 --data-dir " +
                                          File("data").string() + Shot("over.png", 85.0));
    ASSERT_EQ(run.code, 0) << run.log;
    const frontend::Picture over = Load(File("over.png"));
    auto dark = [](engine::Color32 c) { return c.r + c.g + c.b < 450; };
    // The cause and the hint are written (light text with its dark shadow),
    // and the two buttons wait below.
    for (const char* name : {"Died By", "How To"}) {
        const Box b = ToPixels(CanvasRectOf("Level 1", name), over);
        EXPECT_GT(Count(over, b, dark), 30) << name;
        EXPECT_GT(BrightSpan(over, b), (b.x1 - b.x0) / 3) << name;
    }
    for (const char* name : {"Retry", "Exit"}) {
        const Box b = ToPixels(CanvasRectOf("Level 1", name), over);
        EXPECT_GT(Count(over, b, [](engine::Color32 c) { return c.r < 90 && c.b < 100; }),
                  (b.x1 - b.x0) * (b.y1 - b.y0) / 2)
            << name;
        EXPECT_GT(BrightSpan(over, b), (b.x1 - b.x0) / 6) << name;
    }
}

// A screen larger than any window the game asks for, and no window manager:
// nothing carries out a full-screen request or keeps a minimum size but the
// game itself.
class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_.emplace("1920x1080x24");
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb could not be started: no X server for the window tests";
        Gloamwick::testing::WriteStartUpWindowsSeen(dir_.path() / "data");  // so no notice covers the menu
        x_.emplace(xvfb_->display());
        ASSERT_TRUE(x_->open());
    }
    // The main menu in a window, up to the screenshot at 3 s of game time; it
    // runs on until the test ends (and on its own for a few minutes at most).
    std::unique_ptr<Started> Menu(const std::string& window) {
        auto game = std::make_unique<Started>(
            dir_.path(), "",
            "DISPLAY=" + xvfb_->display() + kSanitizer + " SDL_AUDIODRIVER=dummy LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8",
            window + " --fps 30 --scene \"Main Menu\" --seconds 300 --data-dir " + (dir_.path() / "data").string() +
                " --screenshot " + Shot().string() + " 3");
        EXPECT_TRUE(game->WaitForLog("Screenshot at 3", 60.0)) << game->log();
        return game;
    }
    std::filesystem::path Shot() const { return dir_.path() / "menu.png"; }
    // What the game's window shows, once it shows the whole menu (or the
    // last look at it after `seconds`).
    frontend::Picture OnScreen(XClient& x, Window w, double seconds = 10.0) {
        frontend::Picture seen;
        Started::WaitUntil(seconds, [&] {
            seen = x.Capture(w).value_or(frontend::Picture{});
            return seen.width > 0 && MenuButtonsMissing(seen).empty();
        });
        return seen;
    }

    std::optional<Xvfb> xvfb_;
    std::optional<XClient> x_;
    engine::testing::TempDir dir_;
};

TEST_F(RealWindowTest, AFullScreenRequestNothingCarriesOutLeavesTheWholeMenuInTheWindowItHas) {
    const auto game = Menu("--fullscreen");
    XClient& x = *x_;
    const Window w = x.Find("Gloamwick");
    ASSERT_NE(w, 0u) << game->log();
    const XClient::Size real = x.SizeOf(w);
    EXPECT_NE(game->log().find("Warning: Front end: the display did not make the window fill the screen; it stays " +
                               std::to_string(real.width) + "x" + std::to_string(real.height) + "\n"),
              std::string::npos)
        << game->log();
    // The game drew for the window it has: its picture is the window's size...
    const frontend::Picture drawn = Load(Shot());
    EXPECT_EQ(drawn.width, real.width);
    EXPECT_EQ(drawn.height, real.height);
    EXPECT_EQ(MenuButtonsMissing(drawn), "");
    // ...and the screen shows the whole menu in it.
    EXPECT_EQ(MenuButtonsMissing(OnScreen(x, w)), "");
}

TEST_F(RealWindowTest, ATooSmallWindowOpensAtTheSmallestReadableSizeAndAResizeKeepsThePictureWhole) {
    const auto game = Menu("--window 640x360");
    XClient& x = *x_;
    const Window w = x.Find("Gloamwick");
    ASSERT_NE(w, 0u) << game->log();
    // The smallest window in which the type scale's smallest text (28 on the
    // canvas) is 12 px or more on the screen.
    auto readable = [](int width, int height) { return std::min(width / 1920.0, height / 1080.0) * 28.0 >= 12.0; };
    const XClient::Size opened = x.SizeOf(w);
    EXPECT_TRUE(readable(opened.width, opened.height));
    EXPECT_FALSE(readable(opened.width - 1, opened.height + 1000));
    EXPECT_FALSE(readable(opened.width + 1000, opened.height - 1));
    EXPECT_NE(game->log().find("Warning: Front end: a 640x360 window would draw text under 12 px; it opens at " +
                               std::to_string(opened.width) + "x" + std::to_string(opened.height) +
                               ", the smallest that keeps every text readable\n"),
              std::string::npos)
        << game->log();
    // A window manager is asked to keep it at least that large.
    const auto minimum = x.MinimumSize(w);
    ASSERT_TRUE(minimum);
    EXPECT_EQ(minimum->width, opened.width);
    EXPECT_EQ(minimum->height, opened.height);
    EXPECT_EQ(Load(Shot()).width, opened.width);
    EXPECT_EQ(MenuButtonsMissing(OnScreen(x, w)), "");

    // Resized to other shapes, it letterboxes the whole menu in what it has.
    for (const XClient::Size size : {XClient::Size{1100, 800}, XClient::Size{1600, 620}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        x.Resize(w, size.width, size.height);
        const frontend::Picture seen = OnScreen(x, w);
        EXPECT_EQ(seen.width, size.width);
        EXPECT_EQ(seen.height, size.height);
        EXPECT_EQ(MenuButtonsMissing(seen), "");
    }
}

}  // namespace
