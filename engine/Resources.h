#pragma once
// Loading bundled data by path under AssetsDir()/"Resources", as the game
// names it ("Levels/level1", without extension).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Resources {
public:
    // A bundled text is a few kilobytes; a file past this (or one that is not
    // a regular file) is refused with an error rather than read whole.
    static constexpr std::size_t kMaxAssetBytes = 4 * 1024 * 1024;

    // Tries "<path>.json", then "<path>.txt", then "<path>" itself. A missing
    // asset logs a warning; a path with ".." or an absolute path is refused
    // with an error. Both return nullopt.
    static std::optional<std::string> LoadText(std::string_view path);

    // As LoadText, parsed, keeping the key order of the file; malformed JSON
    // logs an error and returns nullopt.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);

    // Every *.json directly in `folder` ("" is the Resources folder itself),
    // sorted by file name, each named without its extension. Malformed files
    // are logged and skipped; a missing folder logs a warning.
    static std::vector<std::pair<std::string, nlohmann::ordered_json>> LoadAllJson(std::string_view folder);

    // Nothing is cached, so there is nothing to free; the calls are counted
    // because the game's memory handling is checked by them.
    static void UnloadUnusedAssets();
    static int UnloadCount();

    static void Reset();
};

}  // namespace engine
