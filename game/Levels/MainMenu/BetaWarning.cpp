/*
 * Works from two stored preferences: Show compares the saved version with the running one before
 * it reads the acknowledgement, and Viewed stores that acknowledgement. Both also set `active`,
 * which the start-up queue waits on.
 */
#include "Levels/MainMenu/BetaWarning.h"

#include <string>

#include "engine/Application.h"
#include "engine/Operations.h"
#include "engine/PlayerPrefs.h"

namespace Gloamwick::OtherLevels {

void BetaWarning::RegisterOperations() {
    engine::RegisterOperation<BetaWarning>("Show", &BetaWarning::Show);
    engine::RegisterOperation<BetaWarning>("Viewed", &BetaWarning::Viewed);
}

void BetaWarning::Show() {
    active = true;
    const std::string version = engine::Application::version();
    if (engine::PlayerPrefs::GetString("Version", "") != version) {
        // Dropped before it is read below, so a player who dismissed the notice in 1.0 sees it
        // again in 1.1.
        engine::PlayerPrefs::DeleteKey("DisableBetaWarning");
        engine::PlayerPrefs::SetString("Version", version);
    }
    if (engine::PlayerPrefs::GetInt("DisableBetaWarning", 0) != 1) {
        betaWindow->SetActive(true);
    } else {
        betaWindow->SetActive(false);
        active = false;
    }
}

void BetaWarning::Viewed() {
    engine::PlayerPrefs::SetInt("DisableBetaWarning", 1);
    engine::PlayerPrefs::Save();
    betaWindow->SetActive(false);
    active = false;
}

}  // namespace Gloamwick::OtherLevels
