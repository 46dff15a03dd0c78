// Level 2 from inside the vent: the tunnel ahead, or behind once the player
// has turned, its seams scrolling past while he crawls. The vent is dark:
// Quibbet creeping up behind is a shape with glinting eyes until the flash
// lights him; the phantom ahead is seen only while the game shows it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"
#include "engine/ViewTable.h"
#include "frontend/Painter.h"
#include "frontend/views/Shapes.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

using C = engine::Color32;

// The vent's inside about the player's eye, in metres: half its width, its
// floor and its ceiling; the seams between its sheets, and how far it is drawn.
constexpr float kHalfWidth = 0.6f;
constexpr float kFloor = -0.57f;
constexpr float kCeiling = 0.55f;
constexpr float kSeamEvery = 1.0f;
constexpr float kNear = 0.35f;
constexpr float kFar = 24.0f;
constexpr float kAmbient = 0.1f;
constexpr C kMetal{120, 124, 130, 255};

// The player's eye, looking down the vent the way he faces. The level's
// camera always looks ahead, so looking back is the same camera turned about.
struct Eye {
    const engine::Camera* camera;
    glm::vec3 at;
    bool back;

    // Canvas x and y of a world point as the player sees it, z its depth.
    glm::vec3 Project(glm::vec3 world) const {
        glm::vec3 rel = world - at;
        if (back) rel = {-rel.x, rel.y, -rel.z};
        return camera->WorldToScreenPoint(at + rel);
    }
    // A point of the vent `depth` ahead of the eye, `side` across, `up` above.
    glm::vec2 Vent(float depth, float side, float up) const {
        return glm::vec2(camera->WorldToScreenPoint(at + glm::vec3{depth, up, side}));
    }
    // Canvas pixels per metre at a world point.
    float Unit(glm::vec3 world) const { return Project(world + glm::vec3{0.0f, 1.0f, 0.0f}).y - Project(world).y; }
};

// The vent is lit only by what leaks in near the player, and by the flash,
// which carries far but fades with the square of the distance.
float Light(bool flashing, float depth) {
    const float ambient = kAmbient * std::clamp(2.6f / (depth + 0.6f), 0.15f, 2.8f);
    if (!flashing) return ambient;
    return std::clamp(ambient + 0.85f / (1.0f + 0.12f * depth * depth), kAmbient * 0.2f, 1.0f);
}

// A point of the vent `depth` ahead of the eye, `side` across, `up` above,
// on the canvas.
using VentPoint = std::function<glm::vec2(float depth, float side, float up)>;

// The four sheets of the vent, in bands down its length so that the light
// falls off into the dark, and the black at its far end.
void DrawWalls(Painter& p, const VentPoint& at, bool flashing) {
    constexpr int kBands = 14;
    auto depthOf = [](int i) {
        const float a = static_cast<float>(i) / static_cast<float>(kBands);
        return kNear + (kFar - kNear) * a * a;  // narrower bands near the eye, where the light changes most
    };
    struct Sheet {
        float s0, u0, s1, u1, tone;
    };
    // The floor catches the most light, the ceiling the least.
    const Sheet sheets[] = {{-kHalfWidth, kFloor, kHalfWidth, kFloor, 1.0f},
                            {-kHalfWidth, kCeiling, kHalfWidth, kCeiling, 0.7f},
                            {-kHalfWidth, kFloor, -kHalfWidth, kCeiling, 0.85f},
                            {kHalfWidth, kFloor, kHalfWidth, kCeiling, 0.85f}};
    for (const Sheet& w : sheets)
        for (int i = 0; i < kBands; ++i) {
            const float d0 = depthOf(i);
            const float d1 = depthOf(i + 1);
            const C c0 = Shade(kMetal, Light(flashing, d0) * w.tone);
            const C c1 = Shade(kMetal, Light(flashing, d1) * w.tone);
            p.Polygon({at(d0, w.s0, w.u0), at(d0, w.s1, w.u1), at(d1, w.s1, w.u1), at(d1, w.s0, w.u0)},
                      {c0, c0, c1, c1});
        }
    p.Polygon({at(kFar, -kHalfWidth, kFloor), at(kFar, -kHalfWidth, kCeiling), at(kFar, kHalfWidth, kCeiling),
               at(kFar, kHalfWidth, kFloor)},
              C{2, 2, 3, 255});
}

