// Level 3 from the player's chair: the door he holds shut, and the room
// behind him with its three ways in. The room is dark: Drossa walking in is
// a shape with glinting eyes, and the flashlight lights what its beam falls
// on. She and the cupcakes are drawn through the player's camera, where a
// finger pointing the flashlight finds them.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"
#include "engine/ViewTable.h"
#include "frontend/Painter.h"
#include "frontend/Palette.h"
#include "frontend/views/Shapes.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

using C = engine::Color32;

// The player's views, as the level numbers them.
enum View { kFront = 0, kCenter = 1, kLeft = 2, kRight = 3 };

constexpr float kAmbient = 0.12f;
constexpr float kNear = 0.2f;
// The beam's half-angle, as a cosine (about 20 degrees), and its reach.
constexpr float kBeamCosine = 0.94f;
constexpr float kBeamReach = 20.0f;
// The room behind the player, in metres from his eye: its far wall, half its
// width, floor and ceiling, the way in where she comes from, the shelves.
constexpr float kWallDepth = 7.5f;
constexpr float kRoomHalfWidth = 3.0f;
constexpr float kFloor = -1.6f;
constexpr float kCeiling = 1.0f;
constexpr float kWayHalfWidth = 0.7f;
constexpr float kWayHeight = 2.1f;
constexpr float kShelfDepth = 4.0f;
constexpr float kShelfAside = 1.5f;
constexpr float kShelfHeight = -0.75f;

