#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Core/Singeltons/BaseSingelton.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Debug.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

// Shows the player every exception the game hits, over whatever scene runs:
// its message and the first two lines of its stack. The game's own error and
// warning lines stay in the log; of them, only what the start found wrong
// with the stored progress is told, in the player's language.
class ErrorHandlePopUp : public BaseSingelton {
public:
    // Each part of the text (the message, a stack line) is cut to this many
    // bytes: a message can carry a whole file.
    static constexpr std::size_t kMaxPartBytes = 1000;

    static engine::Ref<ErrorHandlePopUp> Instance() { return instance_; }

    std::shared_ptr<const engine::AudioClip> pressSound;
    engine::Ref<engine::GameObject> PopUp_Window;
    engine::Ref<engine::Text> txtError;

    static void RegisterOperations();
    ~ErrorHandlePopUp() override;
    // Takes the slot and starts listening to the log, only when the slot is
    // empty: a second pop-up neither takes it nor listens.
    void Initialize() override;
    void OnDestroy() override;

    void ShowError(const std::string& error);
    void ClosePopUp();
    // Tells the player, once in a run, what the start found in the store:
    // progress recovered from damage, what was taken from the last good
    // copy, a store reset to nothing (and where the damaged file was kept),
    // settings that fell back to their defaults, or a store that nothing
    // will be saved to until the game starts again. Call once the managers
    // have loaded their records.
    void ShowStoreNotice();
    // The first save of the run that does not reach disk is told, with what
    // it left unsaved.
    void Update() override;

    // The notices' localisation keys.
    static constexpr const char* kRecoveredKey = "store_recovered";
    static constexpr const char* kRecoveredFromCopyKey = "store_recovered_from_copy";
    static constexpr const char* kLastGoodCopyKey = "store_last_good_copy";
    static constexpr const char* kMissingKey = "store_missing";
    static constexpr const char* kResetKey = "store_reset";
    static constexpr const char* kSettingsLostKey = "store_settings_lost";
    static constexpr const char* kSavesBlockedKey = "store_saves_blocked";
    static constexpr const char* kSaveFailedKey = "store_save_failed";

private:
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    void Open(const std::string& text);

    static inline engine::Ref<ErrorHandlePopUp> instance_;
    int logToken_ = 0;
    bool storeNoticeShown_ = false;
    bool saveFailureShown_ = false;
};
