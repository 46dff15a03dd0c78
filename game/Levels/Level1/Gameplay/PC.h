#pragma once

#include <vector>

#include "Levels/Level1/Gameplay/Cell.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI/Image.h"

namespace Gloamwick::Level1 {

class GameController;

// The computer on the desk: its cells, the night's progress and the screen.
class PC : public engine::Behaviour {
public:
    static void RegisterOperations();

    // The integer average of the cells' charges, 0 to 100.
    int pTotal() const { return pTotal_; }

    // ---- Scene values.
    bool isActive = false;
    float chargeDelay = 0.0f;
    engine::Ref<engine::Animator> animPC;
    // The screen layer: only drawn while enabled, its children keep running.
    engine::Ref<engine::Behaviour> uiPC;
    std::vector<engine::Ref<Cell>> cells;
    // Filled images standing for the two progress sliders (0 to 100).
    engine::Ref<engine::Image> doorMapLeft;
    engine::Ref<engine::Image> doorMapRight;
    engine::Ref<GameController> game;

    void PC_On();
    void PC_Off();
    engine::Routine IEPC_Off();

    void Start() override;
    void Update() override;

private:
    void UpdateMap();

    int pTotal_ = 0;
};

}  // namespace Gloamwick::Level1
