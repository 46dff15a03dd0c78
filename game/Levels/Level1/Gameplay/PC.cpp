/*
 * Turns the cells' charges into their locks and one overall percentage, refreshed each frame while
 * the computer is active and the game is neither over nor busy. Otherwise the cells are locked and
 * the last percentage stands. Showing and hiding the screen is a separate path that leaves the
 * charging alone.
 */
#include "Levels/Level1/Gameplay/PC.h"

#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "engine/Operations.h"

namespace Gloamwick::Level1 {

void PC::RegisterOperations() {
    engine::RegisterOperation<PC>("PC_On", &PC::PC_On);
    engine::RegisterOperation<PC>("PC_Off", &PC::PC_Off);
}

void PC::Start() {
    for (const auto& cell : cells)
        if (cell) cell->SetDelay(chargeDelay);
}

void PC::Update() {
    if (isActive && game && !game->isGameOver() && !game->isBusy) {
        UpdateMap();
        return;
    }
    for (const auto& cell : cells)
        if (cell) cell->SetLocked(true);
}

void PC::UpdateMap() {
    int total = 0;
    for (const auto& cell : cells)
        if (cell) total += cell->GetValue();
    // Cell i opens once the summed charge reaches i * 100. With charges 100, 40 and 0 the total is
    // 140, so cells 0 and 1 are open, cell 2 waits for 200, and the average is 46.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) cells[i]->SetLocked(total < static_cast<int>(i) * 100);
    pTotal_ = cells.empty() ? 0 : total / static_cast<int>(cells.size());
    const float shown = static_cast<float>(pTotal_) / 100.0f;
    if (doorMapLeft) doorMapLeft->SetFillAmount(shown);
    if (doorMapRight) doorMapRight->SetFillAmount(shown);
}

void PC::PC_On() {
    if (game && game->isGameOver()) return;
    if (uiPC) uiPC->SetEnabled(true);
    if (animPC) animPC->Play("FadeOut");
}

void PC::PC_Off() { StartCoroutine(IEPC_Off()); }

engine::Routine PC::IEPC_Off() {
    if (animPC) animPC->Play("FadeIn");
    co_await engine::WaitForSeconds(0.0f);
    if (uiPC) uiPC->SetEnabled(false);
}

}  // namespace Gloamwick::Level1
