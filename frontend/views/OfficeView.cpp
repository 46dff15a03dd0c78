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
#include "engine/UI/Graphic.h"
#include "engine/UI/UiQueries.h"
#include "engine/ViewTable.h"
#include "frontend/Painter.h"
#include "frontend/Palette.h"
#include "frontend/views/Shapes.h"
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

// The room's lamp and the monitor's glow, and the colours they fall on.
constexpr C kLamp{255, 214, 150, 255};
constexpr C kGlow{120, 200, 150, 255};

// A figure standing with its feet at `feet`, `height` canvas pixels tall.
// `light` 0 is the dark of the hall, 1 full light. Each has his own outline,
// so that even unlit a player knows who stands there; the eyes glint either way.
void DrawFigure(Painter& p, Figure who, glm::vec2 feet, float height, float light) {
    const float u = height / 10.0f;
    const float body = 0.1f + 0.9f * light;
    C skin{};
    C eye{};
    switch (who) {
        case Figure::Grumbo:
            skin = {125, 82, 48, 255};
            eye = {245, 240, 225, 255};
            break;
        case Figure::GoldenGrumbo:
            skin = {214, 176, 60, 255};
            eye = {255, 250, 220, 255};
            break;
        case Figure::Ruskel:
            skin = {92, 104, 128, 255};
            eye = {255, 60, 50, 255};
            break;
        case Figure::Vantrel:
            skin = {120, 32, 30, 255};
            eye = {255, 220, 60, 255};
            break;
    }
    const C dark = Shade(skin, body);
    const C darker = Shade(skin, body * 0.65f);
    const C lit = Shade(skin, std::min(1.25f, body * 1.2f));
    auto at = [&](float x, float y) { return feet + glm::vec2{x * u, y * u}; };
    glm::vec2 head{};
    float headR = 0.0f;
    float eyeGap = 0.0f;
    switch (who) {
        case Figure::Grumbo:
        case Figure::GoldenGrumbo:
            // Squat and round: stubby legs, a barrel of a belly, round ears.
            p.Rect(at(-1.4f, 0.0f), at(-0.5f, 2.0f), darker);
            p.Rect(at(0.5f, 0.0f), at(1.4f, 2.0f), darker);
            p.Polygon(Ellipse(at(0.0f, 4.2f), {2.1f * u, 2.6f * u}, 28), dark);
            p.Polygon(Ellipse(at(0.0f, 3.8f), {1.3f * u, 1.7f * u}, 24), lit);
            for (float side : {-1.0f, 1.0f})
                p.Polygon({at(side * 1.8f, 5.6f), at(side * 2.7f, 3.0f), at(side * 2.3f, 2.6f), at(side * 1.5f, 4.8f)},
                          darker);
            head = at(0.0f, 7.6f);
            headR = 1.5f * u;
            for (float side : {-1.0f, 1.0f}) {
                p.Polygon(Ellipse(head + glm::vec2{side * 1.25f * u, 1.2f * u}, {0.6f * u, 0.6f * u}, 14), darker);
                p.Polygon(Ellipse(head + glm::vec2{side * 1.25f * u, 1.2f * u}, {0.3f * u, 0.3f * u}, 10), dark);
            }
            p.Polygon(Ellipse(head, {headR, headR * 0.95f}, 24), dark);
            p.Polygon(Ellipse(head + glm::vec2{0.0f, -0.55f * u}, {0.8f * u, 0.5f * u}, 16), lit);
            eyeGap = 0.55f * u;
            break;
        case Figure::Ruskel:
            // Tall and thin, stooping, with arms that hang to his knees.
            p.Rect(at(-0.55f, 0.0f), at(-0.2f, 4.0f), darker);
            p.Rect(at(0.2f, 0.0f), at(0.55f, 4.0f), darker);
            p.Polygon({at(-0.7f, 4.0f), at(-0.9f, 7.8f), at(0.7f, 8.2f), at(0.7f, 4.0f)}, dark);
            for (float side : {-1.0f, 1.0f})
                p.Polygon(
                    {at(side * 0.8f, 7.9f), at(side * 1.25f, 7.6f), at(side * 1.05f, 2.6f), at(side * 0.85f, 2.6f)},
                    darker);
            head = at(0.15f, 8.9f);
            headR = 0.65f * u;
            p.Polygon(Ellipse(head, {headR * 0.85f, headR * 1.15f}, 20), dark);
            eyeGap = 0.25f * u;
            break;
        case Figure::Vantrel:
            // Broad-shouldered and horned, filling a doorway.
            p.Rect(at(-1.6f, 0.0f), at(-0.4f, 3.0f), darker);
            p.Rect(at(0.4f, 0.0f), at(1.6f, 3.0f), darker);
            p.Polygon({at(-1.8f, 3.0f), at(-2.8f, 7.2f), at(2.8f, 7.2f), at(1.8f, 3.0f)}, dark);
            for (float side : {-1.0f, 1.0f})
                p.Polygon({at(side * 2.6f, 7.2f), at(side * 3.3f, 6.6f), at(side * 2.9f, 3.2f), at(side * 2.3f, 3.6f)},
                          darker);
            head = at(0.0f, 8.1f);
            headR = 1.1f * u;
            for (float side : {-1.0f, 1.0f})
                p.Polygon({head + glm::vec2{side * 0.6f * u, 0.7f * u}, head + glm::vec2{side * 1.5f * u, 2.0f * u},
                           head + glm::vec2{side * 1.0f * u, 0.5f * u}},
                          darker);
            p.Polygon(Ellipse(head, {headR, headR}, 22), dark);
            eyeGap = 0.42f * u;
            break;
    }
    const glm::vec2 eyeR{0.26f * u, 0.22f * u};
    for (float side : {-1.0f, 1.0f}) {
        p.Polygon(Ellipse(head + glm::vec2{side * eyeGap, 0.25f * u}, eyeR, 12), eye);
        p.Polygon(Ellipse(head + glm::vec2{side * eyeGap, 0.23f * u}, eyeR * 0.4f, 8), {10, 10, 10, 255});
    }
    // The grin: a row of teeth, as wide as the face allows.
    const C teeth = Shade({235, 230, 215, 255}, 0.3f + 0.7f * light);
    const int half = who == Figure::Ruskel ? 2 : 3;
    const float step = headR * 0.2f;
    for (int i = -half; i <= half; ++i) {
        const glm::vec2 t = head + glm::vec2{static_cast<float>(i) * step, -headR * 0.4f};
        p.Polygon({t + glm::vec2{-step * 0.45f, 0.0f}, t + glm::vec2{0.0f, -step}, t + glm::vec2{step * 0.45f, 0.0f}},
                  teeth);
    }
}

