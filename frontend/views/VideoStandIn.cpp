#include "frontend/views/VideoStandIn.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Debug.h"
#include "engine/Localization.h"
#include "engine/UI/RawImage.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/Painter.h"
#include "frontend/Palette.h"
#include "frontend/views/Shapes.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

using C = engine::Color32;

// The studio whose card opens the game, as its intro scene is named.
constexpr const char* kStudio = "TamselGames";
// Used both as the JSON file's name, for the keys, and as the table's name when a line is looked
// up, so the two must stay the same.
constexpr const char* kSubtitleTable = "Cinematics";

constexpr C kInk = palette::kInk;
constexpr C kAccent = palette::kAccent;
constexpr C kText = palette::kText;
constexpr C kDanger = palette::kDanger;

std::uint8_t Alpha(float a) { return static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f); }
// The colour's own alpha scales the given one, so an opaque colour at 0.5 gives 127 after
// truncation.
C WithAlpha(C c, float a) { return {c.r, c.g, c.b, Alpha(a * static_cast<float>(c.a) / 255.0f)}; }

// 0 to 1 over [from, to], clamped.
float Ramp(double t, double from, double to) {
    // An empty or reversed span counts as already finished, which also avoids a division by zero.
    // With a span of 0.2 to 1.0, a time of 0.6 gives 0.5.
    return to <= from ? 1.0f : static_cast<float>(std::clamp((t - from) / (to - from), 0.0, 1.0));
}

// A line that is too wide for the screen, split at the space nearest its middle.
std::vector<std::string> Lines(const std::string& text, float size, float width) {
    if (static_cast<float>(text.size()) * size * 0.55f <= width) return {text};
    std::size_t best = std::string::npos;
    for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
        if (best == std::string::npos || std::abs(static_cast<long>(i) - static_cast<long>(text.size() / 2)) <
                                             std::abs(static_cast<long>(best) - static_cast<long>(text.size() / 2)))
            best = i;
    if (best == std::string::npos) return {text};
    return {text.substr(0, best), text.substr(best + 1)};
}

// The studio's card: an ember kindles, the name comes up out of the dark
// beside it and the whole card goes out again.
void StudioCard(Painter& p, glm::vec2 min, glm::vec2 max, double t, double length, float alpha) {
    const glm::vec2 c = (min + max) * 0.5f;
    const float h = max.y - min.y;
    const float out = 1.0f - Ramp(t, length - 1.2, length);
    const float kindle = Ramp(t, 0.2, 1.0) * out;
    const float name = Ramp(t, 0.6, 1.6) * out;
    // The flame breathes a little, as a candle does.
    const float flicker = 0.85f + 0.15f * static_cast<float>(std::sin(t * 11.0) * std::sin(t * 3.7));
    const glm::vec2 flame = c + glm::vec2{-h * 0.36f, h * 0.02f};
    for (int ring = 5; ring >= 1; --ring) {
        const float r = h * 0.05f * static_cast<float>(ring) * (0.9f + 0.1f * flicker);
        p.Polygon(Ellipse(flame, {r, r}, 28), WithAlpha(kAccent, alpha * kindle * 0.09f));
    }
    p.Polygon(Ellipse(flame, {h * 0.018f, h * 0.04f * flicker}, 16), WithAlpha({255, 214, 140, 255}, alpha * kindle));
    p.Rect(flame + glm::vec2{-h * 0.012f, -h * 0.11f}, flame + glm::vec2{h * 0.012f, -h * 0.035f},
           WithAlpha({120, 110, 96, 255}, alpha * kindle));
    const float size = h * 0.09f;
    p.Label(kStudio, c + glm::vec2{h * 0.06f, size * 0.6f}, size, WithAlpha(kText, alpha * name));
    // An underline drawn out from the middle.
    const float reach = h * 0.42f * Ramp(t, 1.0, 2.2);
    p.Rect(c + glm::vec2{h * 0.06f - reach, -size * 0.75f},
           c + glm::vec2{h * 0.06f + reach, -size * 0.75f + h * 0.004f}, WithAlpha(kAccent, alpha * name * 0.8f));
}

// The computer's feed of the office door: the door as the camera sees it,
// worse the further it has given way.
void DoorFeed(Painter& p, glm::vec2 min, glm::vec2 max, const std::string& state, double t, float alpha) {
    const glm::vec2 size = max - min;
    auto at = [&](float x, float y) { return min + glm::vec2{x * size.x, y * size.y}; };
    const int stage = state == "Door Opening" ? 3 : state == "Door Breaking" ? 2 : state == "Door Strained" ? 1 : 0;
    const C wall{34, 46, 38, 255};
    p.Rect(min, max, WithAlpha(wall, alpha));
    p.Rect(at(0.0f, 0.0f), at(1.0f, 0.18f), WithAlpha({22, 30, 25, 255}, alpha));
    // The door, pushed in more and more.
    const float gap = stage == 3 ? 0.16f : stage == 2 ? 0.05f : 0.0f;
    p.Rect(at(0.36f, 0.12f), at(0.64f, 0.9f), WithAlpha({10, 12, 11, 255}, alpha));
    const float shake = stage >= 1 ? 0.004f * static_cast<float>(std::sin(t * (stage * 20.0))) : 0.0f;
    p.Polygon({at(0.36f + gap + shake, 0.12f), at(0.36f + gap + shake, 0.9f), at(0.64f + shake, 0.9f),
               at(0.64f + shake, 0.12f)},
              WithAlpha({62, 78, 66, 255}, alpha));
    p.Polygon(Ellipse(at(0.6f + shake, 0.5f), {size.y * 0.02f, size.y * 0.02f}, 8),
              WithAlpha({120, 140, 110, 255}, alpha));
    if (stage >= 2) {
        // Cracks across the panels.
        for (float y : {0.35f, 0.62f})
            p.Polygon({at(0.42f + gap, y), at(0.5f, y + 0.06f), at(0.58f, y - 0.02f), at(0.5f, y + 0.03f)},
                      WithAlpha({8, 10, 9, 255}, alpha));
    }
    if (stage == 3) {
        // Eyes in the gap.
        for (float x : {0.372f, 0.388f})
            p.Polygon(Ellipse(at(x + gap * 0.2f, 0.62f), {size.y * 0.012f, size.y * 0.01f}, 8),
                      WithAlpha({255, 220, 60, 255}, alpha));
    }
    // The recording lamp, red once the door is in danger.
    const bool blink = std::fmod(t, 1.0) < 0.5;
    if (blink)
        p.Polygon(Ellipse(at(0.06f, 0.88f), {size.y * 0.025f, size.y * 0.025f}, 10),
                  WithAlpha(stage >= 1 ? kDanger : C{120, 200, 120, 255}, alpha));
}

}  // namespace

