/*
 * Turns a death into the game-over menu. Play fills in the texts and picture, then starts
 * Secuencial, which spreads the static video over many frames before it shows the menu and unlocks
 * an achievement. RestartLevel loads the level name that Play stored, so Play has to run first.
 */
#include "Core/Others/StaticGameOver.h"

#include "Core/Managers/GPGSManager.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"

void StaticGameOver::RegisterOperations() {
    engine::RegisterOperation<StaticGameOver>("RestartLevel", &StaticGameOver::RestartLevel);
    engine::RegisterOperation<StaticGameOver>("ExitToMainMenu", &StaticGameOver::ExitToMainMenu);
}

void StaticGameOver::Awake() {
    // The first screen to wake keeps the place; a later one takes it only once that reference
    // tests empty.
    if (!instance_) instance_ = this;
}

void StaticGameOver::Play(const std::string& levelName, const std::string& diedByID, const std::string& howToID,
                          std::vector<engine::Ref<engine::GameObject>> toDisable) {
    NoClick->SetActive(true);
    if (auto* events = engine::FindObjectOfType<engine::EventSystem>()) events->SetEnabled(true);
    levelToRestart = levelName;
    Backgound->SetSprite(GetImage(howToID));
    // An id without a picture gives a plain black backdrop instead of a white one.
    Backgound->SetColor(Backgound->sprite() ? engine::Color::white : engine::Color::black);
    using engine::LocalizationSettings;
    DiedByTXT->SetText(LocalizationSettings::GetLocalizedString("died_by") + " " +
                       LocalizationSettings::GetLocalizedString(diedByID));
    HowToTXT->SetText(LocalizationSettings::GetLocalizedString(howToID));
    StartCoroutine(Secuencial(std::move(toDisable)));
}

std::shared_ptr<const engine::Sprite> StaticGameOver::GetImage(const std::string& id) const {
    for (const auto& entry : backgrounImages)
        if (entry.id == id) return entry.sprite;
    return nullptr;
}

// Takes the list by value, because the routine outlives the call that started it and reads the
// list only at the end.
engine::Routine StaticGameOver::Secuencial(std::vector<engine::Ref<engine::GameObject>> toDisable) {
    GameOverMenu->SetActive(false);
    videoFailed_ = false;
    // Subscribed once and before Prepare, so a replay adds no second handler and an early error is
    // still caught.
    if (!errorToken_) {
        engine::Ref<StaticGameOver> self(this);
        errorToken_ = video->errorReceived.Add([self](engine::VideoPlayer*, const std::string& message) {
            engine::Debug::LogError("El video de estatica ha fallado: " + message);
            if (self) self->videoFailed_ = true;
        });
    }
    video->Prepare();
    const float askedAt = engine::Time::time();
    co_await engine::WaitForSeconds(1.0f);
    // A static that never gets ready must not leave the player without a way
    // out: after the time-out (or an error) the menu comes without it.
    bool withStatic = true;
    // The clock started before the one-second wait: an error ends the wait from second 1 on,
    // silence at second 5. A video that is ready wins over both.
    while (!video->isPrepared()) {
        if (videoFailed_ || engine::Time::time() - askedAt >= kPrepareTimeout) {
            withStatic = false;
            engine::Debug::LogWarning("La estatica no esta lista, se muestra el menu sin ella");
            break;
        }
        co_await engine::NextFrame{};
    }
    if (withStatic) {
        video->Play();
        float alpha = 0.0f;
        while (alpha < 1.0f) {
            render->SetColor({1.0f, 1.0f, 1.0f, alpha});
            alpha += 0.01f;
            co_await engine::WaitForSeconds(0.001f);
        }
        // The loop draws its last step just short of full opacity, so this completes the fade.
        render->SetColor(engine::Color::white);
        co_await engine::WaitForSeconds(1.5f);
    }
    video->Stop();
    // Nothing waits from here to the menu, so the static, the listed objects and the menu change
    // within one frame.
    render->gameObject()->SetActive(false);
    for (const auto& object : toDisable)
        if (object) object->SetActive(false);
    GameOverMenu->SetActive(true);
    GPGSManager::Instance()->UnlockAchievement(AchievementsIDs::AUCH);
}

void StaticGameOver::RestartLevel() { engine::SceneManager::LoadScene(levelToRestart); }

void StaticGameOver::ExitToMainMenu() { engine::SceneManager::LoadScene("Main Menu"); }
