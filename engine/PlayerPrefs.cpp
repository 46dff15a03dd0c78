#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/JsonReader.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kString = "string";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kTempPrefix = ".tmp-";
constexpr const char* kTempPattern = "XXXXXX";
constexpr const char* kLastGoodSuffix = ".last-good";
// Where the link to the store's previous version is made before it is
// renamed over the last good copy.
constexpr const char* kLastGoodNewSuffix = ".last-good.new";

PreferenceStore* g_bound = nullptr;

// Keys and paths come from outside and may hold anything.
std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }
std::string Shown(const fs::path& path) { return Printable(path.string()); }

// dump() throws on invalid UTF-8; checking at Set time keeps one bad value
// from making every later Save fail.
bool WritableAsJson(std::string_view text) {
    try {
        (void)json(std::string(text)).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The file should read "0.1" for 0.1f, not the widened 0.10000000149011612:
// it is hand-edited and read by other tools. Take the shortest decimal that
// reads back as the same float; fall back to the exact widening when that
// decimal does not survive the trip (e.g. FLT_MAX's shortest form is above
// FLT_MAX as a double).
double ToStoredNumber(float value) {
    char buffer[64];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (printed.ec == std::errc{}) {
        double shortest = 0.0;
        const auto parsed = std::from_chars(buffer, printed.ptr, shortest);
        if (parsed.ec == std::errc{} && std::fabs(shortest) <= std::numeric_limits<float>::max() &&
            static_cast<float>(shortest) == value) {
            return shortest;
        }
    }
    return static_cast<double>(value);
}

// Hand-edited files may round up past FLT_MAX ("3.4028235e38"); casting such
// a double is undefined, so clamp. Non-finite values never get this far.
float ToFloat(double value) {
    constexpr double maxFloat = std::numeric_limits<float>::max();
    if (value > maxFloat) return std::numeric_limits<float>::max();
    if (value < -maxFloat) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

// Beyond this a double rounds to infinity as a float: not a value we could
// hand back.
bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
}

bool FitsInt(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

bool IsTypedEntry(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return false;
    const auto member = entry.begin();
    if (member.key() == kString) return member.value().is_string();
    if (member.key() == kInt) return FitsInt(member.value());
    if (member.key() == kFloat) return member.value().is_number() && FitsFloat(member.value().get<double>());
    return false;
}

constexpr const char* kEntryForms =
    "it is not one of {\"string\": text}, {\"int\": 32-bit integer}, {\"float\": 32-bit number}";

struct ParsedStore {
    json good = json::object();
    // Key and why, in key order.
    std::vector<std::pair<std::string, std::string>> dropped;
    // Damage no key names (a cut between entries, stray text).
    std::vector<std::string> skipped;
    // The text does not read as JSON as a whole; `good` is what was salvaged.
    bool damaged = false;
    // Why nothing in the text can be used; empty when something can.
    std::string unreadable;
};

// Each entry stands on its own: one the store does not understand is dropped
// and the rest kept. Duplicate keys count as not understood, as there is no
// telling which of the values was meant. A text that does not read as a
// whole is read entry by entry.
ParsedStore Parse(const std::string& text) {
    ParsedStore out;
    const JsonReadLimits limits{PreferenceStore::kMaxKeys, 64};
    JsonRead read = ReadJson(text, limits);
    json members;
    if (read.ok()) {
        if (!read.value.is_object()) {
            out.unreadable = "its top level is not an object";
            return out;
        }
        for (auto& [key, why] : read.altered) out.dropped.emplace_back(key, std::move(why));
        members = std::move(read.value);
    } else {
        JsonSalvage salvage = SalvageJsonObject(text, limits);
        if (!salvage.error.empty()) {
            out.unreadable = read.error;
            return out;
        }
        out.damaged = true;
        out.dropped = std::move(salvage.dropped);
        out.skipped = std::move(salvage.skipped);
        members = std::move(salvage.value);
    }
    // Erased from the document rather than copied out of it: a store of
    // tens of thousands of keys loads in one pass.
    std::vector<std::string> bad;
    for (const auto& [key, entry] : members.items()) {
        if (read.altered.count(key)) {
            bad.push_back(key);
        } else if (!IsTypedEntry(entry)) {
            bad.push_back(key);
            out.dropped.emplace_back(key, kEntryForms);
        }
    }
    for (const std::string& key : bad) members.erase(key);
    out.good = std::move(members);
    std::stable_sort(out.dropped.begin(), out.dropped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (out.damaged && out.good.empty()) out.unreadable = read.error;
    return out;
}

fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The temporary file Save writes; removed unless it was renamed into place,
// whichever way Save leaves.
struct TempFile {
    std::string path;
    int fd = -1;
    bool placed = false;

    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty() && !placed) ::unlink(path.c_str());
    }
};

bool WriteAll(FileAccess& access, int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = access.Write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataFolder)
    : folder_(dataFolder.empty() ? fs::path(".") : std::move(dataFolder)), file_(folder_ / kFileName) {}

PreferenceStore::~PreferenceStore() {
    if (g_bound == this) g_bound = nullptr;
}

void PreferenceStore::Load() {
    values_ = json::object();
    dirty_ = false;
    saveBlocked_ = false;
    loaded_ = true;
    diskGood_ = false;
    loadedWhole_ = false;
    forgetLastGood_ = false;
    lastGood_ = json::object();
    lastGoodText_.clear();
    lastGoodProblem_.clear();
    unsaved_.clear();
    saveFailure_.reset();
    report_ = {};
    readText_.clear();
    damagedCopy_.clear();
    target_ = LinkTarget(file_);
    RemoveStaleTemporaryFiles();

    std::string text;
    const FileRead read = ReadRegularFile(file_, kMaxFileBytes, text, *access_);
    if (read.status == FileRead::Status::Failed) {
        // Nothing is wrong with the file as far as we know: moving it
        // aside would start the player afresh over a passing fault.
        saveBlocked_ = true;
        report_.savesBlocked = true;
        Debug::LogError("PlayerPrefs: " + Shown(file_) + " " + read.why +
                        "; left it as it is, and preferences will not be saved until the game starts again");
        return;
    }
    // Read before anything is decided, and kept as it was for the whole run:
    // a record found damaged later may still be whole in it.
    ReadLastGoodCopy();
    switch (read.status) {
        case FileRead::Status::Missing:
            if (lastGood_.empty()) {
                loadedWhole_ = true;
                return;
            }
            // A start killed while it recovered the store, or a store removed
            // by hand: the copy beside it is the progress.
            values_ = lastGood_;
            readText_ = lastGoodText_;
            report_.missing = true;
            dirty_ = true;
            Debug::LogError("PlayerPrefs: " + Shown(file_) + " is missing; loaded the last good copy " +
                            Shown(LastGoodPath()));
            (void)Save();
            return;
        case FileRead::Status::NotRegular: MoveAside(read.why, file_); return;
        case FileRead::Status::TooLarge: MoveAside(read.why, target_); return;
        default: break;
    }
    readText_ = std::move(text);
    ParsedStore parsed = Parse(readText_);
    if (!parsed.unreadable.empty()) {
        const std::string why = "is damaged (" + Printable(parsed.unreadable) + ")";
        if (lastGood_.empty()) {
            MoveAside(why, target_);
            return;
        }
        // The damaged bytes are copied and the recovered store written over
        // them; nothing is moved, so a kill at any point leaves either the
        // damaged store or the recovered one, and the copy beside it.
        std::string failure;
        const fs::path copy = WriteDamagedCopy(readText_, failure);
        if (copy.empty()) {
            saveBlocked_ = true;
            report_.savesBlocked = true;
            Debug::LogError("PlayerPrefs: " + Shown(file_) + " " + why + "; could not keep a copy of it (" + failure +
                            "), so preferences will not be saved over it");
            return;
        }
        report_.damagedCopy = copy;
        UseLastGoodCopy();
        Debug::LogError("PlayerPrefs: " + Shown(file_) + " " + why + "; kept it in " + Shown(copy) +
                        " and loaded the last good copy " + Shown(LastGoodPath()));
        (void)Save();
        return;
    }
    if (!parsed.damaged && parsed.dropped.empty()) {
        values_ = std::move(parsed.good);
        diskGood_ = true;
        loadedWhole_ = true;
        return;
    }
    KeepGoodEntries(readText_, std::move(parsed.good), parsed.dropped, parsed.skipped);
}

void PreferenceStore::ReadLastGoodCopy() {
    const fs::path copy = LastGoodPath();
    std::string text;
    const FileRead read = ReadRegularFile(copy, kMaxFileBytes, text, *access_);
    if (read.status == FileRead::Status::Missing) return;
    // Told only when the copy is wanted: beside a store that reads, a bad
    // copy costs nothing.
    if (read.status != FileRead::Status::Ok) {
        lastGoodProblem_ = "PlayerPrefs: the last good copy " + Shown(copy) + " " + read.why + "; not used";
        return;
    }
    ParsedStore parsed = Parse(text);
    if (!parsed.unreadable.empty() || parsed.good.empty()) {
        lastGoodProblem_ =
            "PlayerPrefs: the last good copy " + Shown(copy) + " holds nothing readable either; not used";
        return;
    }
    lastGood_ = std::move(parsed.good);
    lastGoodText_ = std::move(text);
}

bool PreferenceStore::UseLastGoodCopy() {
    if (lastGood_.empty()) {
        if (!lastGoodProblem_.empty()) Debug::LogError(lastGoodProblem_);
        return false;
    }
    values_ = lastGood_;
    readText_ = lastGoodText_;
    damagedCopy_.clear();
    report_.fromLastGoodCopy = true;
    // Written back at once, so prefs.json holds the progress again.
    dirty_ = true;
    return true;
}

void PreferenceStore::TakeMissingFromLastGoodCopy() {
    for (const auto& [key, entry] : lastGood_.items()) {
        if (values_.contains(key)) continue;
        values_[key] = entry;
        report_.takenFromCopy.push_back(key);
        Debug::LogWarning("PlayerPrefs: took the entry " + Quoted(key) + " from the last good copy " +
                          Shown(LastGoodPath()) + ", as " + Shown(file_) + " lost it");
    }
}

std::string PreferenceStore::LastGoodString(std::string_view key) const {
    const auto entry = lastGood_.find(key);
    if (entry == lastGood_.end()) return {};
    const auto it = entry->find(kString);
    return it == entry->end() ? std::string() : it->get<std::string>();
}

fs::path PreferenceStore::LastGoodPath() const { return target_.string() + kLastGoodSuffix; }

fs::path PreferenceStore::WriteDamagedCopy(const std::string& text, std::string& failure) const {
    // Written from the bytes that were parsed, so it is the file exactly as
    // it was; O_EXCL never replaces an earlier copy.
    failure.clear();
    const std::string stamp = UtcStamp();
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate = DamagedName(folder_, stamp, n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failure = ErrnoText(errno);
            return {};
        }
        bool written = WriteAll(*access_, fd, text) && access_->Fsync(fd) == 0;
        int err = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            err = errno;
        }
        if (written) return candidate;
        failure = ErrnoText(err);
        ::unlink(candidate.c_str());
        return {};
    }
    failure = "every name for the copy is taken";
    return {};
}

