/*
 * Loads the achievement catalogue from JSON assets, lays the stored progress over it, and keeps
 * that progress in step with PlayerPrefs and the game services client. Initialize fills
 * achievements_ before it starts the sign-in, because a successful sign-in leads to SyncRoutine,
 * which looks entries up there. Sync and UnlockAchievement both find an entry with Find, change it
 * in place and save through SaveAchievements, which also writes unlisted_, the stored entries that
 * have no asset. storedListDamaged_ ties loading to saving: while it is set, the store is written
 * over only after a copy has been kept.
 */
#include "Core/Managers/GPGSManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "Core/Managers/StoredRecordReader.h"
#include "Core/ScriptableObjects/AchievementsIDs.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/GameServices.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

namespace {

constexpr const char* kAchievementsKey = "Achievements";

// An empty id leaves the bracketed part out of the message. Callers pass one whenever they can
// still read it from the broken asset, so the log names the achievement and not just its file.
void LogUnreadableAsset(const std::string& file, const std::string& id, const std::string& why) {
    std::string line = "Achievement asset " + engine::Printable(file);
    if (!id.empty()) line += " (achievement [" + engine::Printable(id) + "])";
    line += " " + why + "; it is missing from this run, and a stored status of it is kept";
    engine::Debug::LogError(line);
}

}  // namespace

void GPGSManager::Initialize() {
    // A second manager leaves here, so it neither loads the catalogue again nor signs in. The
    // instance that is already registered may pass and load afresh.
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    // Start-up waits on every manager: neither a broken asset nor a damaged
    // store may stop it.
    RunGuarded("GPGSManager.Initialize", [this] { LoadCatalogue(); });
    // Reached even when LoadCatalogue throws, since RunGuarded logs the exception and returns.
    LoginGooglePlay();
}

