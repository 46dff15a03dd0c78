// Level 1 from the player's seat: the wall and desk ahead, the two side
// doors, the space under the desk, and the three of them where a player
// looking there would see them. The halls are dark: a visitor at a door is a
// shape with glinting eyes until the flashlight lights him.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ViewTable.h"
#include "frontend/Painter.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

// The seat's positions and the visitors' sides, as the level numbers them.
enum Seat { kCenter = 0, kLeft = 1, kRight = 2, kHide = 3, kPc = 4 };
enum Side { kNone = 0, kSideLeft = 1, kSideRight = 2 };
enum class Figure { Grumbo, GoldenGrumbo, Ruskel, Vantrel };

using C = engine::Color32;

// The monitor's glass on the desk, 16:9 like the canvas.
constexpr glm::vec2 kScreenMin{784, 362};
constexpr glm::vec2 kScreenMax{1136, 560};

C Shade(C c, float light) {
    auto f = [light](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * light, 0.0f, 255.0f));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radius, int sides = 20) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(sides) * 6.2831853f;
        out.push_back(centre + glm::vec2{std::cos(a) * radius.x, std::sin(a) * radius.y});
    }
    return out;
}

// A figure standing with its feet at `feet`, `height` canvas pixels tall.
// `light` 0 is the dark of the hall, 1 full light; the eyes glint either way.
void DrawFigure(Painter& p, Figure who, glm::vec2 feet, float height, float light) {
    const float u = height / 10.0f;
    const float body = 0.18f + 0.82f * light;
    C skin{};
    C eye{};
    glm::vec2 size{};
    switch (who) {
        case Figure::Grumbo: skin = {125, 82, 48, 255}; eye = {245, 240, 225, 255}; size = {3.2f, 7.0f}; break;
        case Figure::GoldenGrumbo: skin = {214, 176, 60, 255}; eye = {255, 250, 220, 255}; size = {3.2f, 7.0f}; break;
        case Figure::Ruskel: skin = {92, 104, 128, 255}; eye = {255, 60, 50, 255}; size = {1.6f, 8.6f}; break;
        case Figure::Vantrel: skin = {120, 32, 30, 255}; eye = {255, 220, 60, 255}; size = {3.8f, 7.8f}; break;
    }
    const C dark = Shade(skin, body);
    const C darker = Shade(skin, body * 0.7f);
    // Legs, body, head.
    p.Rect(feet + glm::vec2{-size.x * 0.55f * u, 0.0f}, feet + glm::vec2{-size.x * 0.15f * u, 3.0f * u}, darker);
    p.Rect(feet + glm::vec2{size.x * 0.15f * u, 0.0f}, feet + glm::vec2{size.x * 0.55f * u, 3.0f * u}, darker);
    p.Polygon(Ellipse(feet + glm::vec2{0.0f, (3.0f + size.y * 0.3f) * u}, {size.x * 0.5f * u, size.y * 0.32f * u}),
              dark);
    const glm::vec2 head = feet + glm::vec2{0.0f, (2.6f + size.y * 0.72f) * u};
    p.Polygon(Ellipse(head, {size.x * 0.42f * u, 1.4f * u}), dark);
    if (who == Figure::Grumbo || who == Figure::GoldenGrumbo) {
        // The ears.
        p.Polygon(Ellipse(head + glm::vec2{-1.2f * u, 1.3f * u}, {0.45f * u, 0.6f * u}, 10), darker);
        p.Polygon(Ellipse(head + glm::vec2{1.2f * u, 1.3f * u}, {0.45f * u, 0.6f * u}, 10), darker);
    }
    const float eyeGap = std::max(0.35f, size.x * 0.16f) * u;
    const glm::vec2 eyeR{0.32f * u, 0.28f * u};
    for (float side : {-1.0f, 1.0f}) {
        p.Polygon(Ellipse(head + glm::vec2{side * eyeGap, 0.3f * u}, eyeR, 12), eye);
        p.Polygon(Ellipse(head + glm::vec2{side * eyeGap, 0.28f * u}, eyeR * 0.4f, 8), {10, 10, 10, 255});
    }
    // The grin: a row of teeth.
    const C teeth = Shade({235, 230, 215, 255}, 0.3f + 0.7f * light);
    for (int i = -3; i <= 3; ++i) {
        const glm::vec2 at = head + glm::vec2{static_cast<float>(i) * 0.28f * u, -0.6f * u};
        p.Polygon({at + glm::vec2{-0.13f * u, 0.0f}, at + glm::vec2{0.0f, -0.3f * u}, at + glm::vec2{0.13f * u, 0.0f}},
                  teeth);
    }
}