void PreferenceStore::KeepGoodEntries(const std::string& text, json good,
                                      const std::vector<std::pair<std::string, std::string>>& dropped,
                                      const std::vector<std::string>& skipped) {
    values_ = std::move(good);
    std::string failure;
    const fs::path copy = WriteDamagedCopy(text, failure);
    damagedCopy_ = copy;
    report_.damagedCopy = copy;

    const std::string where = Shown(file_);
    const std::string kept = copy.empty() ? "" : "; the file as it was is kept in " + Shown(copy);
    for (const auto& [key, why] : dropped)
        Debug::LogWarning("PlayerPrefs: dropped the entry " + Quoted(key) + " of " + where + " (" + why + ")" + kept);
    for (const std::string& why : skipped)
        Debug::LogWarning("PlayerPrefs: " + where + " is damaged (" + why + "); read the entries around it" + kept);
    if (!failure.empty()) {
        saveBlocked_ = true;
        report_.savesBlocked = true;
        Debug::LogError("PlayerPrefs: could not keep a copy of " + where + " (" + failure +
                        "), so preferences will not be saved over it");
        return;
    }
    if (values_.empty()) {
        if (UseLastGoodCopy()) {
            Debug::LogError("PlayerPrefs: nothing in " + where + " could be used; loaded the last good copy " +
                            Shown(LastGoodPath()));
        } else {
            report_.reset = true;
            Debug::LogError("PlayerPrefs: nothing in " + where + " could be used" + kept +
                            "; started with empty preferences");
        }
    } else {
        // What the damage cost (a cut drops all that follows it) may still be
        // whole in the copy.
        TakeMissingFromLastGoodCopy();
        report_.recovered = true;
    }
    // Written back at once, so the next start neither warns nor copies again.
    dirty_ = true;
    (void)Save();
}

