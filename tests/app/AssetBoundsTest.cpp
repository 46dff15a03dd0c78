// The game on a hostile asset tree: a picture and a sound whose headers claim
// gigabytes, text assets of hundreds of megabytes, numbers past their fields
// and file names with terminal escapes. It says what it refused, draws and
// plays its stand-ins, and stays small.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ServiceTestSupport.h"
#include "support/AssetBombs.h"
#include "support/TestEngine.h"
#include "support/Xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::testing::TempDir;

// 200 MB without using the disk: a sparse file.
constexpr std::uintmax_t kHugeText = 200u * 1000u * 1000u;
// What a run of the game may take at most, in ru_maxrss's KiB.
constexpr long kPeakLimitKiB = 600l * 1000 * 1000 / 1024;

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void MakeHuge(const fs::path& file) {
    WriteFile(file, "{}");
    fs::resize_file(file, kHugeText);
}

struct GameRun {
    int code = -1;
    std::string log;
    long peakKiB = 0;  // the run's own largest resident size
};

// The executable with `env` (NAME=value) over this process's environment;
// wait4 gives this child's own peak, whatever other tests ran before.
GameRun RunGame(const std::vector<std::string>& env, const std::vector<std::string>& args, const fs::path& log) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        bool replaced = false;
        for (const std::string& set : env) replaced |= var.substr(0, var.find('=')) == set.substr(0, set.find('='));
        if (!replaced) vars.push_back(var);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvText{GLOAMWICK_BINARY};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    GameRun run;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    std::ifstream in(log, std::ios::binary);
    run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// The shipped assets copied under a folder whose name carries a terminal
// escape, with the hostile files put in.
class HostileAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = dir.path() / "assets\x1b[31m";
        fs::copy(GLOAMWICK_ASSETS_DIR, assets, fs::copy_options::recursive);
        for (const char* plate : {"ui_button", "ui_panel", "ui_neutral"})
            WriteFile(assets / "Resources" / "Sprites" / "UI" / (std::string(plate) + ".png"),
                      engine::testing::kPngBomb);
        // Its header claims 1 Hz: 4000 bytes would resample to over an hour.
        WriteFile(assets / "Menu Music.wav", engine::testing::WavFile(1, 1, 16, 4000));
        MakeHuge(assets / "Localization" / "Default.json");
        WriteFile(assets / "Resources" / "Achievements" / "Common" / "AUCH.json",
                  R"({"id": "AUCH!", "order": 1e300, "rarity": 0, "status": 0})");
    }

    void ExpectRefusalsTold(const GameRun& run) {
        EXPECT_EQ(run.code, 0) << run.log;
        EXPECT_LT(run.peakKiB, kPeakLimitKiB) << run.log;
        EXPECT_NE(run.log.find("/Resources/Sprites/UI/ui_button.png claims 30000 by 30000 pixels"), std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("the neutral plate is drawn instead"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find("Menu Music.wav claims a sample rate of 1 Hz"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find("Default.json is larger than"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find("(achievement [AUCH!]) is not an achievement: \"order\" 1e+300 is out of range"),
                  std::string::npos)
            << run.log;
        // The folder's name reaches the log escaped.
        EXPECT_NE(run.log.find("assets\\x1b[31m"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find('\x1b'), std::string::npos) << run.log;
    }

    std::vector<std::string> Env() const {
        return {"GLOAMWICK_ASSETS=" + assets.string(), "LC_ALL=", "LC_MESSAGES=", "LANG=en_GB.UTF-8"};
    }
    std::vector<std::string> Args() const {
        return {"--scene", "Main Menu", "--seconds", "3", "--fps", "30", "--data-dir", (dir.path() / "data").string()};
    }

    TempDir dir;
    fs::path assets;
};

TEST_F(HostileAssetsTest, AHeadlessMenuDrawsAndRecordsItsStandInsAndStaysSmall) {
    std::vector<std::string> args = Args();
    for (const std::string& a :
         {std::string("--headless"), std::string("--screenshot"), (dir.path() / "shot.png").string(), std::string("2"),
          std::string("--record-audio"), (dir.path() / "sound.wav").string()})
        args.push_back(a);
    const GameRun run = RunGame(Env(), args, dir.path() / "log.txt");
    ExpectRefusalsTold(run);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "shot.png"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "sound.wav"));
}

TEST_F(HostileAssetsTest, AMenuInAWindowDrawsAndPlaysItsStandInsAndStaysSmall) {
    const engine::testing::Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb could not start";
    std::vector<std::string> env = Env();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("SDL_AUDIODRIVER=dummy");
#ifdef GLOAMWICK_WINDOW_RUN_WITHOUT_LEAK_CHECK
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
#endif
    std::vector<std::string> args = Args();
    args.push_back("--window");
    args.push_back("640x360");
    ExpectRefusalsTold(RunGame(env, args, dir.path() / "log.txt"));
}

// Text assets past their caps are refused with a line naming the file, and
// what reads them falls back as for a missing one.
TEST(TextAssetCapTest, OversizedTablesAndTextsAreRefusedAndTheirReadersFallBack) {
    engine::LocalizationSettings::Reset();
    service_test::TempAssets assets;
    service_test::LogCapture log;
    MakeHuge(assets.root() / "Localization" / "Default.json");
    MakeHuge(assets.root() / "Resources" / "Changelog.json");
    MakeHuge(assets.root() / "Resources" / "Settings" / "Links.json");
    // One past the cap is refused; the cap itself is a size a text may have.
    WriteFile(assets.root() / "Resources" / "AtCap.txt", std::string(engine::Resources::kMaxAssetBytes, 'x'));
    WriteFile(assets.root() / "Resources" / "PastCap.txt", std::string(engine::Resources::kMaxAssetBytes + 1, 'x'));

    EXPECT_EQ(engine::LocalizationSettings::GetLocalizedString("b_continue"), "b_continue");
    EXPECT_EQ(log.Count(LogType::Error, "Default.json is larger than"), 1);
    EXPECT_FALSE(engine::Resources::LoadText("Changelog"));
    EXPECT_FALSE(engine::Resources::LoadJson("Settings/Links"));
    EXPECT_EQ(log.Count(LogType::Error, "Changelog.json: it is larger than"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Links.json: it is larger than"), 1);
    const auto atCap = engine::Resources::LoadText("AtCap");
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->size(), engine::Resources::kMaxAssetBytes);
    EXPECT_FALSE(engine::Resources::LoadText("PastCap"));
    engine::LocalizationSettings::Reset();
}

}  // namespace
