// What lies under a start-up window's veil is drawn from a kept picture:
// the frames show exactly what a fresh drawing shows, before and after
// something under the veil changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI/Image.h"
#include "frontend/Frontend.h"
#include "frontend/OffscreenShot.h"
#include "game/frontend/StartUpWindowsSeen.h"
#include "support/Pointer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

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
    ASSERT_TRUE(notice && notice->activeInHierarchy());

    // One front end at a time: each owns the font library while it lives.
    int shot = 0;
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
    kept.reset();
    const frontend::Picture after = fresh();

    for (const frontend::Picture& frame : frames) EXPECT_EQ(Differing(frame, before), 0);
    EXPECT_GT(Differing(after, before), 200);
    for (const frontend::Picture& frame : changed) EXPECT_EQ(Differing(frame, after), 0);
}

}  // namespace