struct Beam {
    bool on = false;
    glm::vec3 from{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    // How lit a world point is, from the room's dark (kAmbient) up.
    float At(glm::vec3 point) const {
        if (!on) return kAmbient;
        glm::vec3 to = point - from;
        const float distance = glm::length(to);
        if (distance < 1e-4f || distance > kBeamReach) return kAmbient;
        const float along = glm::dot(to / distance, forward);
        const float cone = std::clamp((along - kBeamCosine) / (1.0f - kBeamCosine) * 1.5f, 0.0f, 1.0f);
        return kAmbient + (1.0f - kAmbient) * cone * (1.0f - 0.5f * distance / kBeamReach);
    }
};

// Canvas pixels per metre at one metre ahead.
float Focal(const engine::Camera& camera) { return kCanvasMidY / std::tan(glm::radians(camera.fieldOfView) * 0.5f); }

// A point `depth` ahead of the eye, `side` to the right, `up` above, on a
// straight view (the views are drawn settled; the characters move with the camera).
glm::vec2 Straight(float f, float depth, float side, float up) {
    return {kCanvasMidX + f * side / depth, kCanvasMidY + f * up / depth};
}

void DrawDoor(Painter& p, float progress) {
    const C wall{42, 36, 34, 255};
    p.Rect({0, 0}, {kCanvasW, kCanvasH}, Shade(wall, kAmbient * 3.0f));
    p.Rect({0, 0}, {kCanvasW, 140}, Shade({50, 40, 30, 255}, kAmbient * 3.0f));
    // The door fills most of the view from so close; the gap narrows as it closes.
    const float gap = 220.0f * (1.0f - std::clamp(progress, 0.0f, 100.0f) / 100.0f);
    p.Rect({420, 0}, {1500, 1060}, Shade({60, 44, 32, 255}, kAmbient * 3.0f));
    p.Rect({440, 0}, {440 + gap, 1040}, {2, 2, 3, 255});
    p.Rect({440 + gap, 0}, {1480, 1040}, Shade({96, 72, 52, 255}, kAmbient * 3.5f));
    p.Rect({520 + gap, 560}, {1400, 960}, Shade({84, 62, 44, 255}, kAmbient * 3.5f));
    p.Rect({520 + gap, 100}, {1400, 480}, Shade({84, 62, 44, 255}, kAmbient * 3.5f));
    p.Polygon(Ellipse({1420, 520}, {18, 18}, 10), Shade({180, 160, 90, 255}, kAmbient * 4.0f));
}

// What each of the room's three sides holds, so that a glance tells them
// apart even in the dark: the moonlit window on the left, the lamp-lit hall
// behind the arch at the centre, the wardrobe and its candle on the right.
void DrawLeftSide(Painter& p, float f) {
    const glm::vec2 w0 = Straight(f, kWallDepth, -2.6f, -0.4f);
    const glm::vec2 w1 = Straight(f, kWallDepth, -1.3f, 0.8f);
    const C moon{150, 176, 214, 255};
    p.Rect(w0 - glm::vec2{10, 10}, w1 + glm::vec2{10, 10}, Shade({60, 52, 46, 255}, kAmbient * 3.0f));
    p.Polygon({w0, {w0.x, w1.y}, w1, {w1.x, w0.y}},
              {Shade(moon, 0.55f), Shade(moon, 0.8f), Shade(moon, 0.8f), Shade(moon, 0.55f)});
    const glm::vec2 mid = (w0 + w1) * 0.5f;
    p.Rect({mid.x - 6, w0.y}, {mid.x + 6, w1.y}, {20, 20, 26, 255});
    p.Rect({w0.x, mid.y - 6}, {w1.x, mid.y + 6}, {20, 20, 26, 255});
    // Its light laid across the floor towards the chair.
    const glm::vec2 f0 = Straight(f, kWallDepth, -2.6f, kFloor);
    const glm::vec2 f1 = Straight(f, kWallDepth, -1.3f, kFloor);
    const glm::vec2 n0 = Straight(f, 3.0f, -2.2f, kFloor);
    const glm::vec2 n1 = Straight(f, 3.0f, -0.6f, kFloor);
    p.Polygon({f0, n0, n1, f1}, {{150, 176, 214, 40}, {150, 176, 214, 6}, {150, 176, 214, 6}, {150, 176, 214, 40}});
    // A bookcase against the right-hand wall.
    const glm::vec2 b0 = Straight(f, 5.5f, 1.6f, kFloor);
    const glm::vec2 b1 = Straight(f, 5.5f, 2.6f, 0.6f);
    p.Rect(b0, b1, Shade({70, 50, 34, 255}, kAmbient * 3.0f));
    for (int shelf = 1; shelf < 4; ++shelf) {
        const float y = b0.y + (b1.y - b0.y) * static_cast<float>(shelf) / 4.0f;
        p.Rect({b0.x + 8, y}, {b1.x - 8, y + 8}, Shade({40, 28, 20, 255}, kAmbient * 3.0f));
    }
}

void DrawCentreSide(Painter& p, float f, glm::vec2 way0, glm::vec2 way1) {
    // An arch over the way in, and the hall behind it lit by a far lamp.
    const float w = way1.x - way0.x;
    p.Rect(way0 - glm::vec2{w * 0.25f, 0}, {way1.x + w * 0.25f, way1.y + w * 0.2f},
           Shade({84, 72, 64, 255}, kAmbient * 3.0f));
    p.Polygon(Ellipse({(way0.x + way1.x) * 0.5f, way1.y}, {w * 0.5f, w * 0.35f}, 24), {2, 2, 3, 255});
    p.Polygon({way0, {way0.x, way1.y}, way1, {way1.x, way0.y}},
              {{40, 30, 18, 255}, {2, 2, 3, 255}, {2, 2, 3, 255}, {40, 30, 18, 255}});
    p.Polygon(Ellipse({(way0.x + way1.x) * 0.5f, way0.y + (way1.y - way0.y) * 0.55f}, {w * 0.08f, w * 0.08f}, 12),
              {200, 150, 80, 255});
    // A rug on the floor between the chair and the arch.
    const glm::vec2 r0 = Straight(f, 6.0f, -1.2f, kFloor);
    const glm::vec2 r1 = Straight(f, 6.0f, 1.2f, kFloor);
    const glm::vec2 r2 = Straight(f, 2.8f, 1.2f, kFloor);
    const glm::vec2 r3 = Straight(f, 2.8f, -1.2f, kFloor);
    p.Polygon({r0, r1, r2, r3}, Shade({110, 40, 36, 255}, kAmbient * 3.0f));
    // A clock on the wall.
    const glm::vec2 c = Straight(f, kWallDepth, 1.9f, 0.3f);
    p.Polygon(Ellipse(c, {f * 0.035f, f * 0.035f}, 18), Shade({180, 170, 140, 255}, kAmbient * 3.0f));
    p.Rect(c, c + glm::vec2{2, f * 0.025f}, {20, 20, 20, 255});
}

void DrawRightSide(Painter& p, float f) {
    // A wardrobe, one door ajar on the dark inside.
    const glm::vec2 a0 = Straight(f, 6.0f, -2.7f, kFloor);
    const glm::vec2 a1 = Straight(f, 6.0f, -1.3f, 0.8f);
    p.Rect(a0, a1, Shade({64, 44, 30, 255}, kAmbient * 3.0f));
    const float mid = (a0.x + a1.x) * 0.5f;
    p.Rect({mid - 2, a0.y + 6}, {mid + 2, a1.y - 6}, Shade({30, 20, 14, 255}, kAmbient * 3.0f));
    p.Rect({mid + 4, a0.y + 6}, {a1.x - 8, a1.y - 6}, {3, 2, 2, 255});
    // A candle on a stand by the wall, the room's one warm light.
    const glm::vec2 c = Straight(f, 5.0f, 2.0f, -0.4f);
    const glm::vec2 s0 = Straight(f, 5.0f, 1.7f, kFloor);
    const glm::vec2 s1 = Straight(f, 5.0f, 2.3f, -0.45f);
    p.Rect(s0, s1, Shade({60, 44, 30, 255}, kAmbient * 3.0f));
    engine::Color32 glow = palette::kAccent;
    glow.a = 18;
    for (int ring = 4; ring >= 1; --ring)
        p.Polygon(Ellipse(c + glm::vec2{0, f * 0.03f},
                          {f * 0.04f * static_cast<float>(ring), f * 0.04f * static_cast<float>(ring)}, 20),
                  glow);
    p.Rect(c - glm::vec2{f * 0.008f, 0}, c + glm::vec2{f * 0.008f, f * 0.03f}, {220, 210, 190, 255});
    p.Polygon(Ellipse(c + glm::vec2{0, f * 0.045f}, {f * 0.007f, f * 0.014f}, 10), {255, 210, 120, 255});
    // A painting above it.
    const glm::vec2 q0 = Straight(f, kWallDepth, 1.4f, 0.1f);
    const glm::vec2 q1 = Straight(f, kWallDepth, 2.4f, 0.8f);
    p.Rect(q0, q1, Shade({110, 90, 50, 255}, kAmbient * 3.5f));
    p.Rect(q0 + glm::vec2{6, 6}, q1 - glm::vec2{6, 6}, Shade({40, 50, 60, 255}, kAmbient * 3.5f));
}

// One of the room's three sides: its walls, the dark way in at the middle,
// two shelves either side, and what makes the side its own.
void DrawRoom(Painter& p, float f, View view) {
    const C tone = view == kCenter ? C{64, 60, 70, 255} : view == kLeft ? C{58, 66, 62, 255} : C{70, 62, 56, 255};
    const C far = Shade(tone, kAmbient * 2.0f);
    const C near = Shade(tone, kAmbient * 3.5f);
    const glm::vec2 wall0 = Straight(f, kWallDepth, -kRoomHalfWidth, kFloor);
    const glm::vec2 wall1 = Straight(f, kWallDepth, kRoomHalfWidth, kCeiling);
    p.Polygon({{0, 0}, wall0, {wall1.x, wall0.y}, {kCanvasW, 0}}, {near, far, far, near});
    p.Polygon({{0, kCanvasH}, {wall0.x, wall1.y}, wall1, {kCanvasW, kCanvasH}},
              {Shade(near, 0.6f), far, far, Shade(near, 0.6f)});
    p.Polygon({{0, 0}, {0, kCanvasH}, {wall0.x, wall1.y}, wall0}, {near, near, far, far});
    p.Polygon({{kCanvasW, 0}, {kCanvasW, kCanvasH}, wall1, {wall1.x, wall0.y}}, {near, near, far, far});
    p.Rect(wall0, wall1, far);
    const glm::vec2 way0 = Straight(f, kWallDepth, -kWayHalfWidth, kFloor);
    const glm::vec2 way1 = Straight(f, kWallDepth, kWayHalfWidth, kFloor + kWayHeight);
    if (view == kCenter) {
        DrawCentreSide(p, f, way0, way1);
    } else {
        p.Rect(way0 - glm::vec2{12, 0}, way1 + glm::vec2{12, 12}, Shade({70, 54, 40, 255}, kAmbient * 3.0f));
        p.Rect(way0, way1, {2, 2, 3, 255});
        if (view == kLeft)
            DrawLeftSide(p, f);
        else
            DrawRightSide(p, f);
    }
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 a = Straight(f, kShelfDepth, side * (kShelfAside - 0.35f), kShelfHeight);
        const glm::vec2 b = Straight(f, kShelfDepth, side * (kShelfAside + 0.35f), kShelfHeight + 0.06f);
        p.Rect({std::min(a.x, b.x), a.y}, {std::max(a.x, b.x), b.y}, Shade({90, 66, 44, 255}, kAmbient * 3.0f));
    }
}

