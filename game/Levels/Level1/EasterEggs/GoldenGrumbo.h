#pragma once

#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timeline/PlayableDirector.h"

namespace Gloamwick::Level1 {

class GameController;

// The golden secret: a poster that, touched three times, reveals something on
// the desk; clicked from the desk view, it turns Grumbo gold for the night.
class GoldenGrumbo : public engine::Behaviour {
public:
    static void RegisterOperations();

    // ---- Scene values.
    engine::Ref<engine::PlayableDirector> playableDirector;
    engine::Ref<engine::GameObject> clickEvent;
    engine::Ref<engine::GameObject> goldenGrumboFigure;
    std::shared_ptr<const engine::AudioClip> nightmareLaugh;
    std::shared_ptr<const engine::AudioClip> goldenGrumboLaugh;
    std::shared_ptr<const engine::AudioClip> confirmSound;

    // Bound to the golden poster and to the desk object.
    void PosterInteract();
    void PlayAnimDesk();

    bool isEnabled() const { return isEnabled_; }
    bool isDone() const { return isDone_; }

    void Start() override;

private:
    engine::Routine PlayAnim();

    engine::Ref<GameController> game;
    bool isEnabled_ = false;
    bool isDone_ = false;
    int posterTouch_ = 3;
};

}  // namespace Gloamwick::Level1