// The wall ahead, the office door, the desk with the computer.
void DrawDesk(Painter& p, float light) {
    p.Polygon({{0, 300}, {0, 1080}, {1920, 1080}, {1920, 300}},
              {Shade({58, 66, 60, 255}, light), Shade({30, 34, 32, 255}, light), Shade({30, 34, 32, 255}, light),
               Shade({58, 66, 60, 255}, light)});
    p.Rect({0, 0}, {1920, 300}, Shade({34, 28, 24, 255}, light));
    // The office door in the back wall, where the third one forces his way.
    p.Rect({860, 300}, {1060, 760}, Shade({70, 56, 44, 255}, light));
    p.Rect({875, 315}, {1045, 745}, Shade({92, 74, 58, 255}, light));
    p.Polygon(Ellipse({1020, 520}, {8, 8}, 8), Shade({190, 170, 90, 255}, light));
    // The desk.
    p.Polygon({{120, 0}, {260, 330}, {1660, 330}, {1800, 0}},
              {Shade({70, 46, 30, 255}, light), Shade({110, 74, 46, 255}, light), Shade({110, 74, 46, 255}, light),
               Shade({70, 46, 30, 255}, light)});
    // The computer.
    p.Rect({760, 330}, {1160, 600}, Shade({24, 24, 28, 255}, light));
    p.Rect(kScreenMin, kScreenMax, Shade({18, 30, 22, 255}, 0.6f + 0.4f * light));
    p.Rect({930, 300}, {990, 330}, Shade({24, 24, 28, 255}, light));
}

// The fan on the desk: its blades blur while it runs.
void DrawFan(Painter& p, float light, bool fanOn) {
    const glm::vec2 fan{460, 400};
    p.Rect(fan + glm::vec2{-12, -80}, fan + glm::vec2{12, 0}, Shade({60, 60, 66, 255}, light));
    const float spin = fanOn ? static_cast<float>(engine::Time::timeAsDouble()) * 20.0f : 0.3f;
    p.Polygon(Ellipse(fan, {70, 70}), Shade({50, 52, 60, fanOn ? std::uint8_t{150} : std::uint8_t{255}}, light));
    for (int b = 0; b < 3; ++b) {
        const float a = spin + static_cast<float>(b) * 2.094f;
        const glm::vec2 tip = fan + glm::vec2{std::cos(a), std::sin(a)} * 62.0f;
        const glm::vec2 side = glm::vec2{-std::sin(a), std::cos(a)} * 18.0f;
        p.Polygon({fan, tip + side, tip - side}, Shade({150, 150, 160, 255}, light));
    }
}

// A side door seen from the seat: the frame and the dark hall behind it.
void DrawDoorway(Painter& p, float light, bool lit) {
    p.Polygon({{0, 0}, {0, 1080}, {1920, 1080}, {1920, 0}},
              {Shade({36, 40, 38, 255}, light), Shade({58, 64, 60, 255}, light), Shade({58, 64, 60, 255}, light),
               Shade({36, 40, 38, 255}, light)});
    p.Rect({0, 0}, {1920, 180}, Shade({30, 25, 22, 255}, light));
    p.Rect({600, 160}, {1320, 960}, Shade({80, 62, 48, 255}, light));
    const C hall = lit ? C{70, 70, 62, 255} : C{6, 6, 8, 255};
    p.Polygon({{640, 180}, {640, 930}, {1280, 930}, {1280, 180}}, {hall, Shade(hall, 0.4f), Shade(hall, 0.4f), hall});
}