void PreferenceStore::RemoveStaleTemporaryFiles() const {
    // Only a save running at this moment could own one, and saves run on
    // this thread; another copy of the game is kept off the folder by its
    // lock. A save through a link leaves its file beside the link's target.
    RemoveStaleTemporaryFiles(folder_, kFileName);
    if (FolderOf(target_) != folder_ || target_.filename() != kFileName)
        RemoveStaleTemporaryFiles(FolderOf(target_), target_.filename().string());
}

void PreferenceStore::RemoveStaleTemporaryFiles(const fs::path& folder, const std::string& name) {
    const std::string prefix = name + kTempPrefix;
    const std::size_t length = prefix.size() + std::string_view(kTempPattern).size();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() != length || entry.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        if (::unlink(it->path().c_str()) == 0)
            Debug::Log("PlayerPrefs: removed " + Shown(it->path()) + ", left by a save that was interrupted");
    }
}

fs::path PreferenceStore::DamagedName(const fs::path& folder, const std::string& stamp, int n) const {
    return folder / (std::string(kFileName) + ".damaged-" + stamp + (n ? "-" + std::to_string(n) : ""));
}

void PreferenceStore::MoveAside(const std::string& why, const fs::path& moved) {
    const std::string stamp = UtcStamp();
    std::string failure;
    fs::path target;
    // A damaged file a link points to is moved beside itself (a rename
    // cannot leave its file system), and the link stays for the recovered
    // store. A link to what is no file at all (a device) is moved itself.
    const fs::path folder = FolderOf(moved);
    // A second damaged load within the same second must not replace the copy
    // the first one kept.
    for (int n = 0; n < 1000 && target.empty() && failure.empty(); ++n) {
        const fs::path candidate = DamagedName(folder, stamp, n);
        struct stat st;
        if (::lstat(candidate.c_str(), &st) == 0) continue;
        const int err = errno;
        if (err == ENOENT) {
            target = candidate;
        } else {
            failure = ErrnoText(err);
        }
    }
    if (target.empty() && failure.empty()) failure = "every name for the copy is taken";
    if (failure.empty()) {
        std::error_code ec;
        fs::rename(moved, target, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) {
        saveBlocked_ = true;
        report_.savesBlocked = true;
        Debug::LogError("PlayerPrefs: " + Shown(file_) + " " + why + "; could not move it aside (" + failure +
                        "), so preferences will not be saved over it");
        return;
    }
    damagedCopy_ = target;
    report_.damagedCopy = target;
    // A kill from here until the recovered store is written leaves no
    // store beside the copy: the next start recovers from the copy again.
    const bool fromCopy = UseLastGoodCopy();
    report_.reset = !fromCopy;
    Debug::LogError(
        "PlayerPrefs: " + Shown(file_) + " " + why + "; moved it to " + Shown(target) +
        (fromCopy ? " and loaded the last good copy " + Shown(LastGoodPath()) : " and started with empty preferences"));
    if (fromCopy) (void)Save();
}

bool PreferenceStore::KeepDamagedCopy(std::string_view why) {
    const std::string where = Shown(file_);
    // A store holding a damaged record must not stand in for the good copy.
    loadedWhole_ = false;
    if (!damagedCopy_.empty()) return true;
    if (!loaded_ || readText_.empty()) {
        Debug::LogError("PlayerPrefs: no copy of " + where + " kept (" + std::string(why) +
                        "): nothing was read from it");
        return false;
    }
    std::string failure;
    damagedCopy_ = WriteDamagedCopy(readText_, failure);
    if (damagedCopy_.empty()) {
        Debug::LogError("PlayerPrefs: could not keep a copy of " + where + " (" + std::string(why) + "): " + failure);
        return false;
    }
    if (report_.damagedCopy.empty()) report_.damagedCopy = damagedCopy_;
    Debug::LogWarning("PlayerPrefs: " + std::string(why) + "; " + where + " as it was read is kept in " +
                      Shown(damagedCopy_));
    return true;
}

const json* PreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void PreferenceStore::Put(std::string_view key, json entry) {
    if (!WritableAsJson(key)) {
        Debug::LogError("PlayerPrefs: key is not valid UTF-8; value not stored");
        return;
    }
    std::string name(key);
    const auto it = values_.find(name);
    if (it != values_.end() && *it == entry) return;
    NoteUnsaved(name);
    values_[std::move(name)] = std::move(entry);
    dirty_ = true;
}

void PreferenceStore::NoteUnsaved(std::string key) {
    if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end()) unsaved_.push_back(std::move(key));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const json* entry = Find(key)) {
        const auto it = entry->find(kString);
        if (it != entry->end()) return it->get<std::string>();
    }
    return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    if (const json* entry = Find(key)) {
        const auto it = entry->find(kInt);
        if (it != entry->end()) return it->get<int>();
    }
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (const json* entry = Find(key)) {
        const auto it = entry->find(kFloat);
        if (it != entry->end()) return ToFloat(it->get<double>());
    }
    return defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!WritableAsJson(value)) {
        Debug::LogError("PlayerPrefs: value for " + Quoted(std::string(key)) + " is not valid UTF-8; not stored");
        return;
    }
    Put(key, json{{kString, std::string(value)}});
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, json{{kInt, value}}); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; nlohmann would write null and the file
    // would then load as damaged.
    if (!std::isfinite(value)) {
        Debug::LogError("PlayerPrefs: value for " + Quoted(std::string(key)) + " is not a finite number; not stored");
        return;
    }
    Put(key, json{{kFloat, ToStoredNumber(value)}});
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (values_.erase(std::string(key)) == 0) return;
    NoteUnsaved(std::string(key));
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty() && lastGood_.empty()) return;
    for (const auto& [key, entry] : values_.items()) NoteUnsaved(key);
    values_ = json::object();
    lastGood_ = json::object();
    lastGoodText_.clear();
    forgetLastGood_ = true;
    dirty_ = true;
}

