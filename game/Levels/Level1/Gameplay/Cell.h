#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Level1 {

class GameController;

// One power cell on the computer screen, charged by holding its button.
class Cell : public engine::Behaviour {
public:
    static void RegisterOperations();

    // ---- Scene values.
    engine::Ref<engine::Image> chargeButton;
    engine::Ref<engine::Image> backgroundBar;
    engine::Ref<engine::Image> fillArea;
    // A filled image: its fill is the charge over 100.
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> hold_txt;
    std::shared_ptr<const engine::AudioClip> charge_sound;
    std::shared_ptr<const engine::AudioClip> complete_sound;

    // Bound to the press and the release of the charge button.
    void OnHold();
    void Release();

    int GetValue() const { return value; }
    void SetLocked(bool newLock) { locked = newLock; }
    void SetDelay(float nMaxDelay);

    bool isActive() const { return isActive_; }
    bool completed() const { return completed_; }
    bool isLocked() const { return locked; }
    float maxDelay() const { return maxDelay_; }

    void Start() override;
    void Update() override;

    static constexpr engine::Color32 kGreen32{3, 153, 3, 255};
    static constexpr engine::Color kGrey{75.0f / 255.0f, 75.0f / 255.0f, 75.0f / 255.0f, 1.0f};
    static constexpr engine::Color kFillGreen{0.0f, 158.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color kHintHidden{1.0f, 1.0f, 1.0f, 0.0f};

private:
    // The colours a frame settles on. The charge logic repaints the hint and
    // the button more than once per frame; painting only the final colours
    // keeps the texts from being laid out again every frame while the
    // picture at the end of the frame stays the same.
    struct Look {
        engine::Color fill;
        engine::Color hold;
        engine::Color charge;
        engine::Color background;
    };

    void ActivateButton();
    void CellSystem(Look& look);
    void Paint(const Look& look);

    engine::Ref<GameController> game;
    engine::Color _green = engine::ToColor(kGreen32);
    int value = 0;
    float maxDelay_ = 0.175f;
    float delay = 0.0f;
    bool isActive_ = false;
    bool completed_ = false;
    bool locked = true;
};

}  // namespace Gloamwick::Level1