void DrawFlashlight(Painter& p) {
    p.Polygon({{860, 0}, {420, 1080}, {1500, 1080}, {1060, 0}},
              {{255, 250, 210, 70}, {255, 250, 210, 10}, {255, 250, 210, 10}, {255, 250, 210, 70}});
}

void DrawUnderDesk(Painter& p, float light) {
    p.Rect({0, 0}, {1920, 1080}, {4, 4, 5, 255});
    p.Rect({0, 820}, {1920, 1080}, Shade({60, 40, 26, 255}, light));
    p.Rect({0, 760}, {1920, 820}, Shade({40, 27, 18, 255}, light));
    p.Rect({0, 0}, {180, 820}, Shade({50, 34, 22, 255}, light));
    p.Rect({1740, 0}, {1920, 820}, Shade({50, 34, 22, 255}, light));
    p.Rect({180, 0}, {1740, 260}, Shade({26, 22, 20, 255}, light));
}

}  // namespace

void DrawOffice(Painter& p, const engine::ViewTable& t) {
    const int seat = t.Value("player");
    const bool moving = t.Value("moving") != 0;
    const bool flashing = t.Value("flashing") != 0;
    const bool gameOver = t.Value("gameOver") != 0;
    const int grumbo = t.Value("grumbo");
    const int ruskel = t.Value("ruskel");
    // The door giving way takes the power, and the room's lamp with it.
    const float light = t.Value("door") >= 3 ? 0.35f : 1.0f;
    const Figure grumboLooks = t.Value("grumboGold") ? Figure::GoldenGrumbo : Figure::Grumbo;
    auto shown = [&](const char* name) {
        const engine::GameObject* body = t.Object(name);
        return body && body->activeInHierarchy();
    };

    // The computer's screen is on the desk: small on the monitor from the
    // seat, the whole view once sat at it.
    engine::GameObject* monitor = t.Object("Monitor");
    p.MarkInWorld(monitor);

    switch (seat) {
        case kLeft:
        case kRight: {
            const int side = seat == kLeft ? kSideLeft : kSideRight;
            // Mid-turn the camera faces neither door.
            const bool facing = !moving;
            const bool lit = facing && flashing;
            p.Cached("door" + std::to_string(light) + (lit ? "lit" : ""), [&] { DrawDoorway(p, light, lit); });
            if (facing) {
                const float lit = flashing ? 1.0f : 0.0f;
                if (grumbo == side) DrawFigure(p, grumboLooks, {960, 190}, 700, lit);
                else if (ruskel == side) DrawFigure(p, Figure::Ruskel, {960, 190}, 720, lit);
            }
            if (flashing) DrawFlashlight(p);
            break;
        }
        case kHide:
            p.Cached("under" + std::to_string(light), [&] { DrawUnderDesk(p, light); });
            // Searching the room, he is seen from the knees down.
            if (!moving && shown("Ruskel") && !gameOver) DrawFigure(p, Figure::Ruskel, {960, 260}, 1500, 0.3f);
            break;
        case kPc:
            p.Cached("desk" + std::to_string(light), [&] { DrawDesk(p, light); });
            DrawFan(p, light, t.Value("fan") != 0);
            if (!moving) p.DrawInset(monitor, {0, 0}, {1920, 1080});
            break;
        case kCenter:
        default:
            p.Cached("desk" + std::to_string(light), [&] { DrawDesk(p, light); });
            DrawFan(p, light, t.Value("fan") != 0);
            p.DrawInset(monitor, kScreenMin, kScreenMax);
            break;
    }

    // A visitor who has got in fills the view, whichever way the player looks.
    if (gameOver) {
        if (shown("Vantrel")) DrawFigure(p, Figure::Vantrel, {960, -700}, 2000, 0.9f);
        else if (shown("Grumbo")) DrawFigure(p, grumboLooks, {960, -700}, 2000, 0.9f);
        else if (shown("Ruskel")) DrawFigure(p, Figure::Ruskel, {960, -900}, 2200, 0.9f);
    }
}

}  // namespace frontend
