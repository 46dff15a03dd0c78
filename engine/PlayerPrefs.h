#pragma once
// Player preferences: small typed values (string, 32-bit int, float) kept per
// key in <data folder>/prefs.json, in the shape
//   { "volume": {"float": 0.8}, "lang": {"string": "es"}, "runs": {"int": 3} }
// Values change in memory at once and reach disk only on Save(). Each save
// leaves the store it replaces beside it as prefs.json.last-good, as long as
// that store loaded whole this run. Loading never costs stored data: a file
// that does not read as JSON as a whole is read entry by entry, keeping each
// entry that reads on its own, and every entry it lost (or never had) is
// taken from the last good copy where that copy holds it whole; a copy of
// the damaged file as it was is left aside (prefs.json.damaged-<time>). A
// damaged file is copied, not moved, before the recovered store is written
// over it; only what cannot be copied (a folder in its place, a file too
// large to read) is moved aside first. A missing prefs.json beside a
// readable last good copy is recovered from the copy, and the copy is not
// touched until a later start loads the store whole, so a kill at any point
// leaves what the next start recovers from.
// A file that cannot be read for any other reason (an I/O error, no
// permission) stays in place and is never saved over in that run. A
// prefs.json that is a symbolic link stays one: saves write its target,
// through a temporary file beside the target.
// Main thread only, like the rest of the engine.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FileAccess.h"

namespace engine {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path dataFolder);
    // Unbinds itself from PlayerPrefs so the facade never points at a dead
    // store. Does not save: the engine saves on a normal quit, and writing
    // from a destructor would hide failures.
    ~PreferenceStore();
    // Two stores on one file would overwrite each other's changes.
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Replaces the values in memory with the file's (unsaved changes are
    // dropped). A missing file is an empty store. Leftover temporary files
    // of interrupted saves are removed. When entries had to be dropped, the
    // file is rewritten without them at once, after a copy of it was kept.
    void Load();

    // How the last Load went, for telling the player.
    struct LoadReport {
        bool recovered = false;         // entries were salvaged from a damaged file (copy kept aside)
        bool fromLastGoodCopy = false;  // nothing readable in prefs.json: the last good copy was loaded
        bool missing = false;           // prefs.json was missing: the last good copy was loaded
        bool reset = false;             // neither prefs.json nor its last good copy held anything readable
        bool savesBlocked = false;      // a read fault left the file in place: nothing is saved this run
        // Entries the damaged file lost or lacked, taken from the last good copy.
        std::vector<std::string> takenFromCopy;
        // Where the damaged file was kept; empty when it was not.
        std::filesystem::path damagedCopy;
    };
    const LoadReport& loadReport() const { return report_; }

    // A string entry as the last good copy held it when the store was
    // loaded; empty when the copy lacks it. For a record found damaged in
    // the store, whose copy may still be whole.
    std::string LastGoodString(std::string_view key) const;

    // The first save of the run that did not reach disk, and the entries it
    // left unsaved.
    struct SaveFailure {
        std::string why;
        std::vector<std::string> unsaved;
    };
    const std::optional<SaveFailure>& firstSaveFailure() const { return saveFailure_; }

    // For a caller that found a stored value damaged: keeps the store file
    // as it was read aside, once per Load, under the name a damaged store's
    // copy gets, and keeps this run's store from becoming the last good
    // copy. True when such a copy exists afterwards; logs why not otherwise.
    bool KeepDamagedCopy(std::string_view why);

    // The calls Load and Save go through (the system's by default); the
    // access must outlive the store.
    void SetFileAccess(FileAccess* access) { access_ = access ? access : &FileAccess::System(); }

    // The store's file in its data folder.
    static constexpr const char* kFileName = "prefs.json";

    // Beyond these a file is not read: no store the game writes comes near.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxKeys = 100000;

    // Typed like Unity's PlayerPrefs: a key holding another type answers with
    // the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    // Replace the value and its type. Refused with an error when the value
    // cannot be written as JSON (a string or key that is not UTF-8, a float
    // that is NaN or infinite), so that one bad value cannot block every
    // later Save.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Forgets the last good copy too: a wipe asked for is not damage to
    // recover from. The copy's file goes at the next save.
    void DeleteAll();

    // Writes the file if anything changed since the last Load/Save. Returns
    // false (after logging an error) if it did not reach disk; never throws.
    bool Save();

    // The values in the shape they are written to disk.
    const nlohmann::json& Raw() const { return values_; }

private:
    bool SaveFile();
    void Put(std::string_view key, nlohmann::json entry);
    const nlohmann::json* Find(std::string_view key) const;
    void MoveAside(const std::string& why, const std::filesystem::path& moved);
    std::filesystem::path DamagedName(const std::filesystem::path& folder, const std::string& stamp, int n) const;
    // Writes `text` to a new damaged-copy name; the copy's path, or empty
    // with `failure` set.
    std::filesystem::path WriteDamagedCopy(const std::string& text, std::string& failure) const;
    void KeepGoodEntries(const std::string& text, nlohmann::json good,
                         const std::vector<std::pair<std::string, std::string>>& dropped,
                         const std::vector<std::string>& skipped);
    void ReadLastGoodCopy();
    void TakeMissingFromLastGoodCopy();
    bool UseLastGoodCopy();
    std::filesystem::path LastGoodPath() const;
    void KeepLastGood(const std::filesystem::path& target);
    void NoteUnsaved(std::string key);
    void RemoveStaleTemporaryFiles() const;
    static void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, const std::string& name);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
    bool dirty_ = false;
    // Set when a file we could not read is still in place: writing would
    // destroy it.
    bool saveBlocked_ = false;
    // The file on disk is one this store read whole or wrote: the one a
    // save may keep as the last good copy.
    bool diskGood_ = false;
    // The store loaded whole (or there was none): its saves may replace the
    // last good copy. A damaged or recovered run leaves the copy alone.
    bool loadedWhole_ = false;
    // DeleteAll ran: the next save removes the last good copy.
    bool forgetLastGood_ = false;
    // The last good copy's readable entries and bytes, as read at Load, or
    // why it could not be used.
    nlohmann::json lastGood_ = nlohmann::json::object();
    std::string lastGoodText_;
    std::string lastGoodProblem_;
    // Keys changed since the last save that reached disk.
    std::vector<std::string> unsaved_;
    std::optional<SaveFailure> saveFailure_;
    bool lastGoodWarned_ = false;
    // Where saves land: prefs.json, or the end of its chain of links.
    std::filesystem::path target_;
    LoadReport report_;
    // The bytes the values were read from, for KeepDamagedCopy.
    std::string readText_;
    // A copy of readText_ kept aside during this Load's run.
    std::filesystem::path damagedCopy_;
    FileAccess* access_ = &FileAccess::System();
};

// The static view the game uses, forwarding to the store the engine bound.
// Unbound, every call logs "PlayerPrefs: no preference store is bound" and
// getters answer with the default.
class PlayerPrefs {
public:
    static void Bind(PreferenceStore* store);
    static PreferenceStore* Current();

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // An empty report when no store is bound.
    static PreferenceStore::LoadReport LoadReport();
    static bool KeepDamagedCopy(std::string_view why);
    // Empty when no store is bound.
    static std::string LastGoodString(std::string_view key);
    static std::optional<PreferenceStore::SaveFailure> FirstSaveFailure();
};

}  // namespace engine
