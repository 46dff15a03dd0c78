/*
 * Picks the directory that game data is read from: a test override first, then a folder beside the
 * executable, an environment variable and finally the build's checkout. AssetsDir passes the
 * running executable's path to LocateAssets, which caches no answer, so the result can change
 * between calls. The override and the last traced directory are static and outlive each call.
 */
#include "engine/Assets.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/Debug.h"

#if !defined(GLOAMWICK_ASSETS_DIR) || !defined(GLOAMWICK_INSTALLED_ASSETS)
// Without them the engine would silently read whatever "assets" the working
// directory happens to hold; better to fail the build.
#error "GLOAMWICK_ASSETS_DIR and GLOAMWICK_INSTALLED_ASSETS must be defined by the build"
#endif

namespace engine {
namespace {

std::filesystem::path& TestOverride() {
    static std::filesystem::path dir;
    return dir;
}

// Resolved once from Linux's /proc link. If that cannot be read the path stays empty, and
// LocateAssets skips the installed folder.
const std::filesystem::path& RunningExecutable() {
    static const std::filesystem::path executable = [] {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : p;
    }();
    return executable;
}

}  // namespace

const char* AssetsSourceName(AssetsSource source) {
    switch (source) {
        case AssetsSource::Testing: return "set for testing";
        case AssetsSource::Installed: return "installed beside the executable";
        case AssetsSource::Environment: return "GLOAMWICK_ASSETS";
        case AssetsSource::SourceTree: return "the source tree";
    }
    return "the source tree";
}

AssetsLocation LocateAssets(const std::filesystem::path& executable) {
    if (!TestOverride().empty()) return {TestOverride(), AssetsSource::Testing};
    if (!executable.empty()) {
        std::error_code ec;
        // Any ".." is folded as text, without touching the disk. The error-code overload below
        // keeps a failed lookup from throwing; it counts as not installed.
        const std::filesystem::path installed =
            (executable.parent_path() / GLOAMWICK_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return {installed, AssetsSource::Installed};
    }
    // Read on every call: a launcher or test may set the variable after start.
    if (const char* env = std::getenv("GLOAMWICK_ASSETS"); env != nullptr && *env != '\0')
        return {std::filesystem::path(env), AssetsSource::Environment};
    return {std::filesystem::path(GLOAMWICK_ASSETS_DIR), AssetsSource::SourceTree};
}

std::filesystem::path AssetsDir() {
    AssetsLocation found = LocateAssets(RunningExecutable());
    static std::filesystem::path traced;
    if (found.dir != traced) {
        traced = found.dir;
        Debug::Trace("assets: " + found.dir.string() + " (" + AssetsSourceName(found.source) + ")");
    }
    // A member of a local is not moved implicitly; without std::move the path would be copied.
    return std::move(found.dir);
}

void SetAssetsDirForTesting(std::filesystem::path dir) { TestOverride() = std::move(dir); }

}  // namespace engine