// Drossa standing, her feet at `feet`, her head at `head`. `light` 0 is the
// room's dark; her eyes glint anyway.
void DrawDrossa(Painter& p, glm::vec2 feet, glm::vec2 head, float unit, bool gold, float light) {
    const float u = unit;
    const C skin = Shade(gold ? C{214, 176, 60, 255} : C{176, 160, 170, 255}, 0.15f + 0.85f * light);
    const C dress = Shade(gold ? C{150, 110, 30, 255} : C{70, 40, 62, 255}, 0.15f + 0.85f * light);
    const C hair = Shade({26, 18, 22, 255}, 0.3f + 0.7f * light);
    const glm::vec2 shoulders = head + glm::vec2{0.0f, -0.3f * u};
    p.Polygon({shoulders + glm::vec2{-0.22f * u, 0.0f}, feet + glm::vec2{-0.34f * u, 0.0f},
               feet + glm::vec2{0.34f * u, 0.0f}, shoulders + glm::vec2{0.22f * u, 0.0f}},
              dress);
    for (float side : {-1.0f, 1.0f})
        p.Polygon(
            {shoulders + glm::vec2{side * 0.2f * u, 0.0f}, shoulders + glm::vec2{side * 0.3f * u, -0.05f * u},
             shoulders + glm::vec2{side * 0.28f * u, -0.75f * u}, shoulders + glm::vec2{side * 0.22f * u, -0.75f * u}},
            skin);
    // Long hair behind the face.
    p.Polygon({head + glm::vec2{-0.17f * u, 0.14f * u}, head + glm::vec2{-0.21f * u, -0.45f * u},
               head + glm::vec2{0.21f * u, -0.45f * u}, head + glm::vec2{0.17f * u, 0.14f * u}},
              hair);
    p.Polygon(Ellipse(head, {0.12f * u, 0.16f * u}), skin);
    p.Polygon(Ellipse(head + glm::vec2{0.0f, 0.12f * u}, {0.15f * u, 0.08f * u}), hair);
    for (float side : {-1.0f, 1.0f}) {
        p.Polygon(Ellipse(head + glm::vec2{side * 0.05f * u, 0.02f * u}, {0.03f * u, 0.022f * u}, 10),
                  {255, 48, 36, 255});
        p.Polygon(Ellipse(head + glm::vec2{side * 0.05f * u, 0.02f * u}, {0.01f * u, 0.015f * u}, 8), {10, 4, 4, 255});
    }
    p.Polygon(Ellipse(head + glm::vec2{0.0f, -0.08f * u}, {0.05f * u, 0.02f * u}, 10), Shade({40, 8, 12, 255}, 1.0f));
}

