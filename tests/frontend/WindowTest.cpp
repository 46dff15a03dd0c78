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
#include "support/TestEngine.h"
#include "support/Xvfb.h"

namespace {

using engine::testing::Xvfb;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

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
    const std::string cmd = "env DISPLAY=" + display + kSanitizer +
                            " SDL_AUDIODRIVER=dummy LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 " +
                            GLOAMWICK_BINARY + " --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                            " " + args + " 2>&1";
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
// pixels; the test window is 16:9, so there is no letterbox.
struct Box {
    int x0, y0, x1, y1;
};
Box ToPixels(const engine::Rect& r, const frontend::Picture& p) {
    const float sx = static_cast<float>(p.width) / 1920.0f;
    const float sy = static_cast<float>(p.height) / 1080.0f;
    return {static_cast<int>(r.xMin() * sx), static_cast<int>((1080.0f - r.yMax()) * sy),
            static_cast<int>(r.xMax() * sx), static_cast<int>((1080.0f - r.yMin()) * sy)};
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
    const Box newGame = ToPixels(CanvasRectOf("Main Menu", "New Game"), menu);
    const Box quit = ToPixels(CanvasRectOf("Main Menu", "Quit"), menu);
    const int area = (newGame.x1 - newGame.x0) * (newGame.y1 - newGame.y0);
    auto plate = [](engine::Color32 c) { return c.r > 25 && c.r < 60 && c.b > 30 && c.b < 70; };
    // The button's plate fills its rectangle, and the screen to its left is dark.
    EXPECT_GT(Count(menu, newGame, plate), area / 2);
    EXPECT_GT(Count(menu, quit, plate), area / 2);
    const Box beside{newGame.x0 - 24, newGame.y0, newGame.x0 - 4, newGame.y1};
    EXPECT_EQ(Count(menu, beside, plate), 0);
    // Its caption is drawn on it: "New Game" spreads twice as wide as "Quit".
    const int newGameText = BrightSpan(menu, newGame);
    const int quitText = BrightSpan(menu, quit);
    EXPECT_GT(quitText, 5);
    EXPECT_GT(newGameText, quitText * 3 / 2);
    EXPECT_LT(newGameText, newGame.x1 - newGame.x0);
}

TEST_F(WindowTest, AVisitorIsSeenAtTheDoorThePlayerLooksAtAndNotAtTheOther) {
    // Charge the first cell past a fifth of the night, shocking the door
    // between holds, then look at both doors once Grumbo has come.
    const auto script = Script(
        "1 click To PC\n2 down Cell 1\n12 up Cell 1\n12.5 click Shock\n13 down Cell 1\n24 up Cell 1\n"
        "24.5 click Shock\n25 down Cell 1\n36 up Cell 1\n36.5 click Shock\n37 down Cell 1\n48 up Cell 1\n"
        "48.5 click Shock\n49 down Cell 1\n52 up Cell 1\n60.5 click Shock\n72.5 click Shock\n"
        "76 click To Center\n77 click To Left\n78.5 click To Center\n79.2 click To Right\n");
    const WindowRun run = RunWindowed(xvfb_->display(), "--fps 30 --seed 7 --scene \"Level 1\" --seconds 80.5 --data-dir " +
                                                     File("data").string() + " --input " + script.string() +
                                                     Shot("desk.png", 76.5) + Shot("left.png", 78.0) +
                                                     Shot("right.png", 80.0));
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
    const WindowRun run = RunWindowed(xvfb_->display(), "--fps 30 --seed 7 --scene \"Level 1\" --seconds 86 --data-dir " +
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

}  // namespace
