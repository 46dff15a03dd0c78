#include "Core/Managers/GPGSManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "engine/Debug.h"
#include "engine/GameServices.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

namespace {

constexpr const char* kAchievementsKey = "Achievements";

}  // namespace

void GPGSManager::Initialize() {
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    // Start-up waits on every manager: neither a broken asset nor a damaged
    // store may stop it.
    RunGuarded("GPGSManager.Initialize", [this] { LoadCatalogue(); });
    LoginGooglePlay();
}

void GPGSManager::LoadCatalogue() {
    std::vector<std::shared_ptr<Achievement>> list;
    std::set<std::string> ids;
    for (const char* folder : kRarityFolders) {
        for (const auto& [name, asset] : engine::Resources::LoadAllJson(folder)) {
            std::shared_ptr<Achievement> copy;
            try {
                copy = std::make_shared<Achievement>(Achievement::FromAsset(asset));
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string(folder) + "/" + name + " is not an achievement: " + e.what());
                continue;
            }
            if (!ids.insert(copy->id).second) {
                engine::Debug::LogWarning("Logro duplicado ignorado [" + copy->id + "] en " + folder + "/" + name);
                continue;
            }
            list.push_back(std::move(copy));
        }
    }
    achievements_ = std::move(list);

    std::optional<std::vector<Achievement>> stored;
    try {
        stored = Achievement::FromJsonArray(engine::PlayerPrefs::GetString(kAchievementsKey, ""));
    } catch (const std::exception& e) {
        // Unlocks that cannot be read are lost to this run, not to the start-up.
        engine::Debug::LogWarning(std::string("No se han podido leer los logros guardados, se ignoran: ") + e.what());
        stored.reset();
    }
    if (stored) {
        for (const Achievement& entry : *stored) {
            if (entry.status != Achievement::Status::Completed) continue;
            if (Achievement* local = Find(entry.id); local && local->status != Achievement::Status::Completed)
                local->status = Achievement::Status::Completed;
        }
    }
    OrderList();
}

void GPGSManager::OrderList() {
    using S = Achievement::Status;
    std::vector<std::shared_ptr<Achievement>> completed, locked, hidden;
    for (const auto& a : achievements_) {
        switch (a->status) {
            case S::Completed: completed.push_back(a); break;
            case S::Locked: locked.push_back(a); break;
            case S::Hidden:
            case S::HiddenWithDescription: hidden.push_back(a); break;
            default: break;  // no known status: dropped
        }
    }
    const auto rarityDown = [](const auto& a, const auto& b) {
        if (a->rarity != b->rarity) return a->rarity > b->rarity;
        return a->order < b->order;
    };
    const auto rarityUp = [](const auto& a, const auto& b) {
        if (a->rarity != b->rarity) return a->rarity < b->rarity;
        return a->order < b->order;
    };
    std::stable_sort(completed.begin(), completed.end(), rarityDown);
    std::stable_sort(locked.begin(), locked.end(), rarityUp);
    std::stable_sort(hidden.begin(), hidden.end(), rarityUp);
    achievements_ = std::move(completed);
    achievements_.insert(achievements_.end(), locked.begin(), locked.end());
    achievements_.insert(achievements_.end(), hidden.begin(), hidden.end());
}

Achievement* GPGSManager::Find(const std::string& id) const {
    for (const auto& a : achievements_)
        if (a->id == id) return a.get();
    return nullptr;
}

void GPGSManager::LoginGooglePlay() {
    loginStatus_ = LoginStatus::Disconnected;
    RunGuarded("GPGSManager.LoginGooglePlay", [this] {
        auto& client = engine::GameServices::Client();
        if (client.IsAuthenticated()) {
            SignedIn();
            return;
        }
        engine::Ref<GPGSManager> self(this);
        client.SignInSilently([self](engine::SignInStatus status) {
            if (!self) return;
            if (status == engine::SignInStatus::Success) {
                self->SignedIn();
                return;
            }
            engine::GameServices::Client().SignInInteractively([self](engine::SignInStatus result) {
                if (!self) return;
                if (result == engine::SignInStatus::Success)
                    self->SignedIn();
                else if (result == engine::SignInStatus::InternalError)
                    engine::Debug::LogError("Error al iniciar sesion en Google Play");
            });
        });
    });
}