// Builds the list in a local and publishes it in one move. The steps after that depend on their
// order: ApplyStored needs achievements_ filled to tell listed ids from unlisted ones, OrderList
// needs the final statuses to choose the groups, and the save comes last so that it writes the
// merged, ordered result.
void GPGSManager::LoadCatalogue() {
    std::vector<std::shared_ptr<Achievement>> list;
    std::set<std::string> ids;
    for (const char* folder : kRarityFolders) {
        for (const auto& [name, asset] : ReadAssets(folder)) {
            std::shared_ptr<Achievement> copy;
            try {
                copy = std::make_shared<Achievement>(Achievement::FromAsset(asset));
            } catch (const std::exception& e) {
                // The asset parsed as JSON but need not be an object, so both branches yield an
                // iterator of the same asset that can be compared with its end.
                const auto id = asset.is_object() ? asset.find("id") : asset.end();
                LogUnreadableAsset(std::string(folder) + "/" + name,
                                   id != asset.end() && id->is_string() ? id->get<std::string>() : "",
                                   std::string("is not an achievement: ") + e.what());
                continue;
            }
            // The set spans all the folders, so an id is unique in the whole catalogue and the
            // first asset that bears it wins: folders go in kRarityFolders order, files by name
            // within each. Find relies on this to have one possible answer.
            if (!ids.insert(copy->id).second) {
                engine::Debug::LogWarning("Logro duplicado ignorado [" + engine::Printable(copy->id) + "] en " +
                                          folder + "/" + engine::Printable(name));
                continue;
            }
            list.push_back(std::move(copy));
        }
    }
    achievements_ = std::move(list);

    const std::string text = engine::PlayerPrefs::GetString(kAchievementsKey, "");
    std::vector<Achievement> stored;
    storedListDamaged_ = false;
    recoveredFromCopy_ = false;
    bool damaged = false;
    try {
        // A result without a value leaves the stored list empty and does not count as damage; only
        // an exception takes the salvage path.
        if (auto whole = Achievement::FromJsonArray(text)) stored = std::move(*whole);
    } catch (const std::exception& e) {
        // The entries before the damage are kept, and the text itself is
        // kept aside before the next store writes over it.
        Achievement::SalvagedList salvaged = Achievement::SalvageJsonArray(text);
        engine::Debug::LogWarning(std::string("No se han podido leer los logros guardados: ") +
                                  engine::Printable(e.what()) + "; se conservan los " +
                                  std::to_string(salvaged.entries.size()) + " que estaban enteros antes del dano");
        stored = std::move(salvaged.entries);
        damaged = true;
    }
    // An entry the damage took, or whose id it spoilt, may still be whole in
    // the store's last good copy; one the list holds is never replaced.
    std::size_t fromCopy = 0;
    // The copy is consulted even when the stored text read without error, so entries absent from a
    // readable list come back too. With A and B stored and A, B and C in the copy, C alone is
    // added and fromCopy becomes 1.
    const std::string copyText = engine::PlayerPrefs::LastGoodString(kAchievementsKey);
    try {
        if (auto copy = Achievement::FromJsonArray(copyText)) {
            for (Achievement& entry : *copy) {
                // Searches the growing list, so an id that occurs twice in the copy is added once.
                const bool held = std::any_of(stored.begin(), stored.end(),
                                              [&entry](const Achievement& kept) { return kept.id == entry.id; });
                if (held) continue;
                stored.push_back(std::move(entry));
                ++fromCopy;
            }
        }
    } catch (const std::exception&) {
        // A copy that does not read whole stands in for nothing.
    }
    if (damaged || fromCopy > 0) {
        if (fromCopy > 0)
            engine::Debug::LogWarning("Se han recuperado " + std::to_string(fromCopy) +
                                      " logros guardados de la ultima copia buena");
        // Set for recovered entries as well as for damage, which makes SaveAchievements demand a
        // kept copy before it writes.
        storedListDamaged_ = true;
        // Once true this stays true over later loads, whereas recoveredFromCopy_ describes the
        // latest load alone.
        recoveredDamagedList_ = recoveredDamagedList_ || damaged;
        recoveredFromCopy_ = fromCopy > 0;
        (void)engine::PlayerPrefs::KeepDamagedCopy("the stored achievements were damaged");
    }
    ApplyStored(std::move(stored));
    OrderList();
    // Written back at once: the next start reads the list whole.
    if (storedListDamaged_) SaveAchievements();
}

// Completed is the one status taken from the store for an achievement that has an asset; otherwise
// the asset's own status stands. An entry stored as Locked whose asset now says Hidden therefore
// stays Hidden, and a changed asset takes effect without losing anyone's unlocks.
void GPGSManager::ApplyStored(std::vector<Achievement> stored) {
    unlisted_.clear();
    for (Achievement& entry : stored) {
        if (Achievement* local = Find(entry.id)) {
            if (entry.status == Achievement::Status::Completed) local->status = Achievement::Status::Completed;
            continue;
        }
        // Entries with no asset are merged by id, and Completed wins whichever duplicate comes
        // first: Locked then Completed ends as one Completed entry.
        const auto same = std::find_if(unlisted_.begin(), unlisted_.end(),
                                       [&entry](const auto& kept) { return kept->id == entry.id; });
        if (same == unlisted_.end()) {
            unlisted_.push_back(std::make_shared<Achievement>(std::move(entry)));
        } else if (entry.status == Achievement::Status::Completed) {
            (*same)->status = Achievement::Status::Completed;
        }
    }
    for (const auto& kept : unlisted_)
        engine::Debug::LogWarning("Stored achievement [" + engine::Printable(kept->id) +
                                  "] has no asset in this run; it is kept in the store as it was");
}

