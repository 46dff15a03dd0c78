#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Managers/BaseManager.h"
#include "Core/ScriptableObjects/Achievement.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// The achievements: the catalogue with the player's unlocks, stored locally
// and mirrored to the game-services account when the player is signed in.
class GPGSManager : public BaseManager {
public:
    enum class LoginStatus : std::int32_t { Disabled = 0, Disconnected = 1, Connected = 2 };

    static engine::Ref<GPGSManager> Instance() { return instance_; }

    LoginStatus loginStatus() const { return loginStatus_; }

    void Initialize() override;
    // The live list in display order; replaced at each load, so ask again
    // rather than keep it.
    const std::vector<std::shared_ptr<Achievement>>& GetAchievements() const { return achievements_; }
    void UnlockAchievement(const std::string& id);
    void LoginGooglePlay();
    // Runs across frames until the service answers; nobody waits for it.
    engine::Coroutine SyncAchievements();
    void SaveAchievements();
    void ShowAchievementsOnline();

    static constexpr const char* kRarityFolders[] = {"Achievements/Common", "Achievements/UnCommon",
                                                     "Achievements/Rare", "Achievements/Legendary"};

private:
    void LoadCatalogue();
    void OrderList();
    void SignedIn();
    engine::Routine SyncRoutine();
    Achievement* Find(const std::string& id) const;

    static inline engine::Ref<GPGSManager> instance_;
    LoginStatus loginStatus_ = LoginStatus::Disconnected;
    std::vector<std::shared_ptr<Achievement>> achievements_;
};
