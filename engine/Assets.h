#pragma once
// Where the game's data lives on disk. Everything that loads files asks here,
// so that a packaged build, a developer checkout and a test can each point the
// whole engine somewhere else in one place.

#include <filesystem>

namespace engine {

// The override set for testing if any, else the environment variable
// GLOAMWICK_ASSETS when set and non-empty, else the folder the build was
// configured with.
std::filesystem::path AssetsDir();

// An empty path drops the override.
void SetAssetsDirForTesting(std::filesystem::path dir);

}  // namespace engine
