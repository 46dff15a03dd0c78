// scripts/make-sprites draws the committed pictures again, byte for byte:
// in a whole run, and one picture alone, since each draws its grain from a
// seed of its own name.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TempDir;

const fs::path kAssets = GLOAMWICK_ASSETS_DIR;

int RunScript(const std::string& args) {
    const std::string cmd = std::string(GLOAMWICK_PYTHON) + " " + GLOAMWICK_MAKE_SPRITES + " " + args + " >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files under `root`, as paths relative to it.
std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), root));
    return out;
}

// Each file the script wrote is the committed one, byte for byte.
void ExpectCommitted(const fs::path& out, const std::set<fs::path>& written) {
    for (const fs::path& file : written) {
        ASSERT_TRUE(fs::is_regular_file(kAssets / file)) << file << " is drawn but not committed";
        EXPECT_TRUE(Bytes(out / file) == Bytes(kAssets / file)) << file << " differs from the committed one";
    }
}

TEST(SpriteReproductionTest, AWholeRunWritesEveryCommittedPictureByteForByte) {
    const TempDir out;
    ASSERT_EQ(RunScript("--jobs 4 --out " + out.path().string()), 0);
    const std::set<fs::path> written = FilesUnder(out.path());
    for (const fs::path& committed : FilesUnder(kAssets)) {
        if (committed.extension() != ".png") continue;
        EXPECT_TRUE(written.contains(committed)) << committed << " is committed but the script does not draw it";
    }
    ExpectCommitted(out.path(), written);
}

TEST(SpriteReproductionTest, APictureDrawnAloneIsTheOneAWholeRunDraws) {
    // The last picture with grain of a whole run, pictures of the other
    // kinds with grain, and ones without.
    const struct {
        const char* name;
        fs::path png;
    } cases[] = {
        {"ht_drossa_lvl3", "Resources/Sprites/Hints/ht_drossa_lvl3.png"},
        {"level_2", "Resources/Sprites/Levels/level_2.png"},
        {"locked", "Resources/Sprites/Levels/locked.png"},
        {"office_poster", "Resources/Sprites/Levels/office_poster.png"},
        {"AUCH", "Resources/Sprites/Achievements/AUCH.png"},
        {"gloamwick", "gloamwick.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir out;
        ASSERT_EQ(RunScript("--out " + out.path().string() + " " + c.name), 0);
        const std::set<fs::path> written = FilesUnder(out.path());
        EXPECT_TRUE(written.contains(c.png));
        // The picture and its descriptor, nothing else.
        EXPECT_LE(written.size(), 2u);
        ExpectCommitted(out.path(), written);
    }
}

TEST(SpriteReproductionTest, AnUnknownNameIsRefusedAndDrawsNothing) {
    const TempDir out;
    EXPECT_EQ(RunScript("--out " + out.path().string() + " no_such_picture 2>/dev/null"), 2);
    EXPECT_TRUE(FilesUnder(out.path()).empty());
}

}  // namespace
