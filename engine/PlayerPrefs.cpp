#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr const char* kFileName = "prefs.json";
constexpr const char* kString = "string";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kTempPrefix = ".tmp-";
constexpr const char* kTempPattern = "XXXXXX";

PreferenceStore* g_bound = nullptr;

std::string ErrnoText(int err) { return std::error_code(err, std::system_category()).message(); }

std::string Quoted(const std::string& text) {
    // Keys come from the file and may hold anything; escape them so that the
    // log line stays one line.
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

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
    // Why the text is not a preference file at all; empty when it is one.
    std::string unreadable;
};

// Each entry stands on its own: one the store does not understand is dropped
// and the rest kept. Duplicate keys count as not understood, as there is no
// telling which of the values was meant.
ParsedStore Parse(const std::string& text) {
    ParsedStore out;
    JsonRead read = ReadJson(text, {PreferenceStore::kMaxKeys, 64});
    if (!read.ok()) {
        out.unreadable = read.error;
        return out;
    }
    if (!read.value.is_object()) {
        out.unreadable = "its top level is not an object";
        return out;
    }
    for (const auto& [key, entry] : read.value.items()) {
        if (const auto it = read.altered.find(key); it != read.altered.end()) {
            out.dropped.emplace_back(key, it->second);
        } else if (!IsTypedEntry(entry)) {
            out.dropped.emplace_back(key, kEntryForms);
        }
    }
    for (const auto& [key, why] : out.dropped) read.value.erase(key);
    out.good = std::move(read.value);
    return out;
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

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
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
    report_ = {};
    readText_.clear();
    damagedCopy_.clear();
    RemoveStaleTemporaryFiles();

    std::string text;
    const FileRead read = ReadRegularFile(file_, kMaxFileBytes, text, *access_);
    switch (read.status) {
        case FileRead::Status::Missing: return;
        case FileRead::Status::Failed:
            // Nothing is wrong with the file as far as we know: moving it
            // aside would start the player afresh over a passing fault.
            saveBlocked_ = true;
            report_.savesBlocked = true;
            Debug::LogError("PlayerPrefs: " + file_.string() + " " + read.why +
                            "; left it as it is, and preferences will not be saved until the game starts again");
            return;
        case FileRead::Status::NotRegular:
        case FileRead::Status::TooLarge: MoveAside(read.why); return;
        case FileRead::Status::Ok: break;
    }
    readText_ = text;
    ParsedStore parsed = Parse(text);
    if (!parsed.unreadable.empty()) {
        MoveAside("is damaged (" + parsed.unreadable + ")");
        return;
    }
    if (parsed.dropped.empty()) {
        values_ = std::move(parsed.good);
        return;
    }
    KeepGoodEntries(text, std::move(parsed.good), parsed.dropped);
}

fs::path PreferenceStore::WriteDamagedCopy(const std::string& text, std::string& failure) const {
    // Written from the bytes that were parsed, so it is the file exactly as
    // it was; O_EXCL never replaces an earlier copy.
    failure.clear();
    const std::string stamp = UtcStamp();
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate = DamagedName(stamp, n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failure = ErrnoText(errno);
            return {};
        }
        bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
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
                                      const std::vector<std::pair<std::string, std::string>>& dropped) {
    values_ = std::move(good);
    std::string failure;
    const fs::path copy = WriteDamagedCopy(text, failure);
    damagedCopy_ = copy;

    const std::string where = file_.string();
    for (const auto& [key, why] : dropped) {
        Debug::LogWarning("PlayerPrefs: dropped the entry " + Quoted(key) + " of " + where + " (" + why + ")" +
                          (copy.empty() ? "" : "; the file as it was is kept in " + copy.string()));
    }
    if (!failure.empty()) {
        saveBlocked_ = true;
        report_.savesBlocked = true;
        Debug::LogError("PlayerPrefs: could not keep a copy of " + where + " (" + failure +
                        "), so preferences will not be saved over it");
        return;
    }
    report_.recovered = true;
    // Written back at once, so the next start neither warns nor copies again.
    dirty_ = true;
    (void)Save();
}

