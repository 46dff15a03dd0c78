#pragma once
// Where the game's data lives on disk. Everything that loads files asks here,
// the engine and the window alike, so that an installed game, a developer
// checkout and a test can each point the whole game somewhere else in one
// place.

#include <filesystem>

namespace engine {

enum class AssetsSource {
    Testing,      // SetAssetsDirForTesting
    Installed,    // beside the executable: <prefix>/bin/gloamwick reads <prefix>/share/gloamwick
    Environment,  // GLOAMWICK_ASSETS, set and not empty
    SourceTree,   // the checkout the game was built from
};

const char* AssetsSourceName(AssetsSource source);

struct AssetsLocation {
    std::filesystem::path dir;
    AssetsSource source;
};

// The first of the sources above that applies, for a game whose executable
// is `executable`: an installed game finds its own data first, whatever the
// environment or the build's checkout hold.
AssetsLocation LocateAssets(const std::filesystem::path& executable);

// LocateAssets for the running executable. Each new answer is traced.
std::filesystem::path AssetsDir();

// An empty path drops the override.
void SetAssetsDirForTesting(std::filesystem::path dir);

}  // namespace engine
