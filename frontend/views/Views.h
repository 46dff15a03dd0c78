#pragma once
// One view per level's space: what the player's camera sees, drawn under the
// UI canvas from the engine's state.

namespace engine {
class Camera;
class ViewTable;
}  // namespace engine

namespace frontend {

class Painter;

// Draws the space of the loaded level, if it has one.
void DrawSpace(Painter& painter);
// A view or a camera draws under the UI this frame.
bool DrawsSpace();
// The loaded level's view paints every pixel of the output (nothing to clear first).
bool SpaceCoversOutput();

// Levels in space (2 and 3): shaded boxes from the main camera.
void DrawSpaceView(Painter& painter, const engine::Camera& camera);

// Level 1: the office from the player's seat.
void DrawOffice(Painter& painter, const engine::ViewTable& table);

// A box on the canvas (origin bottom-left, 1920 by 1080).
struct CanvasBox {
    float x0, y0, x1, y1;
};
// The side doorway, frame and all, as the desk view draws it (`right` false:
// the left one): what a glance from the seat must see past the controls.
CanvasBox OfficeDoorway(bool right);

// Level 2: the vent ahead of or behind the player lying in it.
void DrawVent(Painter& painter, const engine::ViewTable& table);

// Level 3: the room's view the player faces, in the dark but for the flashlight.
void DrawNight(Painter& painter, const engine::ViewTable& table);

// The levels' places without anyone in them, for the trailer: 0 the office,
// 1 a side door lit, 2 the vent, 3 the room behind the chair.
void DrawStill(Painter& painter, int index);
void DrawOfficeStill(Painter& painter, int index);
void DrawVentStill(Painter& painter);
void DrawNightStill(Painter& painter);

}  // namespace frontend