void GPGSManager::SignedIn() {
    engine::Debug::Log("Sesion iniciada en Google Play");
    loginStatus_ = LoginStatus::Connected;
    SyncAchievements();
}

engine::Coroutine GPGSManager::SyncAchievements() { return StartCoroutine(SyncRoutine()); }

engine::Routine GPGSManager::SyncRoutine() {
    if (loginStatus_ != LoginStatus::Connected) {
        engine::Debug::LogWarning("No se puede sincronizar los logros con Google Play ya que no se ha autentificado");
        co_return;
    }
    engine::Debug::Log("Obteniendo trofeos de Google Play...");
    struct Answer {
        bool arrived = false;
        engine::OnlineAchievements result;
    };
    auto answer = std::make_shared<Answer>();
    bool asked = false;
    RunGuarded("GPGSManager.SyncAchievements", [&] {
        engine::GameServices::Client().LoadAchievements([answer](engine::OnlineAchievements result) {
            answer->result = std::move(result);
            answer->arrived = true;
        });
        asked = true;
    });
    if (!asked) co_return;
    co_await engine::WaitUntil([&answer] { return answer->arrived; });

    RunGuarded("GPGSManager.SyncAchievements", [&] {
        if (!answer->result) throw std::runtime_error("No se han podido obtenido correctamente los trofeos online");
        engine::Debug::Log("Sincronizado trofeos...");
        for (const engine::OnlineAchievement& online : *answer->result) {
            Achievement* local = Find(online.id);
            if (!local) continue;
            if (online.completed && local->status != Achievement::Status::Completed) {
                local->status = Achievement::Status::Completed;
            } else if (local->isOnGooglePlay && !online.completed && local->status == Achievement::Status::Completed) {
                engine::GameServices::Client().UnlockAchievement(local->id, nullptr);
            }
        }
        UnlockAchievement(AchievementsIDs::ImOnTheNet());
        SaveAchievements();
    });
}

void GPGSManager::UnlockAchievement(const std::string& id) {
    RunGuarded("GPGSManager.UnlockAchievement", [&] {
        Achievement* entry = Find(id);
        if (!entry || entry->status == Achievement::Status::Completed) return;
        entry->Unlock();
        // The online mirror must not cost the local unlock: whatever the
        // client does, the store and the pop-up below still happen.
        if (loginStatus_ == LoginStatus::Connected && entry->isOnGooglePlay) {
            RunGuarded("GPGSManager.UnlockAchievement", [&] {
                std::weak_ptr<Achievement> weak;
                for (const auto& a : achievements_)
                    if (a.get() == entry) weak = a;
                engine::GameServices::Client().UnlockAchievement(entry->id, [weak, id](bool ok) {
                    if (ok) return;
                    const auto a = weak.lock();
                    engine::Debug::LogError("Error al guardar en Google Play el logro [" + (a ? a->GetTitle() : id) + "].");
                });
            });
        }
        engine::Debug::Log("Logro desbloqueado [" + entry->GetTitle() + "]");
        SaveAchievements();
        AchievementsNotify::Instance()->Notify(*entry);
    });
}

void GPGSManager::SaveAchievements() {
    RunGuarded("GPGSManager.SaveAchievements", [this] {
        engine::PlayerPrefs::SetString(kAchievementsKey, Achievement::ToJsonArray(achievements_));
        engine::PlayerPrefs::Save();
        engine::Debug::Log("Logros guardados");
    });
}

void GPGSManager::ShowAchievementsOnline() {
    const auto shared = Instance();
    if (shared && shared->loginStatus_ == LoginStatus::Connected) engine::GameServices::Client().ShowAchievementsUI();
}