// The still walls come from a kept picture, made anew only when the eye has
// moved off the vent's line or the light has changed.
void DrawTunnel(Painter& p, const Eye& eye, bool flashing, float ventsX) {
    const VentPoint at = [&eye](float depth, float side, float up) { return eye.Vent(depth, side, up); };
    std::string key = flashing ? "vent lit" : "vent";
    for (const glm::vec2 corner : {at(kNear, -kHalfWidth, kFloor), at(kNear, kHalfWidth, kCeiling),
                                   at(kFar, -kHalfWidth, kFloor), at(kFar, kHalfWidth, kCeiling)})
        key += " " + std::to_string(std::lround(corner.x)) + "," + std::to_string(std::lround(corner.y));
    p.Cached(key, [&] { DrawWalls(p, at, flashing); });

    // The seams move with the vent's sheets, so crawling is seen; far ones first.
    const float direction = eye.back ? -1.0f : 1.0f;
    const float first = std::floor((eye.at.x - kFar - ventsX) / kSeamEvery);
    const float last = std::ceil((eye.at.x + kFar - ventsX) / kSeamEvery);
    std::vector<float> depths;
    for (float k = first; k <= last; k += 1.0f) {
        const float depth = (ventsX + k * kSeamEvery - eye.at.x) * direction;
        if (depth > kNear && depth < kFar) depths.push_back(depth);
    }
    std::sort(depths.begin(), depths.end(), [](float a, float b) { return a > b; });
    constexpr float t = 0.035f;
    for (float d : depths) {
        const C seam = Shade({150, 154, 160, 255}, Light(flashing, d) * 1.3f);
        const glm::vec2 o0 = eye.Vent(d, -kHalfWidth, kFloor);
        const glm::vec2 o1 = eye.Vent(d, kHalfWidth, kCeiling);
        const glm::vec2 i0 = eye.Vent(d, -kHalfWidth + t, kFloor + t);
        const glm::vec2 i1 = eye.Vent(d, kHalfWidth - t, kCeiling - t);
        const float x0 = std::min(o0.x, o1.x), x1 = std::max(o0.x, o1.x);
        const float ix0 = std::min(i0.x, i1.x), ix1 = std::max(i0.x, i1.x);
        p.Rect({x0, o0.y}, {x1, i0.y}, seam);
        p.Rect({x0, i1.y}, {x1, o1.y}, seam);
        p.Rect({x0, i0.y}, {ix0, i1.y}, seam);
        p.Rect({ix1, i0.y}, {x1, i1.y}, seam);
    }
}

// A crawler coming head first down the vent, its head at `head`, `unit`
// canvas pixels a metre. `light` 0 is the vent's dark; the eyes glint anyway.
void DrawCrawler(Painter& p, glm::vec2 head, float unit, C skin, C eye, float light) {
    const float u = unit;
    const C body = Shade(skin, 0.15f + 0.7f * light);
    const C face = Shade(skin, 0.18f + 0.82f * light);
    p.Polygon(Ellipse(head + glm::vec2{0.0f, -0.16f * u}, {0.4f * u, 0.26f * u}), body);
    for (float side : {-1.0f, 1.0f}) {
        p.Polygon(Ellipse(head + glm::vec2{side * 0.34f * u, -0.46f * u}, {0.1f * u, 0.06f * u}, 10), body);
        // The ears.
        p.Polygon({head + glm::vec2{side * 0.12f * u, 0.16f * u}, head + glm::vec2{side * 0.3f * u, 0.36f * u},
                   head + glm::vec2{side * 0.24f * u, 0.08f * u}},
                  body);
    }
    p.Polygon(Ellipse(head, {0.24f * u, 0.21f * u}), face);
    for (float side : {-1.0f, 1.0f}) {
        p.Polygon(Ellipse(head + glm::vec2{side * 0.09f * u, 0.05f * u}, {0.05f * u, 0.045f * u}, 12), eye);
        p.Polygon(Ellipse(head + glm::vec2{side * 0.09f * u, 0.05f * u}, {0.02f * u, 0.03f * u}, 8), {10, 10, 10, 255});
    }
    const C teeth = Shade({235, 230, 215, 255}, 0.3f + 0.7f * light);
    for (int i = -3; i <= 3; ++i) {
        const glm::vec2 at = head + glm::vec2{static_cast<float>(i) * 0.03f * u, -0.08f * u};
        p.Polygon(
            {at + glm::vec2{-0.014f * u, 0.0f}, at + glm::vec2{0.0f, -0.035f * u}, at + glm::vec2{0.014f * u, 0.0f}},
            teeth);
    }
}

