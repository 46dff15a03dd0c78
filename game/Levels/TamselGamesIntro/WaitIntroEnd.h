#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class VideoPlayer;
}

namespace Gloamwick::OtherLevels {

// Plays the studio intro once, offers a skip button while it plays, then loads
// the next scene.
class WaitIntroEnd : public engine::Behaviour {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> skipButton;
    std::string SceneToLoad = "Warning Message";

    // An intro that cannot get ready in this time is skipped, not waited for.
    static constexpr float kPrepareTimeout = 5.0f;

    static void RegisterOperations();
    void Start() override;
    void Skip();

private:
    engine::Routine PlayIntro();

    bool skipped_ = false;
    bool failed_ = false;
};

}  // namespace Gloamwick::OtherLevels