// Bands of light from `top` to `bottom` of a trapezoid, brighter near `top`.
void Falloff(Painter& p, glm::vec2 tl, glm::vec2 tr, glm::vec2 bl, glm::vec2 br, C light, int bands, float power) {
    for (int i = 0; i < bands; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(bands);
        const float b = static_cast<float>(i + 1) / static_cast<float>(bands);
        const float strength = std::pow(1.0f - a, power);
        const C c{light.r, light.g, light.b, static_cast<std::uint8_t>(static_cast<float>(light.a) * strength)};
        p.Polygon({tl + (bl - tl) * a, tr + (br - tr) * a, tr + (br - tr) * b, tl + (bl - tl) * b}, c);
    }
}

// The office door in the back wall, as far gone as Vantrel has it.
void DrawOfficeDoor(Painter& p, float light, int door) {
    p.Rect({852, 300}, {1068, 768}, Shade({40, 32, 26, 255}, light));
    const float lean = door >= 3 ? 60.0f : 0.0f;
    if (door >= 3) p.Rect({868, 300}, {868 + lean + 10, 752}, {6, 4, 4, 255});
    p.Polygon({{868 + lean, 300}, {868 + lean, 752}, {1052, 752}, {1052, 300}}, Shade({88, 70, 54, 255}, light));
    p.Rect({892 + lean, 560}, {1028, 730}, Shade({74, 58, 44, 255}, light));
    p.Rect({892 + lean, 330}, {1028, 530}, Shade({74, 58, 44, 255}, light));
    p.Polygon(Ellipse({1030, 520}, {8, 8}, 10), Shade({200, 176, 96, 255}, light));
    if (door >= 1) {
        // Splits in the wood: the louder he has been at it, the more.
        const C crack{14, 10, 8, 255};
        p.Polygon({{900 + lean, 640}, {960, 610}, {1010, 650}, {958, 622}}, crack);
        if (door >= 2) {
            p.Polygon({{890 + lean, 430}, {950, 470}, {1030, 420}, {948, 458}}, crack);
            p.Polygon({{960, 752}, {975, 680}, {990, 752}}, crack);
        }
    }
}

