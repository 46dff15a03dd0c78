#include "Levels/MainMenu/StartGame.h"

#include <algorithm>
#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "engine/Debug.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {
namespace {

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The levels a saved game can continue into.
constexpr int kFirstContinuable = 2;
constexpr int kLastLevel = 3;

}  // namespace

void StartGame::RegisterOperations() {
    engine::RegisterOperation<StartGame>("Continue", &StartGame::Continue);
    engine::RegisterOperation<StartGame>("NewGame", &StartGame::NewGame);
    engine::RegisterOperation<StartGame>("ConfirmNewGame", &StartGame::ConfirmNewGame);
    engine::RegisterOperation<StartGame>("CancelNewGame", &StartGame::CancelNewGame);
}

void StartGame::Update() {
    hardIcon->SetActive(hardMode_);
    level_ = SaveDataManager::Instance()->saveData.SavedLevelNormal;
    // The caption only changes with the level or the language; building it
    // anew every frame would cost the menu an allocation per frame.
    const engine::Locale* locale = engine::LocalizationSettings::SelectedLocale();
    if (level_ == shownLevel_ && locale == shownLocale_ && continueButtonTxT &&
        continueButtonTxT->text() == shownCaption_)
        return;
    shownLevel_ = level_;
    shownLocale_ = locale;
    // A stored level that names no level scene offers nothing to continue.
    if (level_ >= kFirstContinuable && level_ <= kLastLevel)
        LoadProgress();
    else
        NewProgress();
}

void StartGame::LoadProgress() {
    continueButton->gameObject()->SetActive(true);
    const auto settings = SettingsManager::Instance();
    continueButtonTxT->SetText(WithoutCarriageReturns(settings->Translate("b_continue")) + "<size=12> [" +
                               WithoutCarriageReturns(settings->Translate("level")) + " " + std::to_string(level_) +
                               "]</size>");
    shownCaption_ = continueButtonTxT->text();
}

void StartGame::NewProgress() {
    continueButtonTxT->SetText(SettingsManager::Instance()->Translate("b_continue"));
    continueButton->gameObject()->SetActive(false);
    shownCaption_ = continueButtonTxT->text();
}

void StartGame::NewGame() {
    const auto& eggs = SaveDataManager::Instance()->saveData.easterEggs;
    if (level_ <= 1 && !eggs.Grumbo && !eggs.Quibbet && !eggs.Drossa)
        ConfirmNewGame();
    else
        confirmNewGame->SetActive(true);
}

void StartGame::CancelNewGame() { confirmNewGame->SetActive(false); }

void StartGame::ConfirmNewGame() {
    const auto loading = LoadingScreen::Instance();
    // While a hand-off runs the request below would be ignored; resetting the
    // progress first would throw it away for nothing.
    if (loading->invoked) {
        engine::Debug::LogWarning("Ya se esta cargando una escena, la partida nueva se ignora");
        return;
    }
    auto& save = SaveDataManager::Instance()->saveData;
    save.SavedLevelNormal = 1;
    save.easterEggs.Grumbo = false;
    save.easterEggs.Quibbet = false;
    save.easterEggs.Drossa = false;
    SaveDataManager::Instance()->Save();
    loading->Play("Level 1", true);
}

void StartGame::Continue() { LoadingScreen::Instance()->Play("Level " + std::to_string(level_), true); }

void StartGame::SetHardMode(bool) { hardMode_ = false; }

}  // namespace Gloamwick::OtherLevels
