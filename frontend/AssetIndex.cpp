/*
 * Walks the folder once into two maps from a file's stem to its path, one for pictures and one for
 * sounds, and answers lookups from them without reading the disk again. Extensions are compared in
 * lower case but stems keep their case, so "Door.PNG" is found as "Door" and not as "door".
 */
#include "frontend/AssetIndex.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace frontend {
namespace {

// Each char is taken as unsigned, because tolower is undefined for the negative values a signed
// char may hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<std::filesystem::path> Find(const std::map<std::string, std::filesystem::path, std::less<>>& in,
                                          std::string_view name) {
    const auto it = in.find(name);
    if (it == in.end()) return std::nullopt;
    return it->second;
}

}  // namespace

AssetIndex::AssetIndex(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return;
    // Incrementing through `ec` makes a failed step end the walk instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(it->path().extension().string());
        const std::string stem = it->path().stem().string();
        // The first one found wins, so a name never flips between runs of
        // the same tree.
        if (ext == ".png") pictures_.emplace(stem, it->path());
        if (ext == ".wav" || ext == ".ogg") sounds_.emplace(stem, it->path());
    }
}

std::optional<std::filesystem::path> AssetIndex::Picture(std::string_view name) const { return Find(pictures_, name); }

std::optional<std::filesystem::path> AssetIndex::Sound(std::string_view name) const { return Find(sounds_, name); }

}  // namespace frontend
