#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/SceneEvent.h"

namespace engine {
class Button;
}

// A tutorial shown as pages in a frame, one at a time, with a row of page
// dots (the current one filled), a next and a back button. It closes after
// the last page and then raises its finish event.
class TutorialSystem : public engine::Behaviour {
public:
    class OnFinishTutorial : public engine::SceneEvent {};

    // The first tutorial created; a later one does not replace a live one.
    static engine::Ref<TutorialSystem> Instance() { return instance_; }

    std::vector<engine::Ref<engine::GameObject>> displays;
    engine::Ref<engine::GameObject> frame;
    // Its children are the page dots, made again for every page shown.
    engine::Ref<engine::GameObject> dots;
    engine::Prefab prefab_emptyDot;
    engine::Prefab prefab_filledDot;
    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> back;
    bool PlayOnAwake = true;
    std::unique_ptr<OnFinishTutorial> onFinish = std::make_unique<OnFinishTutorial>();
    int display = 0;

    static void RegisterOperations();

    void StartTutorial();
    void Next();
    void Back();

    void Awake() override;
    void Start() override;

private:
    void SetDisplay();
    void End();

    static inline engine::Ref<TutorialSystem> instance_;
};
