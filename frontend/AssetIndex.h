#pragma once
// Files under the assets folder found by name: the pictures of sprites and
// the sound files of clips, which the engine only knows by their names.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

class AssetIndex {
public:
    // Walks `root` once; a missing folder is an empty index.
    explicit AssetIndex(const std::filesystem::path& root);

    // The PNG named after a sprite ("loading_1" -> .../loading_1.png).
    std::optional<std::filesystem::path> Picture(std::string_view name) const;
    // The WAV or OGG named after a clip.
    std::optional<std::filesystem::path> Sound(std::string_view name) const;

private:
    std::map<std::string, std::filesystem::path, std::less<>> pictures_;
    std::map<std::string, std::filesystem::path, std::less<>> sounds_;
};

}  // namespace frontend