// A cupcake, as big as the box the beam finds it by.
void DrawCupcake(Painter& p, glm::vec2 centre, float unit, float light) {
    const float u = unit;
    const float glow = std::max(light, kAmbient * 2.0f);
    p.Polygon({centre + glm::vec2{-0.15f * u, 0.0f}, centre + glm::vec2{-0.11f * u, -0.15f * u},
               centre + glm::vec2{0.11f * u, -0.15f * u}, centre + glm::vec2{0.15f * u, 0.0f}},
              Shade({170, 110, 60, 255}, glow));
    p.Polygon(Ellipse(centre + glm::vec2{0.0f, 0.04f * u}, {0.16f * u, 0.1f * u}), Shade({245, 130, 190, 255}, glow));
    p.Polygon(Ellipse(centre + glm::vec2{0.0f, 0.15f * u}, {0.035f * u, 0.035f * u}, 10),
              Shade({230, 30, 50, 255}, glow));
}

}  // namespace

void DrawNight(Painter& p, const engine::ViewTable& t) {
    const engine::GameObject* eyeObject = t.Object("Eye");
    const engine::Camera* camera = eyeObject ? eyeObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        p.Rect({0, 0}, {kCanvasW, kCanvasH}, {2, 2, 3, 255});
        return;
    }
    const bool gold = t.Value("drossaGold") != 0;
    if (t.Value("caught")) {
        // She has got the player: her face fills the view.
        p.Cached(gold ? "caught gold drossa" : "caught drossa", [&] {
            p.Rect({0, 0}, {kCanvasW, kCanvasH}, {4, 3, 4, 255});
            DrawDrossa(p, {kCanvasMidX, -3000}, {kCanvasMidX, 560}, 3600, gold, 0.9f);
        });
        return;
    }
    const float f = Focal(*camera);
    const int view = t.Value("view");
    if (t.Value("turning"))
        p.Rect({0, 0}, {kCanvasW, kCanvasH}, {10, 9, 10, 255});
    else if (view == kFront)
        DrawDoor(p, static_cast<float>(t.Value("door")));
    else
        p.Cached("room" + std::to_string(view) + " " + std::to_string(std::lround(f)),
                 [&] { DrawRoom(p, f, static_cast<View>(view)); });

    Beam beam;
    if (const engine::GameObject* b = t.Object("Beam"); b && b->activeInHierarchy())
        beam = {true, b->transform()->position(), b->transform()->forward()};
    auto project = [camera](glm::vec3 world) { return camera->WorldToScreenPoint(world); };
    auto unitAt = [&](glm::vec3 world) { return project(world + glm::vec3{0.0f, 1.0f, 0.0f}).y - project(world).y; };

    for (const auto& [name, ref] : t.objects) {
        if (name.rfind("Cupcake", 0) != 0) continue;
        const engine::GameObject* cupcake = ref.get();
        if (!cupcake || !cupcake->activeInHierarchy()) continue;
        const glm::vec3 at = cupcake->transform()->position();
        const glm::vec3 s = project(at);
        if (s.z > kNear) DrawCupcake(p, glm::vec2(s), unitAt(at), beam.At(at));
    }
    const engine::GameObject* drossa = t.Object("Drossa");
    const engine::GameObject* head = t.Object("Drossa Head");
    if (drossa && head && t.Value("drossaOut")) {
        const glm::vec3 top = head->transform()->position();
        const glm::vec3 h = project(top);
        const glm::vec3 feet = project(drossa->transform()->position());
        if (h.z > kNear && feet.z > kNear)
            DrawDrossa(p, glm::vec2(feet), glm::vec2(h), unitAt(top), gold, beam.At(top));
    }
    if (beam.on) {
        // Where the beam falls, a pool of light.
        const glm::vec3 spot = project(beam.from + beam.forward * 5.0f);
        if (spot.z > kNear) {
            p.Polygon(Ellipse(glm::vec2(spot), {f * 0.36f, f * 0.36f}, 28), C{255, 240, 200, 34});
            p.Polygon(Ellipse(glm::vec2(spot), {f * 0.18f, f * 0.18f}, 24), C{255, 245, 215, 40});
        }
    }
}

void DrawNightStill(Painter& p) {
    const float f = kCanvasMidY / std::tan(glm::radians(30.0f));
    DrawRoom(p, f, kCenter);
}

}  // namespace frontend
