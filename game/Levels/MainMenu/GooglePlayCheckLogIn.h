#pragma once

#include <optional>

#include "Core/Managers/GPGSManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Gloamwick::OtherLevels {

// The sign-in button: shown while the player is signed out of the game
// services; a press starts a sign-in.
class GooglePlayCheckLogIn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> logInButton;

    static void RegisterOperations();
    void TryLogIn();

    void Start() override;
    // A sign-in finishes frames after the press; the button follows the
    // state whenever it changes, not only when it was last checked.
    void Update() override;

private:
    void CheckLogIn();
    void ShowButtonFor(GPGSManager::LoginStatus status);

    std::optional<GPGSManager::LoginStatus> shownFor_;
};

}  // namespace Gloamwick::OtherLevels
