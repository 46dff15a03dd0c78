// The game as a packager installs it: `cmake --install` into a prefix of its
// own, then run from there, moved elsewhere, with nothing of the checkout.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/GameProcess.h"
#include "support/TestEngine.h"
#include "support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

#ifdef GLOAMWICK_WINDOW_RUN_WITHOUT_LEAK_CHECK
// Each test begins with a real install into a prefix inside the fixture's temporary directory,
// then looks at the files there or runs the installed executable as a child process. Commands go
// through Shell, which hands back an exit code and the merged output: SetUp uses it for the
// install, and Game wraps it with the environment and options of a run. A run is judged by its
// exit code and its text, chiefly by the trace line that AssetsLine rebuilds from the prefix in
// use.
constexpr const char* kWindowSanitizer = " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
#else
constexpr const char* kWindowSanitizer = "";
#endif

// The code starts at -1, so a command whose pipe never opened cannot pass for a success.
struct Shelled {
    int code = -1;
    std::string out;
};

Shelled Shell(const std::string& cmd) {
    Shelled r;
    FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    // A line longer than the buffer arrives in pieces that are simply joined. Reading to the end
    // before pclose keeps the child from blocking on a full pipe.
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: a child ended by a signal has no exit code and
    // is reported as -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Shelled install = Shell(std::string(GLOAMWICK_CMAKE) + " --install " + Quoted(GLOAMWICK_BUILD_DIR) +
                                      " --prefix " + Quoted(prefix()));
        ASSERT_EQ(install.code, 0) << install.out;
    }
    fs::path prefix() const { return dir_.path() / "prefix"; }
    fs::path data() const { return dir_.path() / "data"; }

    // The installed game, from `where`, with no GLOAMWICK_ASSETS of the
    // developer's and a bogus one that must not win over the installed data.
    Shelled Game(const fs::path& where, const std::string& env, const std::string& args) const {
        // env removes the inherited variable before it applies the assignments, so a
        // GLOAMWICK_ASSETS passed in `env` still reaches the game.
        return Shell("env -u GLOAMWICK_ASSETS " + env + " " + engine::testing::kEnglishSystem + " " +
                     Quoted(where / "bin" / "gloamwick") + " --verbose --data-dir " + Quoted(data()) + " " + args);
    }

    engine::testing::TempDir dir_;
};

// The trace line that says where the data was read from.
std::string AssetsLine(const fs::path& prefix) {
    return " assets: " + (prefix / "share" / "gloamwick").string() + " (installed beside the executable)\n";
}

TEST_F(InstallTest, PutsTheGameItsDataAndItsDesktopEntryInTheUsualPlaces) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / "bin" / "gloamwick"));
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share" / "gloamwick" / "Localization" / "Default.json"));
    const fs::path entry = prefix() / "share" / "applications" / "gloamwick.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    const std::string text = Text(entry);
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=gloamwick\n", "\nIcon=gloamwick\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const fs::path icon = prefix() / "share" / "icons" / "hicolor" / "256x256" / "apps" / "gloamwick.png";
    EXPECT_EQ(fs::is_regular_file(icon), fs::is_regular_file(fs::path(GLOAMWICK_ASSETS_DIR) / "gloamwick.png"));
    // A software centre finds the game by this record and starts it through
    // the desktop entry the record names.
    const std::string record = Text(prefix() / "share" / "metainfo" / "gloamwick.metainfo.xml");
    for (const char* line : {"<component type=\"desktop-application\">", "<id>gloamwick</id>",
                             "<launchable type=\"desktop-id\">gloamwick.desktop</launchable>", "<summary>",
                             "<description>", "<content_rating type=\"oars-1.1\">"})
        EXPECT_NE(record.find(line), std::string::npos) << line;
}

bool HasTool(const std::string& tool) { return Shell("command -v " + tool).code == 0; }

TEST_F(InstallTest, TheDesktopEntryPassesItsValidator) {
    if (!HasTool("desktop-file-validate")) GTEST_SKIP() << "no desktop-file-validate (Debian: desktop-file-utils)";
    const Shelled check =
        Shell("desktop-file-validate " + Quoted(prefix() / "share" / "applications" / "gloamwick.desktop"));
    EXPECT_EQ(check.code, 0) << check.out;
    // It prints nothing for an entry without faults, hints included.
    EXPECT_EQ(check.out, "");
}

TEST_F(InstallTest, TheSoftwareCentresRecordPassesItsValidatorAndNamesAnInstalledEntry) {
    if (!HasTool("appstreamcli")) GTEST_SKIP() << "no appstreamcli (Debian: appstream)";
    // The whole installed tree, so that the record's launchable must name a
    // desktop entry that is really installed. The id is the desktop entry's
    // name, as players' menus already know it; the game has no domain of its
    // own to write it as a reversed domain name, which is the one hint let by.
    const std::string validate = "appstreamcli validate-tree --no-net --override=cid-desktopapp-is-not-rdns=info ";
    const Shelled check = Shell(validate + Quoted(prefix()));
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("gloamwick.metainfo.xml"), std::string::npos) << check.out;

    fs::remove(prefix() / "share" / "applications" / "gloamwick.desktop");
    const Shelled orphan = Shell(validate + Quoted(prefix()));
    EXPECT_NE(orphan.code, 0) << orphan.out;
    EXPECT_NE(orphan.out.find("desktop-file-not-found"), std::string::npos) << orphan.out;
}

TEST_F(InstallTest, AnInstalledGameReadsItsOwnDataWhereverThePrefixIsMoved) {
    const fs::path moved = dir_.path() / "moved";
    // From here on prefix() names nothing, so a path fixed at install time would lead nowhere.
    fs::rename(prefix(), moved);
    struct Case {
        const char* what;
        std::string env;
    };
    const Case cases[] = {{"no GLOAMWICK_ASSETS", ""},
                          {"a GLOAMWICK_ASSETS elsewhere", "GLOAMWICK_ASSETS=" + (dir_.path() / "nowhere").string()}};
    for (const Case& c : cases) {
        const Shelled run = Game(moved, c.env, "--headless --seconds 3");
        EXPECT_EQ(run.code, 0) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(AssetsLine(moved)), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_EQ(run.out.find(GLOAMWICK_ASSETS_DIR), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_EQ(run.out.find("Error:"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("scene loaded: TamselGames Intro"), std::string::npos) << c.what << "\n" << run.out;
    }
}

TEST_F(InstallTest, AnInstalledGameOpensItsWindowFromThePrefix) {
    engine::testing::Xvfb xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb could not be started: no X server for the window tests";
    const Shelled run =
        Game(prefix(), "DISPLAY=" + xvfb.display() + " SDL_AUDIODRIVER=dummy" + kWindowSanitizer,
             "--window 640x360 --fps 30 --seconds 2 --screenshot " + Quoted(dir_.path() / "shot.png") + " 1.5");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(AssetsLine(prefix())), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(GLOAMWICK_ASSETS_DIR), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "shot.png")) << run.out;
}

}  // namespace
