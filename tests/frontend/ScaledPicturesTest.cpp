// Pictures drawn scaled come from copies kept at their drawn size on the
// software renderer: every frame shows exactly what the scaled copy itself
// shows, whatever the picture's format, modes and place.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/ScaledPictures.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 100;

struct Case {
    std::string name;
    Uint32 format;  // of the picture: opaque, or with alpha
    SDL_FRect dst;
    Uint8 r, g, b, a;  // the draw's colour and alpha mods
};

// An outlined 32-pixel plate with a see-through band in its middle: cut by
// scaling wherever the samples fall.
SDL_Texture* MakePlate(SDL_Renderer* renderer, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, format);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            const Uint8 alpha = edge ? 255 : (y > 12 && y < 20 ? 40 : 200);
            const Uint32 p =
                SDL_MapRGBA(s->format, edge ? 240 : static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 7), 120, alpha);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = p;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

// A background no two neighbours share, so that a stray or missing pixel shows.
void Background(SDL_Renderer* renderer) {
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x), static_cast<Uint8>(y * 2), 60, 255);
            const SDL_Rect cell{x, y, 4, 4};
            SDL_RenderFillRect(renderer, &cell);
        }
}

std::vector<Uint32> Pixels(SDL_Renderer* renderer, SDL_Surface* target) {
    SDL_RenderFlush(renderer);
    std::vector<Uint32> out(static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out[static_cast<std::size_t>(y * kWidth + x)] =
                static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
    return out;
}

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

const std::vector<Case> kCases = {
    {"opaque, shrunk to a sliver", SDL_PIXELFORMAT_RGB888, {11.56f, 23.44f, 26.89f, 4.89f}, 75, 75, 75, 255},
    {"opaque, grown", SDL_PIXELFORMAT_RGB888, {3.2f, 5.7f, 90.4f, 61.3f}, 255, 255, 255, 255},
    {"with alpha, tinted and faded", SDL_PIXELFORMAT_ABGR8888, {20.9f, 9.1f, 47.5f, 33.3f}, 200, 90, 40, 130},
    {"with alpha, shrunk", SDL_PIXELFORMAT_ARGB8888, {100.0f, 60.0f, 21.0f, 13.0f}, 255, 255, 255, 255},
    {"with alpha, shrunk, tinted", SDL_PIXELFORMAT_ARGB8888, {100.0f, 60.0f, 21.0f, 13.0f}, 254, 255, 255, 255},
    {"with alpha in the other order, shrunk",
     SDL_PIXELFORMAT_ABGR8888,
     {100.0f, 60.0f, 21.0f, 13.0f},
     255,
     255,
     255,
     255},
    {"left of the output", SDL_PIXELFORMAT_ABGR8888, {-7.3f, 40.2f, 50.1f, 30.6f}, 255, 255, 255, 255},
};

// A plate's nine-slice layout: corners as they are, the rest stretched.
void Sliced(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& at) {
    const int src[4] = {0, 6, 26, 32};
    const float out = 3.4f;
    const float xs[4] = {at.x, at.x + out, at.x + at.w - out, at.x + at.w};
    const float ys[4] = {at.y, at.y + out, at.y + at.h - out, at.y + at.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect from{src[col], src[row], src[col + 1] - src[col], src[row + 1] - src[row]};
            const SDL_FRect to{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (to.w > 0.0f && to.h > 0.0f) SDL_RenderCopyF(renderer, texture, &from, &to);
        }
}

class ScaledPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(target_);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_TRUE(renderer_) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (target_) SDL_FreeSurface(target_);
    }
    // The frame `draw` makes over the background, as it is read back.
    std::vector<Uint32> Frame(const std::function<void()>& draw) {
        Background(renderer_);
        draw();
        return Pixels(renderer_, target_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(ScaledPicturesTest, AKeptPictureShowsWhatTheScaledCopyShowsFrameAfterFrame) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_Texture* plate = MakePlate(renderer_, c.format);
        ASSERT_TRUE(plate) << SDL_GetError();
        SDL_SetTextureColorMod(plate, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(plate, c.a);
        const std::vector<Uint32> whole = Frame([&] { SDL_RenderCopyF(renderer_, plate, nullptr, &c.dst); });
        const std::vector<Uint32> sliced = Frame([&] { Sliced(renderer_, plate, c.dst); });
        {
            frontend::ScaledPictures kept(renderer_);
            // The first frame makes the copies, the next ones use them; the
            // picture's own modes stay as the draw set them.
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE("frame " + std::to_string(frame));
                EXPECT_EQ(Differing(Frame([&] { SDL_RenderCopyF(renderer_, kept.Fit(plate, c.dst), nullptr, &c.dst); }),
                                    whole),
                          0);
                EXPECT_EQ(Differing(Frame([&] {
                                        kept.Draw(plate, c.dst, 1,
                                                  [&](const SDL_FRect& at) { Sliced(renderer_, plate, at); });
                                    }),
                                    sliced),
                          0);
                kept.EndFrame();
            }
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetTextureColorMod(plate, &r, &g, &b);
            SDL_GetTextureAlphaMod(plate, &a);
            EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{c.r, c.g, c.b, c.a}));
        }
        SDL_DestroyTexture(plate);
    }
}

}  // namespace
