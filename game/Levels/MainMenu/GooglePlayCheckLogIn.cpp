/*
 * Keeps the sign-in button in line with the manager's login status. Start and TryLogIn go through
 * CheckLogIn, which also synchronises achievements if the player is already connected, while
 * Update compares the status each frame and touches the button only on a change.
 */
#include "Levels/MainMenu/GooglePlayCheckLogIn.h"

#include "engine/Operations.h"

namespace Gloamwick::OtherLevels {

void GooglePlayCheckLogIn::RegisterOperations() {
    engine::RegisterOperation<GooglePlayCheckLogIn>("TryLogIn", &GooglePlayCheckLogIn::TryLogIn);
}

void GooglePlayCheckLogIn::Start() { CheckLogIn(); }

void GooglePlayCheckLogIn::TryLogIn() {
    GPGSManager::Instance()->LoginGooglePlay();
    CheckLogIn();
}

void GooglePlayCheckLogIn::CheckLogIn() {
    const auto manager = GPGSManager::Instance();
    const GPGSManager::LoginStatus status = manager->loginStatus();
    ShowButtonFor(status);
    if (status == GPGSManager::LoginStatus::Connected) manager->SyncAchievements();
}

void GooglePlayCheckLogIn::Update() {
    // The manager synchronises after each sign-in of its own; here only the
    // button changes.
    const GPGSManager::LoginStatus status = GPGSManager::Instance()->loginStatus();
    if (shownFor_ != status) ShowButtonFor(status);
}

void GooglePlayCheckLogIn::ShowButtonFor(GPGSManager::LoginStatus status) {
    // Any status but Disconnected hides the button. Remembering the status lets Update skip
    // unchanged frames.
    logInButton->SetActive(status == GPGSManager::LoginStatus::Disconnected);
    shownFor_ = status;
}

}  // namespace Gloamwick::OtherLevels