// The wall ahead, the floor, the two side doors in their walls, the office
// door, the desk with the computer, all under the ceiling lamp.
void DrawDesk(Painter& p, float light, int door) {
    // The back wall, darker towards the ceiling.
    p.Polygon({{300, 300}, {300, 1000}, {1620, 1000}, {1620, 300}},
              {Shade({56, 62, 58, 255}, light), Shade({26, 30, 28, 255}, light), Shade({26, 30, 28, 255}, light),
               Shade({56, 62, 58, 255}, light)});
    // Ceiling and floor in perspective.
    p.Polygon({{0, kCanvasH}, {300, 1000}, {1620, 1000}, {kCanvasW, kCanvasH}}, Shade({18, 20, 20, 255}, light));
    p.Polygon({{0, 0}, {300, 300}, {1620, 300}, {kCanvasW, 0}},
              {Shade({52, 40, 30, 255}, light), Shade({30, 24, 20, 255}, light), Shade({30, 24, 20, 255}, light),
               Shade({52, 40, 30, 255}, light)});
    // The side walls with their doors, each a dark opening into a hall.
    const CanvasBox d = OfficeDoorway(false);
    for (float side : {-1.0f, 1.0f}) {
        auto x = [side](float v) { return side < 0 ? v : kCanvasW - v; };
        p.Polygon({{x(0), 0}, {x(0), kCanvasH}, {x(300), 1000}, {x(300), 300}},
                  {Shade({30, 34, 32, 255}, light), Shade({20, 22, 22, 255}, light), Shade({40, 46, 42, 255}, light),
                   Shade({48, 54, 50, 255}, light)});
        p.Polygon({{x(d.x0), d.y0}, {x(d.x0), 850}, {x(d.x1), d.y1}, {x(d.x1), 260}}, Shade({70, 54, 42, 255}, light));
        p.Polygon({{x(110), 205}, {x(110), 830}, {x(205), 858}, {x(205), 272}}, {4, 4, 6, 255});
    }
    DrawOfficeDoor(p, light, door);
    // The poster by the door.
    p.Rect({1330, 720}, {1510, 960}, Shade({104, 92, 74, 255}, light));
    p.Rect({1345, 735}, {1495, 945}, Shade({60, 70, 86, 255}, light));
    p.Polygon(Ellipse({1420, 860}, {34, 40}, 16), Shade({30, 34, 44, 255}, light));
    // The lamp's pool on the wall and the floor.
    Falloff(p, {760, 1000}, {1160, 1000}, {420, 300}, {1500, 300}, {kLamp.r, kLamp.g, kLamp.b, 26}, 8, 1.6f);
    p.Rect({930, 1000}, {990, 1020}, Shade({60, 60, 60, 255}, light));
    if (light > 0.5f) p.Polygon(Ellipse({kCanvasMidX, 990}, {26, 10}, 14), {255, 236, 190, 255});
    // The desk: its top in perspective, its front in shadow.
    p.Polygon({{60, 0}, {230, 330}, {1690, 330}, {1860, 0}},
              {Shade({76, 50, 32, 255}, light), Shade({120, 82, 52, 255}, light), Shade({120, 82, 52, 255}, light),
               Shade({76, 50, 32, 255}, light)});
    p.Rect({60, 0}, {1860, 40}, Shade({44, 28, 18, 255}, light));
    // The monitor's glow on the desk top.
    Falloff(p, {760, 330}, {1160, 330}, {600, 120}, {1320, 120}, {kGlow.r, kGlow.g, kGlow.b, 40}, 6, 1.4f);
    // The computer: the stand, the bezel, the keyboard.
    p.Polygon({{900, 250}, {930, 330}, {990, 330}, {1020, 250}}, Shade({30, 30, 34, 255}, light));
    p.Rect({748, 330}, {1172, 604}, Shade({22, 22, 26, 255}, light));
    p.Rect({756, 338}, {1164, 596}, Shade({36, 36, 42, 255}, light));
    p.Rect(kScreenMin, kScreenMax, {10, 18, 13, 255});
    p.Polygon({{760, 120}, {740, 200}, {1180, 200}, {1160, 120}}, Shade({28, 28, 32, 255}, light));
    for (int row = 0; row < 3; ++row)
        for (int key = 0; key < 14; ++key) {
            const float y = 135.0f + static_cast<float>(row) * 22.0f;
            const float x0 = 772.0f + static_cast<float>(key) * 28.0f - static_cast<float>(row) * 6.0f;
            p.Rect({x0, y}, {x0 + 22, y + 14}, Shade({48, 48, 54, 255}, light));
        }
}