bool PreferenceStore::Save() {
    // Called on the way out of the game: an exception here would end the quit
    // path before the rest of it ran.
    try {
        return SaveFile();
    } catch (const std::exception& e) {
        Debug::LogError("PlayerPrefs: could not save " + Shown(file_) + ": " + e.what());
    } catch (...) {
        Debug::LogError("PlayerPrefs: could not save " + Shown(file_));
    }
    return false;
}

bool PreferenceStore::SaveFile() {
    const std::string where = Shown(file_);
    if (!loaded_) {
        Debug::LogError("PlayerPrefs: not saving " + where +
                        ": it was never loaded, and saving would replace it unread");
        return false;
    }
    if (saveBlocked_) {
        Debug::LogError("PlayerPrefs: not saving " + where +
                        ": it could not be read or moved aside, and saving would destroy it");
        return false;
    }
    if (!dirty_) return true;

    // The first failure of the run is kept with what it left unsaved, for
    // telling the player; the log gets every one.
    const auto fail = [&](const std::string& why) {
        Debug::LogError("PlayerPrefs: could not save " + where + ": " + why);
        if (!saveFailure_) {
            // A save of what the load recovered changed no key by name: all
            // of it is what did not reach disk.
            std::vector<std::string> unsaved = unsaved_;
            if (unsaved.empty())
                for (const auto& [key, entry] : values_.items()) unsaved.push_back(key);
            saveFailure_ = SaveFailure{why, std::move(unsaved)};
        }
        return false;
    };
    const std::string text = values_.dump(2) + "\n";

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail("cannot create " + Shown(folder_) + " (" + ec.message() + ")");

    // Written beside the real file and renamed over it, so a crash at any
    // point leaves either the old file or the new one, never half of one.
    // Through a link, "beside" is beside the link's target.
    const fs::path target = LinkTarget(file_);
    const fs::path targetFolder = FolderOf(target);
    TempFile temp;
    temp.path = (targetFolder / (target.filename().string() + kTempPrefix + kTempPattern)).string();
    temp.fd = ::mkstemp(temp.path.data());
    if (temp.fd < 0) {
        const int err = errno;
        temp.path.clear();
        return fail("cannot create a temporary file (" + ErrnoText(err) + ")");
    }
    // close() reports delayed write errors on some file systems, so it
    // counts as part of writing.
    if (!WriteAll(*access_, temp.fd, text) || access_->Fsync(temp.fd) != 0 ||
        ::close(std::exchange(temp.fd, -1)) != 0) {
        const int err = errno;
        return fail("writing " + Printable(temp.path) + " failed (" + ErrnoText(err) + ")");
    }
    // Only a store that loaded whole may become the last good copy; a
    // damaged or recovered one waits for a start that reads it whole.
    if (diskGood_ && loadedWhole_) KeepLastGood(target);
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        const int err = errno;
        return fail("cannot replace it (" + ErrnoText(err) + ")");
    }
    temp.placed = true;
    if (forgetLastGood_) {
        const std::string copy = target.string() + kLastGoodSuffix;
        if (::unlink(copy.c_str()) != 0 && errno != ENOENT)
            Debug::LogWarning("PlayerPrefs: could not remove the last good copy " + Printable(copy) + " (" +
                              ErrnoText(errno) + ") after everything was deleted");
        forgetLastGood_ = false;
    }

    // Makes the rename itself survive a power cut. The new file is already
    // in place either way, so a failure here is not worth failing Save.
    const int folderFd = ::open(targetFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)access_->Fsync(folderFd);
        ::close(folderFd);
    }
    dirty_ = false;
    diskGood_ = true;
    unsaved_.clear();
    return true;
}