void VideoStandIn::Grain(Painter& p, glm::vec2 min, glm::vec2 max, std::int64_t frame, std::uint8_t alpha,
                         std::optional<SDL_Color> under, std::uint8_t cover) {
    const SDL_FPoint a = p.ToScreen({min.x, max.y});
    const SDL_FPoint b = p.ToScreen({max.x, min.y});
    const int x0 = static_cast<int>(std::lround(a.x));
    const int y0 = static_cast<int>(std::lround(a.y));
    const SDL_Rect dst{x0, y0, static_cast<int>(std::lround(b.x)) - x0, static_cast<int>(std::lround(b.y)) - y0};
    grain_.Draw(dst, frame, alpha, under, cover);
}

void VideoStandIn::Draw(Painter& p, const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot) {
    const float alpha = std::clamp(image.color().a, 0.0f, 1.0f);
    const engine::Rect r = image.rect();
    const glm::vec2 min = pivot + glm::vec2{r.xMin(), r.yMin()};
    const glm::vec2 max = pivot + glm::vec2{r.xMax(), r.yMax()};
    const std::string& name = video.clip->name();
    const double t = video.time();
    const double length = video.length();

    if (name == "intro") {
        p.Rect(min, max, WithAlpha(kInk, alpha));
        StudioCard(p, min, max, t, length, alpha);
        Grain(p, min, max, video.frame(), Alpha(alpha * 0.05f));
        return;
    }
    if (name.rfind("Door ", 0) == 0) {
        DoorFeed(p, min, max, name, t, alpha);
        Grain(p, min, max, video.frame(), Alpha(alpha * 0.22f));
        return;
    }
    if (name == "final_trailer") {
        // The game's own pictures one after another, each out of and back
        // into black, with the subtitles along the bottom; the title last.
        constexpr int kStills = 4;
        const double slide = length / (kStills + 1);
        const int index = slide > 0.0 ? std::clamp(static_cast<int>(t / slide), 0, kStills) : kStills;
        const double local = t - index * slide;
        const float shown = Ramp(local, 0.0, 0.8) * (1.0f - Ramp(local, slide - 0.8, slide));
        if (index < kStills) {
            // A whole opaque picture: the black under it would never show.
            p.Cached("still" + std::to_string(index), [&p, index] { DrawStill(p, index); });
        } else {
            p.Rect(min, max, {0, 0, 0, Alpha(alpha)});
            p.Label("Gloamwick", (min + max) * 0.5f + glm::vec2{0.0f, 70.0f}, 96.0f, kAccent);
        }
        p.Rect(min, max, {0, 0, 0, Alpha(1.0f - shown * alpha)});
        Grain(p, min, max, video.frame(), Alpha(alpha * 0.06f));

        if (!subtitlesRead_) {
            subtitlesRead_ = true;
            if (auto keys = engine::LocalizationSettings::TableKeys(kSubtitleTable))
                subtitles_ = std::move(*keys);
            else
                engine::Debug::LogWarning("Front end: the subtitle table cannot be read; the trailer runs without it");
        }
        if (!subtitles_.empty() && length > 0.0) {
            // Spread over the trailer, each in the middle of its share.
            const double share = length / static_cast<double>(subtitles_.size());
            const auto i = std::min(subtitles_.size() - 1, static_cast<std::size_t>(t / share));
            const double in = t - static_cast<double>(i) * share;
            const float a = Ramp(in, share * 0.15, share * 0.2) * (1.0f - Ramp(in, share * 0.8, share * 0.85));
            if (a > 0.0f) {
                const std::string line =
                    engine::LocalizationSettings::GetLocalizedString(kSubtitleTable, subtitles_[i]);
                const auto lines = Lines(line, 40.0f, (max.x - min.x) * 0.85f);
                float y = min.y + 60.0f + 52.0f * static_cast<float>(lines.size());
                for (const std::string& l : lines) {
                    p.Label(l, {(min.x + max.x) * 0.5f, y}, 40.0f, WithAlpha(kText, a * alpha));
                    y -= 52.0f;
                }
            }
        }
        return;
    }
    // The static, and any other clip: moving static, on its dark ground in
    // one picture that fades in as a whole.
    Grain(p, min, max, video.frame(), Alpha(0.55f), SDL_Color{20, 22, 26, 255}, Alpha(alpha));
    // A rolling band, as a lost signal has.
    const float band = static_cast<float>(std::fmod(t * 0.6, 1.0));
    const float y = max.y - (max.y - min.y) * band;
    p.Rect({min.x, y - 40.0f}, {max.x, y}, WithAlpha({200, 200, 210, 255}, alpha * 0.08f));
}

}  // namespace frontend
