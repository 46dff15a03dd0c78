#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

// The exit button of a level: it leaves for the main menu only once it has
// been held down long enough, with a fill that grows while it is held and a
// hint that shows meanwhile. Letting go empties it at once. The level
// controllers switch it off when their level ends.
class KeyExit : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Only its alpha is changed: shown while held, transparent otherwise.
    engine::Ref<engine::Text> text;
    // Its fill amount shows `value`.
    engine::Ref<engine::Image> image;
    // Shown while the control is enabled. Must not hold this component, or
    // hiding it would stop the control for good.
    engine::Ref<engine::GameObject> button;
    // Fill gained per second of holding: at 0.5 a hold of 2 s leaves.
    float speed = 0.5f;
    // Off unless the scene turns it on.
    bool isEnabled = false;
    bool holding = false;
    // 0 to 1; reaching 1 leaves the level.
    float value = 0.0f;

    // Bound to the button's press and release.
    void Hold();
    void UnHold();
    void SetIsEnabled(bool _new);

    void Start() override;
    void Update() override;
};