// The fan on the desk: its blades blur while it runs.
void DrawFan(Painter& p, float light, bool fanOn) {
    const glm::vec2 fan{460, 400};
    p.Polygon({{420, 250}, {410, 236}, {510, 236}, {500, 250}}, Shade({44, 44, 50, 255}, light));
    p.Rect(fan + glm::vec2{-12, -150}, fan + glm::vec2{12, 0}, Shade({60, 60, 66, 255}, light));
    const float spin = fanOn ? static_cast<float>(engine::Time::timeAsDouble()) * 20.0f : 0.3f;
    p.Polygon(Ellipse(fan, {74, 74}, 24), Shade({70, 72, 80, 255}, light));
    p.Polygon(Ellipse(fan, {68, 68}, 24), Shade({24, 26, 30, 255}, light));
    for (int b = 0; b < 3; ++b) {
        const float a = spin + static_cast<float>(b) * 2.094f;
        const glm::vec2 tip = fan + glm::vec2{std::cos(a), std::sin(a)} * 62.0f;
        const glm::vec2 side = glm::vec2{-std::sin(a), std::cos(a)} * 18.0f;
        p.Polygon({fan, tip + side, tip - side},
                  Shade({150, 150, 160, fanOn ? std::uint8_t{150} : std::uint8_t{255}}, light));
    }
    p.Polygon(Ellipse(fan, {12, 12}, 10), Shade({90, 90, 96, 255}, light));
}

// Where the hall behind a side door ends: its far wall.
constexpr glm::vec2 kHallFarMin{860, 420};
constexpr glm::vec2 kHallFarMax{1060, 720};
// The doorway's opening.
constexpr glm::vec2 kOpeningMin{640, 180};
constexpr glm::vec2 kOpeningMax{1280, 930};

