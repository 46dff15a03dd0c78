/*
 * Turns asset paths given by the game into text or parsed JSON read from the Resources folder. A
 * path is first checked and joined to that folder, then matched to a file, read whole under a size
 * limit and, for the JSON calls, parsed. Each step logs its own failure and hands back an empty
 * optional, so callers only pass the emptiness on and a problem is reported once. The `what`
 * argument carries the public call's name into those messages. Nothing is cached: every load goes
 * to disk again.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/FileAccess.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int g_unloadCount = 0;

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += Printable(text);
    quoted += '\'';
    return quoted;
}

// Assets are data the game ships, never arbitrary files: a path may not climb
// out of the Resources folder or name a place of its own.
std::optional<fs::path> ResolveUnderResources(std::string_view what, std::string_view path) {
    // Checked before the path is built, since system calls stop at the first NUL and would open a
    // different name than the one checked and logged.
    if (path.find('\0') != std::string_view::npos) {
        Debug::LogError(std::string(what) + ": refused a path containing a NUL character.");
        return std::nullopt;
    }
    const fs::path relative(path);
    // Joining an absolute path with operator/ would discard the Resources prefix altogether, so
    // this has to be caught before the join.
    if (relative.has_root_path()) {
        Debug::LogError(std::string(what) + ": refused absolute path " + Quoted(path) +
                        "; paths are relative to the Resources folder.");
        return std::nullopt;
    }
    // Compares whole components: "a/../b" is refused even though it would stay inside, while a
    // name such as "a..b" passes. An empty path has no components and yields the Resources folder
    // itself.
    for (const fs::path& part : relative) {
        if (part == "..") {
            Debug::LogError(std::string(what) + ": refused path " + Quoted(path) +
                            "; '..' may not leave the Resources folder.");
            return std::nullopt;
        }
    }
    return AssetsDir() / "Resources" / relative;
}

bool IsRegularFile(const fs::path& file) {
    // The error_code overload keeps this from throwing; a file whose status cannot be read counts
    // as absent.
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

std::optional<std::string> ReadFile(std::string_view what, const fs::path& file) {
    std::string text;
    const FileRead read = ReadRegularFile(file, Resources::kMaxAssetBytes, text);
    if (read.status != FileRead::Status::Ok) {
        Debug::LogError(std::string(what) + ": could not read " + Printable(file.string()) + ": it " +
                        (read.status == FileRead::Status::Missing ? "is missing" : read.why) + ".");
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::ordered_json> Parse(std::string_view what, const std::string& text, const fs::path& file) {
    // With exceptions off, a syntax error comes back as a discarded value, which must be tested
    // before use.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Debug::LogError(std::string(what) + ": " + Printable(file.string()) + " is not valid JSON.");
        return std::nullopt;
    }
    return json;
}

// Finds the file LoadText would read, without logging a miss.
std::optional<fs::path> FindText(const fs::path& base) {
    // The extension is appended, not substituted, and .json wins over .txt. "levels/1" tries
    // "levels/1.json", then "levels/1.txt", then "levels/1"; "a.json" tries "a.json.json" first
    // and is found by the exact name last.
    for (const char* extension : {".json", ".txt"}) {
        fs::path candidate = base;
        candidate += extension;
        if (IsRegularFile(candidate)) return candidate;
    }
    if (IsRegularFile(base)) return base;
    return std::nullopt;
}

std::optional<std::pair<std::string, fs::path>> LoadTextWithPath(std::string_view what, std::string_view path) {
    if (path.empty()) {
        Debug::LogError(std::string(what) + ": empty asset path.");
        return std::nullopt;
    }
    const std::optional<fs::path> base = ResolveUnderResources(what, path);
    if (!base) return std::nullopt;
    const std::optional<fs::path> file = FindText(*base);
    if (!file) {
        Debug::LogWarning(std::string(what) + ": no asset " + Quoted(path) + " under " +
                          Printable((AssetsDir() / "Resources").string()) + " (tried .json, .txt and the exact name).");
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(what, *file);
    if (!text) return std::nullopt;
    return std::pair{std::move(*text), *file};
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto loaded = LoadTextWithPath("Resources.LoadText", path);
    if (!loaded) return std::nullopt;
    return std::move(loaded->first);
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    const auto loaded = LoadTextWithPath("Resources.LoadJson", path);
    if (!loaded) return std::nullopt;
    return Parse("Resources.LoadJson", loaded->first, loaded->second);
}

std::vector<std::pair<std::string, nlohmann::ordered_json>> Resources::LoadAllJson(std::string_view folder) {
    constexpr std::string_view what = "Resources.LoadAllJson";
    std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
    const std::optional<fs::path> dir = ResolveUnderResources(what, folder);
    if (!dir) return out;

    std::error_code ec;
    if (!fs::is_directory(*dir, ec)) {
        Debug::LogWarning(std::string(what) + ": no folder " + Quoted(folder) + " at " + Printable(dir->string()) +
                          ".");
        return out;
    }
    std::vector<fs::path> files;
    // A failed open or increment sets ec and ends the loop; files gathered before the failure are
    // still loaded below.
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == ".json" && IsRegularFile(file)) files.push_back(file);
    }
    if (ec) {
        Debug::LogError(std::string(what) + ": could not list " + Printable(dir->string()) + ": " + ec.message() + ".");
    }
    // Directory order differs between file systems; the game relies on a
    // stable order (level lists, for one).
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    // Names were compared as text, so "level10.json" comes before "level2.json". A file that fails
    // to read or parse is skipped, so a position in the result need not match a position in the
    // folder.
    for (const fs::path& file : files) {
        const std::optional<std::string> text = ReadFile(what, file);
        if (!text) continue;
        std::optional<nlohmann::ordered_json> json = Parse(what, *text, file);
        if (!json) continue;
        out.emplace_back(file.stem().string(), std::move(*json));
    }
    return out;
}

void Resources::UnloadUnusedAssets() { ++g_unloadCount; }
int Resources::UnloadCount() { return g_unloadCount; }
void Resources::Reset() { g_unloadCount = 0; }

}  // namespace engine