// Returns the parsed assets of one folder, each with its file name without the extension. A file
// that cannot be read or parsed is logged and skipped, so it costs its own achievement and not the
// others.
std::vector<std::pair<std::string, nlohmann::ordered_json>> GPGSManager::ReadAssets(const char* folder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
    const fs::path dir = engine::AssetsDir() / "Resources" / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        engine::Debug::LogWarning(std::string("No achievement folder ") + folder + " at " +
                                  engine::Printable(dir.string()));
        return out;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which ends the loop: a failed type check on one file must not stop
        // the listing.
        std::error_code kind;
        if (it->path().extension() == ".json" && !it->is_directory(kind)) files.push_back(it->path());
    }
    // The files found before the error are still loaded below.
    if (ec)
        engine::Debug::LogError("Could not list the achievement folder " + engine::Printable(dir.string()) + ": " +
                                ec.message());
    // Directory order differs between file systems; the catalogue's load
    // order must not.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });

    engine::FileAccess& access = assetAccess_ ? *assetAccess_ : engine::FileAccess::System();
    for (const fs::path& file : files) {
        const std::string name = std::string(folder) + "/" + file.filename().string();
        std::string text;
        const engine::FileRead read = engine::ReadRegularFile(file, kMaxAssetBytes, text, access);
        if (read.status != engine::FileRead::Status::Ok) {
            LogUnreadableAsset(name, "", read.status == engine::FileRead::Status::Missing ? "is missing" : read.why);
            continue;
        }
        nlohmann::ordered_json asset = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (asset.is_discarded()) {
            // Whatever of it is still whole may name the achievement.
            const nlohmann::json partial =
                StoredRecordReader::ReadWhatIsWhole(text, StoredRecordReader::Unfinished::KeepMembers).value;
            // The partial value serves the log message alone; the asset itself is left out of the
            // result.
            const auto id = partial.is_object() ? partial.find("id") : partial.end();
            LogUnreadableAsset(name, id != partial.end() && id->is_string() ? id->get<std::string>() : "",
                               "is not valid JSON");
            continue;
        }
        out.emplace_back(file.stem().string(), std::move(asset));
    }
    return out;
}

// Regroups the list as completed, locked, hidden. Completed runs from the highest rarity down and
// the other two from the lowest up: rarities 1, 3, 2 become 3, 2, 1 when completed and 1, 2, 3
// when locked. Within one rarity the lower order comes first in every group.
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
    // Stable, so entries equal in both rarity and order keep the order in which they were loaded.
    std::stable_sort(completed.begin(), completed.end(), rarityDown);
    std::stable_sort(locked.begin(), locked.end(), rarityUp);
    std::stable_sort(hidden.begin(), hidden.end(), rarityUp);
    achievements_ = std::move(completed);
    achievements_.insert(achievements_.end(), locked.begin(), locked.end());
    achievements_.insert(achievements_.end(), hidden.begin(), hidden.end());
}

// Searches the catalogue but not unlisted_, and returns null for an unknown id. The pointer is
// borrowed from achievements_, so it must not be kept across a reload of the list.
Achievement* GPGSManager::Find(const std::string& id) const {
    for (const auto& a : achievements_)
        if (a->id == id) return a.get();
    return nullptr;
}