void PreferenceStore::KeepLastGood(const fs::path& target) {
    // A second name for the file about to be replaced: no bytes are copied,
    // and a crash leaves either the older copy or this one in place.
    const std::string copy = target.string() + kLastGoodSuffix;
    const std::string fresh = target.string() + kLastGoodNewSuffix;
    ::unlink(fresh.c_str());
    if (::link(target.c_str(), fresh.c_str()) == 0 && ::rename(fresh.c_str(), copy.c_str()) == 0) return;
    const int err = errno;
    ::unlink(fresh.c_str());
    // Gone since it was read: there is nothing to keep.
    if (err == ENOENT) return;
    if (!lastGoodWarned_)
        Debug::LogWarning("PlayerPrefs: could not keep the last good copy " + Printable(copy) + " (" + ErrnoText(err) +
                          "); saving without it");
    lastGoodWarned_ = true;
}

namespace {

PreferenceStore* BoundStore() {
    if (g_bound == nullptr) Debug::LogError("PlayerPrefs: no preference store is bound");
    return g_bound;
}

}  // namespace

void PlayerPrefs::Bind(PreferenceStore* store) { g_bound = store; }
PreferenceStore* PlayerPrefs::Current() { return g_bound; }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore* store = BoundStore();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    PreferenceStore* store = BoundStore();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    PreferenceStore* store = BoundStore();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (PreferenceStore* store = BoundStore()) store->SetString(key, value);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (PreferenceStore* store = BoundStore()) store->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (PreferenceStore* store = BoundStore()) store->SetFloat(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PreferenceStore* store = BoundStore();
    return store && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (PreferenceStore* store = BoundStore()) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (PreferenceStore* store = BoundStore()) store->DeleteAll();
}

bool PlayerPrefs::Save() {
    PreferenceStore* store = BoundStore();
    return store && store->Save();
}

PreferenceStore::LoadReport PlayerPrefs::LoadReport() {
    PreferenceStore* store = BoundStore();
    return store ? store->loadReport() : PreferenceStore::LoadReport{};
}

bool PlayerPrefs::KeepDamagedCopy(std::string_view why) {
    PreferenceStore* store = BoundStore();
    return store && store->KeepDamagedCopy(why);
}

std::string PlayerPrefs::LastGoodString(std::string_view key) {
    PreferenceStore* store = BoundStore();
    return store ? store->LastGoodString(key) : std::string();
}

std::optional<PreferenceStore::SaveFailure> PlayerPrefs::FirstSaveFailure() {
    PreferenceStore* store = BoundStore();
    return store ? store->firstSaveFailure() : std::nullopt;
}

}  // namespace engine
