#include "engine/Assets.h"

#include <cstdlib>
#include <utility>

#ifndef GLOAMWICK_ASSETS_DIR
// Without it the engine would silently read whatever "assets" the working
// directory happens to hold; better to fail the build.
#error "GLOAMWICK_ASSETS_DIR must be defined by the build"
#endif

namespace engine {
namespace {
std::filesystem::path& TestOverride() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path AssetsDir() {
    if (!TestOverride().empty()) return TestOverride();
    // Read on every call: a launcher or test may set the variable after start.
    if (const char* env = std::getenv("GLOAMWICK_ASSETS"); env != nullptr && *env != '\0') {
        return std::filesystem::path(env);
    }
    return std::filesystem::path(GLOAMWICK_ASSETS_DIR);
}

void SetAssetsDirForTesting(std::filesystem::path dir) { TestOverride() = std::move(dir); }

}  // namespace engine
