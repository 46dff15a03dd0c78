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
// The loaded level's view paints every pixel of the output (nothing to clear first).
bool SpaceCoversOutput();

// Levels in space (2 and 3): shaded boxes from the main camera.
void DrawSpaceView(Painter& painter, const engine::Camera& camera);

// Level 1: the office from the player's seat.
void DrawOffice(Painter& painter, const engine::ViewTable& table);

}  // namespace frontend
