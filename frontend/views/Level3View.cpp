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
float Focal(const engine::Camera& camera) {
    return 540.0f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
}

// A point `depth` ahead of the eye, `side` to the right, `up` above, on a
// straight view (the views are drawn settled; the characters move with the camera).
glm::vec2 Straight(float f, float depth, float side, float up) {
    return {960.0f + f * side / depth, 540.0f + f * up / depth};
}

void DrawDoor(Painter& p, float progress) {
    const C wall{42, 36, 34, 255};
    p.Rect({0, 0}, {1920, 1080}, Shade(wall, kAmbient * 3.0f));
    p.Rect({0, 0}, {1920, 140}, Shade({50, 40, 30, 255}, kAmbient * 3.0f));
    // The door fills most of the view from so close; the gap narrows as it closes.
    const float gap = 220.0f * (1.0f - std::clamp(progress, 0.0f, 100.0f) / 100.0f);
    p.Rect({420, 0}, {1500, 1060}, Shade({60, 44, 32, 255}, kAmbient * 3.0f));
    p.Rect({440, 0}, {440 + gap, 1040}, {2, 2, 3, 255});
    p.Rect({440 + gap, 0}, {1480, 1040}, Shade({96, 72, 52, 255}, kAmbient * 3.5f));
    p.Rect({520 + gap, 560}, {1400, 960}, Shade({84, 62, 44, 255}, kAmbient * 3.5f));
    p.Rect({520 + gap, 100}, {1400, 480}, Shade({84, 62, 44, 255}, kAmbient * 3.5f));
    p.Polygon(Ellipse({1420, 520}, {18, 18}, 10), Shade({180, 160, 90, 255}, kAmbient * 4.0f));
}

// One of the room's three sides: its walls, the dark way in at the middle,
// two shelves either side.
void DrawRoom(Painter& p, float f, View view) {
    const C tone = view == kCenter ? C{64, 60, 70, 255} : view == kLeft ? C{58, 66, 62, 255} : C{70, 62, 56, 255};
    const C far = Shade(tone, kAmbient * 2.0f);
    const C near = Shade(tone, kAmbient * 3.5f);
    const glm::vec2 wall0 = Straight(f, kWallDepth, -kRoomHalfWidth, kFloor);
    const glm::vec2 wall1 = Straight(f, kWallDepth, kRoomHalfWidth, kCeiling);
    p.Polygon({{0, 0}, wall0, {wall1.x, wall0.y}, {1920, 0}}, {near, far, far, near});
    p.Polygon({{0, 1080}, {wall0.x, wall1.y}, wall1, {1920, 1080}}, {Shade(near, 0.6f), far, far, Shade(near, 0.6f)});
    p.Polygon({{0, 0}, {0, 1080}, {wall0.x, wall1.y}, wall0}, {near, near, far, far});
    p.Polygon({{1920, 0}, {1920, 1080}, wall1, {wall1.x, wall0.y}}, {near, near, far, far});
    p.Rect(wall0, wall1, far);
    const glm::vec2 way0 = Straight(f, kWallDepth, -kWayHalfWidth, kFloor);
    const glm::vec2 way1 = Straight(f, kWallDepth, kWayHalfWidth, kFloor + kWayHeight);
    p.Rect(way0, way1, {2, 2, 3, 255});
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
        p.Polygon({shoulders + glm::vec2{side * 0.2f * u, 0.0f}, shoulders + glm::vec2{side * 0.3f * u, -0.05f * u},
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
    p.Polygon(Ellipse(centre + glm::vec2{0.0f, 0.15f * u}, {0.035f * u, 0.035f * u}, 10), Shade({230, 30, 50, 255}, glow));
}

}  // namespace

void DrawNight(Painter& p, const engine::ViewTable& t) {
    const engine::GameObject* eyeObject = t.Object("Eye");
    const engine::Camera* camera = eyeObject ? eyeObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        p.Rect({0, 0}, {1920, 1080}, {2, 2, 3, 255});
        return;
    }
    const bool gold = t.Value("drossaGold") != 0;
    if (t.Value("caught")) {
        // She has got the player: her face fills the view.
        p.Rect({0, 0}, {1920, 1080}, {4, 3, 4, 255});
        DrawDrossa(p, {960, -3000}, {960, 560}, 3600, gold, 0.9f);
        return;
    }
    const float f = Focal(*camera);
    const int view = t.Value("view");
    if (t.Value("turning"))
        p.Rect({0, 0}, {1920, 1080}, {10, 9, 10, 255});
    else if (view == kFront)
        DrawDoor(p, static_cast<float>(t.Value("door")));
    else
        DrawRoom(p, f, static_cast<View>(view));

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

}  // namespace frontend