// Tries a silent sign-in first and asks the player interactively if that gives anything but
// success. The status starts as Disconnected and changes only in SignedIn, so a refused sign-in
// leaves the game running on local progress.
void GPGSManager::LoginGooglePlay() {
    loginStatus_ = LoginStatus::Disconnected;
    RunGuarded("GPGSManager.LoginGooglePlay", [this] {
        auto& client = engine::GameServices::Client();
        if (client.IsAuthenticated()) {
            SignedIn();
            return;
        }
        // The callbacks may run after this method has returned, so they hold a Ref and test it
        // before touching the manager.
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
    // Must come before the sync, because SyncRoutine gives up unless the status is Connected.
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
    // Shared with the callback, which may answer after this routine's own frame has gone.
    auto answer = std::make_shared<Answer>();
    bool asked = false;
    RunGuarded("GPGSManager.SyncAchievements", [&] {
        engine::GameServices::Client().LoadAchievements([answer](engine::OnlineAchievements result) {
            answer->result = std::move(result);
            answer->arrived = true;
        });
        // Stays false if the request threw inside the guard. Without this check the routine would
        // go on to wait for an answer that was never requested.
        asked = true;
    });
    if (!asked) co_return;
    co_await engine::WaitUntil([&answer] { return answer->arrived; });

    RunGuarded("GPGSManager.SyncAchievements", [&] {
        // Thrown to reach the guard's log; it also skips the merge, the unlock and the save below.
        if (!answer->result) throw std::runtime_error("No se han podido obtenido correctamente los trofeos online");
        engine::Debug::Log("Sincronizado trofeos...");
        for (const engine::OnlineAchievement& online : *answer->result) {
            Achievement* local = Find(online.id);
            if (!local) continue;
            // Completion spreads both ways and is never taken back. Completed online but Locked
            // here becomes Completed here, with no pop-up; Completed here but not online is sent
            // up if the entry is on Google Play.
            if (online.completed && local->status != Achievement::Status::Completed) {
                local->status = Achievement::Status::Completed;
            } else if (local->isOnGooglePlay && !online.completed && local->status == Achievement::Status::Completed) {
                engine::GameServices::Client().UnlockAchievement(local->id, nullptr);
            }
        }
        UnlockAchievement(AchievementsIDs::ImOnTheNet());
        // Still needed after the unlock above, which returns without saving when that achievement
        // was already completed; the statuses merged in the loop would then go unwritten.
        SaveAchievements();
    });
}

// Unknown ids and completed entries return early, so repeated calls neither save nor notify again.
void GPGSManager::UnlockAchievement(const std::string& id) {
    RunGuarded("GPGSManager.UnlockAchievement", [&] {
        Achievement* entry = Find(id);
        if (!entry || entry->status == Achievement::Status::Completed) return;
        entry->Unlock();
        // The online mirror must not cost the local unlock: whatever the
        // client does, the store and the pop-up below still happen.
        if (loginStatus_ == LoginStatus::Connected && entry->isOnGooglePlay) {
            RunGuarded("GPGSManager.UnlockAchievement", [&] {
                // Find gives a raw pointer, so the loop looks up its owner to obtain a weak
                // reference. The callback then does not keep the entry alive, and if it has gone
                // the error names the id in place of the title.
                std::weak_ptr<Achievement> weak;
                for (const auto& a : achievements_)
                    if (a.get() == entry) weak = a;
                engine::GameServices::Client().UnlockAchievement(entry->id, [weak, id](bool ok) {
                    if (ok) return;
                    const auto a = weak.lock();
                    engine::Debug::LogError("Error al guardar en Google Play el logro [" + (a ? a->GetTitle() : id) +
                                            "].");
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
        if (storedListDamaged_ && !engine::PlayerPrefs::KeepDamagedCopy("the stored achievements were damaged")) {
            // Written over without a copy, what the damage hid would be gone
            // for good; the unlocks stay in memory for the next try.
            engine::Debug::LogError(
                "The stored achievements are damaged and no copy of them could be kept, so they "
                "are not written over");
            return;
        }
        // The catalogue in its order, then what the store holds beyond it.
        std::vector<std::shared_ptr<Achievement>> written = achievements_;
        // Without these, a save would erase the progress of achievements whose asset is absent or
        // broken in this run.
        written.insert(written.end(), unlisted_.begin(), unlisted_.end());
        engine::PlayerPrefs::SetString(kAchievementsKey, Achievement::ToJsonArray(written));
        // Cleared after the new text is set, so an exception before this point leaves the demand
        // for a copy in force.
        storedListDamaged_ = false;
        // The failure has its own error line; the player is told of it once.
        if (engine::PlayerPrefs::Save()) engine::Debug::Log("Logros guardados");
    });
}

void GPGSManager::ShowAchievementsOnline() {
    const auto shared = Instance();
    if (shared && shared->loginStatus_ == LoginStatus::Connected) engine::GameServices::Client().ShowAchievementsUI();
}