// A side door seen from the seat: the frame in its wall and the hall behind
// it, running off into the dark; with the flashlight on, the hall's floor
// and walls show as far as the beam carries.
void DrawDoorway(Painter& p, float light, bool lit) {
    p.Polygon({{0, 0}, {0, kCanvasH}, {kCanvasW, kCanvasH}, {kCanvasW, 0}},
              {Shade({36, 40, 38, 255}, light), Shade({52, 58, 54, 255}, light), Shade({52, 58, 54, 255}, light),
               Shade({36, 40, 38, 255}, light)});
    p.Rect({0, 0}, {kCanvasW, 170}, Shade({30, 25, 22, 255}, light));
    p.Rect({590, 150}, {1330, 970}, Shade({82, 64, 50, 255}, light));
    p.Rect({606, 166}, {1314, 954}, Shade({60, 46, 36, 255}, light));
    const glm::vec2 o0 = kOpeningMin;
    const glm::vec2 o1 = kOpeningMax;
    const glm::vec2 f0 = kHallFarMin;
    const glm::vec2 f1 = kHallFarMax;
    const float beam = lit ? 1.0f : 0.05f;
    auto hall = [&](C c, float depthLight) { return Shade(c, beam * depthLight); };
    // Floor, ceiling and walls of the hall, from the doorway to the far end.
    p.Polygon({o0, {o1.x, o0.y}, {f1.x, f0.y}, f0}, {hall({96, 90, 78, 255}, 1.0f), hall({96, 90, 78, 255}, 1.0f),
                                                     hall({96, 90, 78, 255}, 0.2f), hall({96, 90, 78, 255}, 0.2f)});
    p.Polygon({{o0.x, o1.y}, o1, f1, {f0.x, f1.y}}, {hall({50, 50, 48, 255}, 0.6f), hall({50, 50, 48, 255}, 0.6f),
                                                     hall({50, 50, 48, 255}, 0.12f), hall({50, 50, 48, 255}, 0.12f)});
    p.Polygon({o0, {o0.x, o1.y}, {f0.x, f1.y}, f0}, {hall({70, 74, 68, 255}, 0.8f), hall({70, 74, 68, 255}, 0.6f),
                                                     hall({70, 74, 68, 255}, 0.15f), hall({70, 74, 68, 255}, 0.15f)});
    p.Polygon({{o1.x, o0.y}, o1, f1, {f1.x, f0.y}}, {hall({70, 74, 68, 255}, 0.8f), hall({70, 74, 68, 255}, 0.6f),
                                                     hall({70, 74, 68, 255}, 0.15f), hall({70, 74, 68, 255}, 0.15f)});
    p.Rect(f0, f1, hall({40, 40, 38, 255}, 0.15f));
    if (lit) {
        // The hall's floorboards, running away from the door.
        for (int k = 1; k < 6; ++k) {
            const float a = static_cast<float>(k) / 6.0f;
            const glm::vec2 nearAt{o0.x + (o1.x - o0.x) * a, o0.y};
            const glm::vec2 farAt{f0.x + (f1.x - f0.x) * a, f0.y};
            p.Polygon({nearAt + glm::vec2{-2, 0}, farAt + glm::vec2{-1, 0}, farAt + glm::vec2{1, 0},
                       nearAt + glm::vec2{2, 0}},
                      {30, 26, 22, 160});
        }
    }
}

// The flashlight's beam, from the player's hand at the bottom of the view
// into the hall: a cone of light and the pool it throws on the hall floor.
void DrawBeam(Painter& p) {
    const C warm{255, 246, 214, 0};
    p.Polygon({{900, 0}, {660, 300}, {1260, 300}, {1020, 0}}, {{warm.r, warm.g, warm.b, 56},
                                                               {warm.r, warm.g, warm.b, 14},
                                                               {warm.r, warm.g, warm.b, 14},
                                                               {warm.r, warm.g, warm.b, 56}});
    p.Polygon(Ellipse({kCanvasMidX, 300}, {300, 90}, 28), {255, 244, 210, 40});
    p.Polygon(Ellipse({kCanvasMidX, 300}, {160, 50}, 24), {255, 244, 210, 36});
}

// In place of the flashlight's button while it recharges: the same plate,
// disabled, with a light running along its bottom to show it is coming back.
void DrawFlashWait(Painter& p, glm::vec2 centre, glm::vec2 size) {
    const glm::vec2 min = centre - size * 0.5f;
    const glm::vec2 max = centre + size * 0.5f;
    p.Rect(min, max, palette::kBorder);
    p.Rect(min + glm::vec2{palette::kBorderWidth}, max - glm::vec2{palette::kBorderWidth}, palette::kPlatePressed);
    // A torch: its body and its dark lens.
    const glm::vec2 c = centre + glm::vec2{0, 8};
    p.Rect(c + glm::vec2{-46, -12}, c + glm::vec2{18, 12}, palette::kTextDisabled);
    p.Polygon({c + glm::vec2{18, -12}, c + glm::vec2{18, 12}, c + glm::vec2{44, 22}, c + glm::vec2{44, -22}},
              palette::kTextDisabled);
    p.Rect(c + glm::vec2{40, -18}, c + glm::vec2{46, 18}, {60, 60, 60, 255});
    const float t = static_cast<float>(std::fmod(engine::Time::timeAsDouble(), 1.2) / 1.2);
    const float x = min.x + 12.0f + (size.x - 44.0f) * t;
    p.Rect({min.x + 10, min.y + 10}, {max.x - 10, min.y + 16}, {35, 37, 43, 255});
    p.Rect({x, min.y + 10}, {x + 22, min.y + 16}, palette::kAccent);
}