// The golden cake, as big as the box a tap finds it by.
void DrawCake(Painter& p, glm::vec2 centre, float unit, float light) {
    const float u = unit;
    const float glow = std::max(light, 0.55f);
    p.Rect(centre + glm::vec2{-0.3f * u, -0.25f * u}, centre + glm::vec2{0.3f * u, 0.05f * u},
           Shade({150, 96, 44, 255}, glow));
    p.Rect(centre + glm::vec2{-0.3f * u, 0.05f * u}, centre + glm::vec2{0.3f * u, 0.2f * u},
           Shade({240, 196, 60, 255}, glow));
    p.Rect(centre + glm::vec2{-0.025f * u, 0.2f * u}, centre + glm::vec2{0.025f * u, 0.34f * u},
           Shade({230, 220, 200, 255}, glow));
    p.Polygon(Ellipse(centre + glm::vec2{0.0f, 0.38f * u}, {0.03f * u, 0.05f * u}, 10), {255, 210, 80, 255});
}

struct Seen {
    float depth;
    int what;  // 0 Quibbet, 1 the phantom, 2 the cake
    glm::vec2 at;
    float unit;
};

constexpr C kQuibbetSkin{118, 84, 60, 255};
constexpr C kGoldSkin{214, 176, 60, 255};
constexpr C kQuibbetEye{255, 226, 60, 255};
constexpr C kPhantomSkin{186, 204, 228, 215};
constexpr C kPhantomEye{170, 250, 255, 255};

}  // namespace

void DrawVent(Painter& p, const engine::ViewTable& t) {
    const engine::GameObject* eyeObject = t.Object("Eye");
    const engine::Camera* camera = eyeObject ? eyeObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        p.Rect({0, 0}, {kCanvasW, kCanvasH}, {2, 2, 3, 255});
        return;
    }
    const Eye eye{camera, eyeObject->transform()->position(), t.Value("facing") == 1};
    const bool flashing = t.Value("flashing") != 0;
    const C quibbetSkin = t.Value("quibbetGold") ? kGoldSkin : kQuibbetSkin;
    auto shown = [&](const char* name) -> const engine::GameObject* {
        const engine::GameObject* g = t.Object(name);
        return g && g->activeInHierarchy() ? g : nullptr;
    };

    // Whoever has got the player fills the view, whichever way he faces.
    // The close-up holds still, so it is one kept picture.
    if (t.Value("quibbetCaught")) {
        p.Cached(t.Value("quibbetGold") ? "caught gold quibbet" : "caught quibbet", [&] {
            p.Rect({0, 0}, {kCanvasW, kCanvasH}, {6, 5, 5, 255});
            DrawCrawler(p, {kCanvasMidX, 560}, 2600, quibbetSkin, kQuibbetEye, 0.9f);
        });
        return;
    }
    if (t.Value("phantomCaught")) {
        p.Cached("caught phantom", [&] {
            p.Rect({0, 0}, {kCanvasW, kCanvasH}, {6, 6, 8, 255});
            DrawCrawler(p, {kCanvasMidX, 560}, 2600, kPhantomSkin, kPhantomEye, 0.9f);
        });
        return;
    }
    // Mid-turn the view sweeps past the vent's wall.
    if (t.Value("turning")) {
        p.Rect({0, 0}, {kCanvasW, kCanvasH}, Shade(kMetal, kAmbient * 0.6f));
        return;
    }

    const engine::GameObject* vents = t.Object("Vents");
    DrawTunnel(p, eye, flashing, vents ? vents->transform()->position().x : 0.0f);

    // Quibbet comes from behind, the phantom and the cake lie ahead.
    std::vector<Seen> seen;
    auto add = [&](const engine::GameObject* g, int what) {
        if (!g) return;
        const glm::vec3 at = g->transform()->position();
        const glm::vec3 s = eye.Project(at);
        if (s.z > kNear) seen.push_back({s.z, what, glm::vec2(s), eye.Unit(at)});
    };
    if (eye.back) {
        add(shown("Quibbet"), 0);
    } else {
        add(shown("Phantom Quibbet"), 1);
        add(shown("Cake"), 2);
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.depth > b.depth; });
    for (const Seen& s : seen) {
        const float light = Light(flashing, s.depth);
        switch (s.what) {
            // The flash is aimed at whoever is there: he stands out of the
            // walls' dark, which fades faster behind him.
            case 0:
                DrawCrawler(p, s.at, s.unit, quibbetSkin, kQuibbetEye, flashing ? std::max(light, 0.85f) : 0.0f);
                break;
            case 1: DrawCrawler(p, s.at, s.unit, kPhantomSkin, kPhantomEye, std::max(light, 0.85f)); break;
            default: DrawCake(p, s.at, s.unit, light); break;
        }
    }
}

void DrawVentStill(Painter& p) {
    // Down the vent from its middle, as a 70-degree camera sees it.
    const float f = kCanvasMidY / std::tan(glm::radians(35.0f));
    DrawWalls(
        p,
        [f](float depth, float side, float up) {
            return glm::vec2{kCanvasMidX + f * side / depth, kCanvasMidY + f * up / depth};
        },
        true);
}

}  // namespace frontend
