#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
struct Locale;
class Text;
}  // namespace engine

namespace Gloamwick::OtherLevels {

// Continue or start a new game from the main menu; both go through the
// loading scene with a fade.
class StartGame : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> confirmNewGame;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> continueButtonTxT;
    engine::Ref<engine::GameObject> hardIcon;

    static void RegisterOperations();
    void Update() override;

    void Continue();
    void NewGame();
    void ConfirmNewGame();
    // Closes the confirmation and leaves the progress as it is.
    void CancelNewGame();
    // There is no hard mode: the flag always stays false.
    void SetHardMode(bool value);
    void LoadProgress();
    void NewProgress();

    int level() const { return level_; }
    bool hardMode() const { return hardMode_; }

private:
    int level_ = 1;
    bool hardMode_ = false;
    // What the caption was last built from, and what it then said.
    int shownLevel_ = -1;
    const engine::Locale* shownLocale_ = nullptr;
    std::string shownCaption_;
};

}  // namespace Gloamwick::OtherLevels