void DrawUnderDesk(Painter& p, float light) {
    p.Rect({0, 0}, {kCanvasW, kCanvasH}, {4, 4, 5, 255});
    // The room beyond the desk's front, seen low along the floor.
    p.Polygon({{180, 260}, {180, 560}, {1740, 560}, {1740, 260}},
              {Shade({40, 34, 28, 255}, light), Shade({14, 14, 16, 255}, light), Shade({14, 14, 16, 255}, light),
               Shade({40, 34, 28, 255}, light)});
    p.Rect({0, 820}, {kCanvasW, kCanvasH}, Shade({60, 40, 26, 255}, light));
    p.Polygon({{0, 760}, {0, 820}, {kCanvasW, 820}, {kCanvasW, 760}},
              {Shade({30, 20, 14, 255}, light), Shade({44, 30, 20, 255}, light), Shade({44, 30, 20, 255}, light),
               Shade({30, 20, 14, 255}, light)});
    p.Rect({0, 0}, {180, 820}, Shade({50, 34, 22, 255}, light));
    p.Rect({1740, 0}, {kCanvasW, 820}, Shade({50, 34, 22, 255}, light));
    p.Rect({180, 0}, {1740, 260}, Shade({26, 22, 20, 255}, light));
    // Cables hanging from the computer.
    p.Polygon({{1200, 760}, {1210, 760}, {1260, 420}, {1250, 420}}, Shade({20, 20, 22, 255}, light));
    p.Polygon({{1230, 760}, {1238, 760}, {1320, 380}, {1312, 380}}, Shade({20, 20, 22, 255}, light));
}

}  // namespace

CanvasBox OfficeDoorway(bool right) {
    // The frame in the side wall runs from (90, 190) up to (220, 880), in perspective.
    return right ? CanvasBox{1700, 190, 1830, 880} : CanvasBox{90, 190, 220, 880};
}