void PreferenceStore::RemoveStaleTemporaryFiles() const {
    // Only a save running at this moment could own one, and saves run on
    // this thread.
    const std::string prefix = std::string(kFileName) + kTempPrefix;
    const std::size_t length = prefix.size() + std::string_view(kTempPattern).size();
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        if (::unlink(it->path().c_str()) == 0)
            Debug::Log("PlayerPrefs: removed " + it->path().string() + ", left by a save that was interrupted");
    }
}

fs::path PreferenceStore::DamagedName(const std::string& stamp, int n) const {
    return folder_ / (std::string(kFileName) + ".damaged-" + stamp + (n ? "-" + std::to_string(n) : ""));
}

void PreferenceStore::MoveAside(const std::string& why) {
    const std::string stamp = UtcStamp();
    std::string failure;
    fs::path target;
    // A second damaged load within the same second must not replace the copy
    // the first one kept.
    for (int n = 0; n < 1000 && target.empty() && failure.empty(); ++n) {
        const fs::path candidate = DamagedName(stamp, n);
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
        fs::rename(file_, target, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) {
        saveBlocked_ = true;
        report_.savesBlocked = true;
        Debug::LogError("PlayerPrefs: " + file_.string() + " " + why + "; could not move it aside (" + failure +
                        "), so preferences will not be saved over it");
        return;
    }
    Debug::LogError("PlayerPrefs: " + file_.string() + " " + why + "; moved it to " + target.string() +
                    " and started with empty preferences");
}

bool PreferenceStore::KeepDamagedCopy(std::string_view why) {
    const std::string where = file_.string();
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
    Debug::LogWarning("PlayerPrefs: " + std::string(why) + "; " + where + " as it was read is kept in " +
                      damagedCopy_.string());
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
    values_[std::move(name)] = std::move(entry);
    dirty_ = true;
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
    if (values_.erase(std::string(key)) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_ = json::object();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    // Called on the way out of the game: an exception here would end the quit
    // path before the rest of it ran.
    try {
        return SaveFile();
    } catch (const std::exception& e) {
        Debug::LogError("PlayerPrefs: could not save " + file_.string() + ": " + e.what());
    } catch (...) {
        Debug::LogError("PlayerPrefs: could not save " + file_.string());
    }
    return false;
}

bool PreferenceStore::SaveFile() {
    const std::string where = file_.string();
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

    const std::string text = values_.dump(2) + "\n";

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: could not save " + where + ": cannot create " + folder_.string() + " (" +
                        ec.message() + ")");
        return false;
    }

    // Written beside the real file and renamed over it, so a crash at any
    // point leaves either the old file or the new one, never half of one.
    TempFile temp;
    temp.path = (folder_ / (std::string(kFileName) + kTempPrefix + kTempPattern)).string();
    temp.fd = ::mkstemp(temp.path.data());
    if (temp.fd < 0) {
        const int err = errno;
        temp.path.clear();
        Debug::LogError("PlayerPrefs: could not save " + where + ": cannot create a temporary file (" +
                        ErrnoText(err) + ")");
        return false;
    }
    // close() reports delayed write errors on some file systems, so it
    // counts as part of writing.
    if (!WriteAll(temp.fd, text) || ::fsync(temp.fd) != 0 || ::close(std::exchange(temp.fd, -1)) != 0) {
        const int err = errno;
        Debug::LogError("PlayerPrefs: could not save " + where + ": writing " + temp.path + " failed (" +
                        ErrnoText(err) + ")");
        return false;
    }
    if (::rename(temp.path.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        Debug::LogError("PlayerPrefs: could not save " + where + ": cannot replace it (" + ErrnoText(err) + ")");
        return false;
    }
    temp.placed = true;

    // Makes the rename itself survive a power cut. The new file is already
    // in place either way, so a failure here is not worth failing Save.
    const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
    dirty_ = false;
    return true;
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

}  // namespace engine
