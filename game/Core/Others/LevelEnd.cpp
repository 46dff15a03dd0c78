/*
 * Carries out the steps that end a level, keeping no state of its own between calls. Win is a
 * routine that plays the sound, waits, fades screen and volume down, waits again and then calls
 * the hand-off its caller gave it. The other functions are separate steps for callers to order. A
 * missing manager or scene object is logged and passed over, whereas a failed hand-off in LoadNext
 * loads the fallback scene.
 */
#include "Core/Others/LevelEnd.h"

#include <exception>
#include <stdexcept>

#include "Core/Managers/GPGSManager.h"
#include "Core/Managers/SaveDataManager.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace LevelEnd {
namespace {

constexpr const char* kFallbackScene = "Main Menu";
// The last quarter second of the win sound overlaps the fade.
constexpr float kWinSoundOverlap = 0.25f;
constexpr float kWinFadeSpeed = 0.5f;

void Error(const std::string& source, const std::string& what) { engine::Debug::LogError(source + ": " + what); }

// A step of the end that fails is logged and the end goes on: the player
// must never be left in a level that is over.
template <class Step>
void Guarded(const std::string& source, const std::string& what, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        Error(source, what + ": " + e.what());
    }
}

}  // namespace

void LockExit(const std::string& source) {
    if (KeyExit* keyExit = engine::FindObjectOfType<KeyExit>())
        keyExit->SetIsEnabled(false);
    else
        Error(source, "no KeyExit in the scene");
}

void Hide(const std::vector<engine::Ref<engine::GameObject>>& objects,
          const std::function<bool(const engine::GameObject&)>& kept) {
    for (const auto& object : objects) {
        if (!object) continue;
        // An empty `kept` spares nothing, so all live objects in the list are switched off.
        if (kept && kept(*object)) continue;
        object->SetActive(false);
    }
}

void SaveReached(const std::string& source, int level) {
    Guarded(source, "the win could not be saved", [&] {
        auto save = SaveDataManager::Instance();
        if (!save) return Error(source, "no SaveDataManager, the win is not saved");
        // Saved progress only rises: with 5 stored, winning level 3 again returns here without a
        // write.
        if (save->saveData.SavedLevelNormal >= level) return;
        save->saveData.SavedLevelNormal = level;
        save->Save();
    });
}

void Unlock(const std::string& source, const std::string& achievement) {
    const std::string quoted = "\"" + achievement + "\"";
    Guarded(source, quoted + " could not be unlocked", [&] {
        if (auto gpgs = GPGSManager::Instance())
            gpgs->UnlockAchievement(achievement);
        else
            Error(source, "no GPGSManager, " + quoted + " is not unlocked");
    });
}

void LoadNext(const std::string& source, const std::string& scene) {
    try {
        auto loading = LoadingScreen::Instance();
        // Thrown so that a missing LoadingScreen takes the same path as a failing Play, and both
        // end in the fallback scene.
        if (!loading) throw std::runtime_error("no LoadingScreen");
        loading->Play(scene, false);
    } catch (const std::exception& e) {
        Error(source, "the hand-off to \"" + scene + "\" failed: " + e.what());
        engine::SceneManager::LoadScene(kFallbackScene);
    }
}

// Parameters are taken by value because the routine outlives the call that starts it; references
// could dangle after the first wait.
engine::Routine Win(std::string source, std::shared_ptr<const engine::AudioClip> sound, std::function<void()> handOff) {
    float soundLength = 0.0f;
    Guarded(source, "the win sequence went on after", [&] {
        if (auto player = SingleSound2D::Instance())
            player->Play(sound, 1.0f);
        else
            Error(source, "no SingleSound2D for the win sound");
        if (sound) soundLength = sound->length();
    });
    // A sound of 3 s waits 2.75 s here.
    co_await engine::WaitForSeconds(soundLength - kWinSoundOverlap);

    float fadeLength = 0.0f;
    Guarded(source, "the win fade failed", [&] {
        if (FadeSystem* fade = engine::FindObjectOfType<FadeSystem>()) {
            fade->FadeIn(true, kWinFadeSpeed);
            fadeLength = fade->GetFadeInLength();
        } else {
            Error(source, "no FadeSystem in the scene, leaving without a fade");
        }
    });
    // At speed 0.5 a clip of 1 s takes 2 s to play, hence the factor 2, which must change along
    // with kWinFadeSpeed. Without a FadeSystem the length stays 0.
    co_await engine::WaitForSeconds(fadeLength * 2.0f);

    handOff();
}

}  // namespace LevelEnd