void DrawOffice(Painter& p, const engine::ViewTable& t) {
    const int seat = t.Value("player");
    const bool moving = t.Value("moving") != 0;
    const bool flashing = t.Value("flashing") != 0;
    const bool gameOver = t.Value("gameOver") != 0;
    const int grumbo = t.Value("grumbo");
    const int ruskel = t.Value("ruskel");
    const int door = t.Value("door");
    // The door giving way takes the power, and the room's lamp with it.
    const float light = door >= 3 ? 0.35f : 1.0f;
    const Figure grumboLooks = t.Value("grumboGold") ? Figure::GoldenGrumbo : Figure::Grumbo;
    auto shown = [&](const char* name) {
        const engine::GameObject* body = t.Object(name);
        return body && body->activeInHierarchy();
    };
    const auto deskKey = [](int stage) { return "desk" + std::to_string(stage); };
    const auto doorKey = [](float l, bool lit) { return "door" + std::to_string(l) + (lit ? "lit" : ""); };
    const auto underKey = [](float l) { return "under" + std::to_string(l); };
    // Every stage of the forced door, and the dark once it gives way, made
    // with the level (its first frame, under the fade it opens with), never
    // in the middle of play.
    for (int stage = 0; stage <= 3; ++stage) {
        const float l = stage >= 3 ? 0.35f : 1.0f;
        p.Prepare(deskKey(stage), [&] { DrawDesk(p, l, stage); });
    }
    for (float l : {1.0f, 0.35f}) {
        for (bool lit : {false, true}) p.Prepare(doorKey(l, lit), [&] { DrawDoorway(p, l, lit); });
        p.Prepare(underKey(l), [&] { DrawUnderDesk(p, l); });
    }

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
            p.Cached(doorKey(light, lit), [&] { DrawDoorway(p, light, lit); });
            if (facing) {
                const float shine = flashing ? 1.0f : 0.0f;
                // Standing in the doorway he holds still: a kept picture.
                const auto standing = [&](Figure who, float height) {
                    const float u = height / 10.0f;
                    p.Pose(PoseKey("door figure", {static_cast<float>(who), height, shine}),
                           glm::vec2{kCanvasMidX - 3.6f * u, 230.0f - 0.2f * u},
                           glm::vec2{kCanvasMidX + 3.6f * u, 230.0f + 10.6f * u}, [&] {
                               DrawFigure(p, who, {kCanvasMidX, 230}, height, shine);
                           });
                };
                if (grumbo == side)
                    standing(grumboLooks, 640);
                else if (ruskel == side)
                    standing(Figure::Ruskel, 680);
            }
            if (lit) DrawBeam(p);
            break;
        }
        case kHide:
            p.Cached(underKey(light), [&] { DrawUnderDesk(p, light); });
            // Searching the room, he is seen from the knees down.
            if (!moving && shown("Ruskel") && !gameOver)
                p.Pose("ruskel searching", {kCanvasMidX - 540.0f, 270.0f}, {kCanvasMidX + 540.0f, 300.0f + 1590.0f},
                       [&] {
                           DrawFigure(p, Figure::Ruskel, {kCanvasMidX, 300}, 1500, 0.3f);
                       });
            break;
        case kPc:
            p.Cached(deskKey(door), [&] { DrawDesk(p, light, door); });
            DrawFan(p, light, t.Value("fan") != 0);
            if (!moving) p.DrawInset(monitor, {0, 0}, {kCanvasW, kCanvasH});
            break;
        case kCenter:
        default:
            p.Cached(deskKey(door), [&] { DrawDesk(p, light, door); });
            DrawFan(p, light, t.Value("fan") != 0);
            p.DrawInset(monitor, kScreenMin, kScreenMax);
            break;
    }

    // The flashlight's button is gone while it recharges; its place says so.
    const engine::GameObject* button = t.Object("Flashlight");
    if (button && !button->activeInHierarchy() && t.Value("flashWaiting") && !moving && !gameOver && seat != kPc) {
        const auto* graphic = button->GetComponent<engine::Graphic>();
        if (graphic) DrawFlashWait(p, engine::CanvasCentreOf(button), graphic->size());
    }

    // A visitor who has got in fills the view, whichever way the player looks.
    // He shakes and heaves while his timeline plays, so the catch does not
    // read as a frozen picture.
    if (gameOver) {
        const auto now = static_cast<float>(engine::Time::timeAsDouble());
        const glm::vec2 shake{std::sin(now * 37.0f) * 18.0f, std::cos(now * 29.0f) * 14.0f};
        const float heave = 1.0f + 0.04f * std::sin(now * 9.0f);
        if (shown("Vantrel"))
            DrawFigure(p, Figure::Vantrel, glm::vec2{kCanvasMidX, -700} + shake, 2000 * heave, 0.9f);
        else if (shown("Grumbo"))
            DrawFigure(p, grumboLooks, glm::vec2{kCanvasMidX, -700} + shake, 2000 * heave, 0.9f);
        else if (shown("Ruskel"))
            DrawFigure(p, Figure::Ruskel, glm::vec2{kCanvasMidX, -900} + shake, 2200 * heave, 0.9f);
    }
}

void DrawOfficeStill(Painter& p, int index) {
    if (index == 0) {
        DrawDesk(p, 1.0f, 0);
        DrawFan(p, 1.0f, false);
        return;
    }
    DrawDoorway(p, 1.0f, true);
    DrawFigure(p, Figure::Grumbo, {kCanvasMidX, 230}, 640, 1.0f);
    DrawBeam(p);
}

}  // namespace frontend
