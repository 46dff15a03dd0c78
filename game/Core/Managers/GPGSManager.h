#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Managers/BaseManager.h"
#include "Core/ScriptableObjects/Achievement.h"
#include "engine/FileAccess.h"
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
    // No achievement asset comes near this.
    static constexpr std::size_t kMaxAssetBytes = 1024 * 1024;

    // The calls the achievement assets are read through; none is the
    // system's. The access must outlive every load.
    static void SetAssetFileAccess(engine::FileAccess* access) { assetAccess_ = access; }

    // The stored list was damaged at the last load; what of it could be read
    // was kept.
    bool recoveredDamagedList() const { return recoveredDamagedList_; }
    // Entries the stored list lacked were taken from the store's last good
    // copy at the last load.
    bool recoveredFromLastGoodCopy() const { return recoveredFromCopy_; }

private:
    void LoadCatalogue();
    static std::vector<std::pair<std::string, nlohmann::ordered_json>> ReadAssets(const char* folder);
    void ApplyStored(std::vector<Achievement> stored);
    void OrderList();
    void SignedIn();
    engine::Routine SyncRoutine();
    Achievement* Find(const std::string& id) const;

    static inline engine::Ref<GPGSManager> instance_;
    LoginStatus loginStatus_ = LoginStatus::Disconnected;
    std::vector<std::shared_ptr<Achievement>> achievements_;
    // Stored entries that no asset carries this run, in stored order: they
    // are written back as they were read, so a passing fault on an asset
    // costs no unlock.
    std::vector<std::shared_ptr<Achievement>> unlisted_;
    // The stored text is damaged and has not been written over yet.
    bool storedListDamaged_ = false;
    bool recoveredDamagedList_ = false;
    bool recoveredFromCopy_ = false;
    static inline engine::FileAccess* assetAccess_ = nullptr;
};
