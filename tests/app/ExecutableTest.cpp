// Runs the real executable, as a player or a script would.

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/menus/StartUpWindowsSeen.h"
#include "support/LocalHttpServer.h"
#include "support/TestEngine.h"

namespace {

// What one finished run leaves behind. The code stays -1 when the process could not be started or
// was ended by a signal, a value no normal exit can give; err holds everything written to stderr.
struct GameRun {
    int code = -1;
    std::string err;
};

// Runs the game through the shell and blocks until it exits. Both strings are pasted into the
// command line as they are, so a value with spaces, or an empty one, has to bring its own quotes.
GameRun RunGame(const std::string& env, const std::string& args) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is sent to /dev/null. The other way round both would be thrown away.
    const std::string cmd = "env " + env + " " + GLOAMWICK_BINARY + " " + args + " 2>&1 >/dev/null";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.err += buf.data();
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be unpacked; death by a signal
    // has no exit code and becomes -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Counts matches by moving one character past the start of the last one, so overlapping matches
// count too: "aa" is found twice in "aaa".
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// Parses the store as it is on disk now. A missing or malformed file makes parse throw, which
// fails the calling test.
nlohmann::json Prefs(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    return nlohmann::json::parse(in);
}

// Writes a store in which the start-up windows count as seen, so that a script can go straight to
// the menu's buttons without closing them first. Call it before the game starts, on the same
// folder.
void SeenStartUpWindows(const std::filesystem::path& dir) { Gloamwick::testing::WriteStartUpWindowsSeen(dir); }

// LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared here; otherwise the locale
// of the machine running the tests could decide the game's language.
constexpr const char* kEnglish = "LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8";
constexpr const char* kSpanish = "LC_ALL= LC_MESSAGES= LANG=es_ES.UTF-8";

// Both runs share one data folder: the first finds no settings, warns, and saves defaults; the
// second has to load them and save nothing. The log lines are part of what is tested, so changing
// their wording breaks this test.
TEST(ExecutableTest, FirstRunStoresSettingsAndSecondRunOnlyLoadsThem) {
    engine::testing::TempDir dir;
    const std::string args = "--headless --seconds 2 --data-dir " + dir.path().string();
    const GameRun first = RunGame(kEnglish, args);
    ASSERT_EQ(first.code, 0) << first.err;
    // The settings are stored as JSON text inside a JSON string, and the comparison is on that
    // text, so key order and spacing count as well as the values.
    EXPECT_EQ(Prefs(dir.path())["Settings"]["string"],
              R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})");
    EXPECT_EQ(Occurrences(first.err, "Warning: No hay configuracion guardada, aplicando valores por defecto\n"), 1)
        << first.err;
    EXPECT_EQ(Occurrences(first.err, "Log: Configuracion guardada\n"), 1) << first.err;

    const GameRun second = RunGame(kEnglish, args);
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(Occurrences(second.err, "Log: Configuracion cargada\n"), 1) << second.err;
    EXPECT_EQ(Occurrences(second.err, "Configuracion guardada"), 0) << second.err;
}

// The counterpart of the first run above: the same defaults, but the system language turns the
// stored language from 0 into 1.
TEST(ExecutableTest, SpanishSystemLanguageIsStoredAsSpanish) {
    engine::testing::TempDir dir;
    const GameRun run = RunGame(kSpanish, "--headless --seconds 1 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Prefs(dir.path())["Settings"]["string"],
              R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":1,"sound3D":true})");
}

// The trace prints game time with three decimals, and the first scene loads at time zero.
// TraceTime further down relies on this same line format.
TEST(ExecutableTest, VerboseTracesSceneLoadsWithGameTime) {
    engine::testing::TempDir dir;
    const GameRun run = RunGame(kEnglish, "--headless --verbose --seconds 1 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("engine: 0.000 scene loaded: Pre Load\n"), std::string::npos) << run.err;
}

// Exit code 2 stands for a command line the game refuses, whether the option is unknown or its
// value is left out; a request for information ends with 0.
TEST(ExecutableTest, CommandLineErrorsAndInformation) {
    EXPECT_EQ(RunGame("", "--no-such-option").code, 2);
    EXPECT_EQ(RunGame("", "--seconds").code, 2);
    EXPECT_EQ(RunGame("", "--version").code, 0);
    // The help, long or short, lists the scenes --scene takes.
    for (const char* help : {"--help", "-h"}) {
        // The help is printed to stdout, which RunGame discards, so this command is run by hand
        // with stdout on the pipe.
        const std::string cmd = std::string(GLOAMWICK_BINARY) + " " + help;
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buf{};
        while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << help;
        // The two leading spaces and the newline pin a whole list entry. "  Main Menu\n" does not
        // match inside "  Pre Main Menu\n", because there just one space stands before "Main".
        for (const char* scene : {"Pre Load", "Main Menu", "Level 1", "Loading Screen"})
            EXPECT_NE(out.find(std::string("  ") + scene + "\n"), std::string::npos) << help << ": " << out;
    }
}

// Each value is refused as a whole, before the game starts, by a message that
// names the option and the value.
TEST(ExecutableTest, OptionValuesAreReadWholeAndInRange) {
    struct Case {
        const char* option;
        const char* value;
    };
    const Case refused[] = {
        {"--seconds", "nan"},     {"--seconds", "inf"}, {"--seconds", "-1"},  {"--seconds", "5junk"},
        {"--seconds", "0x10"},    {"--seconds", ""},    {"--fps", "0"},       {"--fps", "1001"},
        {"--fps", "1e9"},         {"--fps", "30abc"},   {"--fps", "-31"},     {"--seed", "-1"},
        {"--seed", "4294967296"}, {"--seed", "12x"},    {"--seed", "1.5"},    {"--data-dir", ""},
        {"--window", "0x720"},    {"--window", "1280"}, {"--window", "9x9x"}, {"--window", "-5x5"},
    };
    for (const Case& c : refused) {
        const GameRun run = RunGame("", std::string("--headless --seconds 0 ") + c.option + " '" + c.value + "'");
        EXPECT_EQ(run.code, 2) << c.option << " " << c.value << ": " << run.err;
        EXPECT_NE(run.err.find(std::string(c.option) + " '" + c.value + "'"), std::string::npos)
            << c.option << " " << c.value << ": " << run.err;
    }
    engine::testing::TempDir dir;
    const Case accepted[] = {
        {"--seconds", "0.5"}, {"--fps", "1000"}, {"--fps", "1"}, {"--seed", "4294967295"}, {"--seed", "0"}};
    for (const Case& c : accepted) {
        const GameRun run = RunGame(kEnglish, std::string("--headless --seconds 0.1 --data-dir ") +
                                                  dir.path().string() + " " + c.option + " " + c.value);
        EXPECT_EQ(run.code, 0) << c.option << " " << c.value << ": " << run.err;
    }
}

TEST(ExecutableTest, AnUnknownSceneIsRefusedWithTheListOfScenes) {
    engine::testing::TempDir dir;
    const GameRun run =
        RunGame(kEnglish, "--headless --seconds 1 --scene \"does not exist\" --data-dir " + dir.path().string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("--scene 'does not exist'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("  Main Menu\n"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json")) << "refused before anything ran";
}

// Returns what follows the marker up to the end of the line, or an empty string when no seed was
// logged. With the marker, 14 characters long, at 7 and the newline at 23, it takes 23 - 7 - 14 =
// 2 characters, such as "77".
std::string SeedOf(const std::string& err) {
    const std::string marker = " random seed: ";
    const auto at = err.find(marker);
    if (at == std::string::npos) return {};
    return err.substr(at + marker.size(), err.find('\n', at) - at - marker.size());
}

// Two unseeded runs have to log different seeds, and a given seed has to be logged as given. The
// comparison can fail by pure chance once in about four billion runs.
TEST(ExecutableTest, EachRunWithoutASeedIsAFreshNightAndNamesItsSeed) {
    engine::testing::TempDir dir;
    const std::string args = "--headless --verbose --seconds 0.1 --data-dir " + dir.path().string();
    const std::string first = SeedOf(RunGame(kEnglish, args).err);
    const std::string second = SeedOf(RunGame(kEnglish, args).err);
    // Checked before the comparison, because SeedOf returns an empty string for a run that failed,
    // and that must not pass as a seed.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second) << "two draws of 32 bits of entropy agreed";
    EXPECT_EQ(SeedOf(RunGame(kEnglish, args + " --seed 77").err), "77");
}

// A store that is not valid JSON must not stop the game: the file is renamed rather than
// overwritten, and a new store with default settings takes its place.
TEST(ExecutableTest, DamagedPreferenceFileIsMovedAsideAndTheGameStarts) {
    engine::testing::TempDir dir;
    {
        // The braces around the stream close and flush it before the game reads the file.
        std::ofstream out(dir.path() / "prefs.json");
        out << "{ this is not json";
    }
    const GameRun run = RunGame(kEnglish, "--headless --seconds 1 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    // The renamed file ends in a suffix the test does not know, so names are matched by prefix:
    // rfind with position 0 can match at the very start alone. Each match adds 1.
    int damaged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        damaged += entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_EQ(damaged, 1);
    EXPECT_TRUE(Prefs(dir.path()).contains("Settings"));
}

}  // namespace

namespace {

TEST(ExecutableTest, ProgressIsStoredOnFirstRunAndTheOlderLevelKeyIsMigrated) {
    engine::testing::TempDir fresh;
    const GameRun first = RunGame(kEnglish, "--headless --seconds 2 --data-dir " + fresh.path().string());
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(
        Prefs(fresh.path())["SaveData"]["string"],
        R"({"SavedLevelNormal":1,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})");
    EXPECT_EQ(Occurrences(first.err,
                          "Warning: No se encontraron datos guardados. Se han establecido valores predeterminados.\n"),
              1);
    EXPECT_EQ(Occurrences(first.err, "Log: Datos guardados\n"), 1);
    EXPECT_FALSE(Prefs(fresh.path()).contains("Achievements")) << "nothing unlocked, nothing stored";

    engine::testing::TempDir legacy;
    std::ofstream(legacy.path() / "prefs.json") << R"({"SavedLevel": {"int": 3}})";
    const GameRun migrated = RunGame(kEnglish, "--headless --seconds 2 --data-dir " + legacy.path().string());
    ASSERT_EQ(migrated.code, 0) << migrated.err;
    const auto prefs = Prefs(legacy.path());
    EXPECT_FALSE(prefs.contains("SavedLevel"));
    EXPECT_EQ(
        prefs["SaveData"]["string"],
        R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})");
    EXPECT_EQ(
        Occurrences(migrated.err,
                    "Log: Se ha detectado un guardado con formato antiguo, este se ha convertido al nuevo formato.\n"),
        1);
}

}  // namespace

namespace {

// Game time at which `scene` was loaded for the given time, counting from 1, or -1 when the trace
// has no such line. For "engine: 2.500 scene loaded: Main Menu" the text after the first 8
// characters starts with "2.500", and stod stops at the space. This works on runs started with
// --verbose, which print those lines.
double TraceTime(const std::string& err, const std::string& scene, int occurrence) {
    // Starts with the words before the name, so that asking for "Main Menu" does not also find
    // "Pre Main Menu".
    const std::string tail = " scene loaded: " + scene + "\n";
    std::istringstream lines(err);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        // getline drops the newline; it is put back so that the comparison with the tail covers
        // the very end of the line. The count in `seen` goes up last in the condition, so lines
        // for other scenes leave it alone.
        line += "\n";
        if (line.rfind("engine: ", 0) == 0 && line.size() > tail.size() &&
            line.compare(line.size() - tail.size(), tail.size(), tail) == 0 && ++seen == occurrence)
            return std::stod(line.substr(8));
    }
    return -1.0;
}

TEST(ExecutableTest, LoadingSceneHandsOverAfterItsMinimumStayAndConsumesTheKey) {
    engine::testing::TempDir dir;
    std::ofstream(dir.path() / "prefs.json") << R"({"SceneToLoad": {"string": "Pre Load"}})";
    const GameRun run = RunGame(
        kEnglish, "--headless --verbose --seconds 20 --scene \"Loading Screen\" --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const double loading = TraceTime(run.err, "Loading Screen", 1);
    const double target = TraceTime(run.err, "Pre Load", 2);
    ASSERT_GE(loading, 0.0) << run.err;
    ASSERT_GE(target, 0.0) << run.err;
    const double fadeIn = 3.0;  // the overlay's fade-to-black clip
    EXPECT_GE(target - loading, 6.0 + 3.0 + fadeIn + 1.0) << run.err;
    EXPECT_FALSE(Prefs(dir.path()).contains("SceneToLoad"));
}

}  // namespace

namespace {

// Sixty seconds without input have to lead through the opening scenes in order. A scene that was
// not reached has time -1, and since the intro must be at 0 or later, one missing scene breaks the
// chain of comparisons.
TEST(ExecutableTest, TheGameRunsFromTheFirstSceneToTheMainMenuAndStaysThere) {
    engine::testing::TempDir dir;
    const GameRun run = RunGame(kEnglish, "--headless --verbose --seconds 60 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const double intro = TraceTime(run.err, "TamselGames Intro", 1);
    const double warning = TraceTime(run.err, "Warning Message", 1);
    const double preMenu = TraceTime(run.err, "Pre Main Menu", 1);
    const double menu = TraceTime(run.err, "Main Menu", 1);
    EXPECT_GE(intro, 0.0) << run.err;
    EXPECT_GT(warning, intro);
    EXPECT_GT(preMenu, warning);
    EXPECT_GT(menu, preMenu);
    // Here -1 is the wanted answer: no second load of the menu was traced.
    EXPECT_LT(TraceTime(run.err, "Main Menu", 2), 0.0) << "it stays in the menu";
    EXPECT_EQ(Occurrences(run.err, "Exception:"), 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Error:"), 0) << run.err;
}

TEST(ExecutableTest, ScriptedNewGameGoesThroughTheLoadingScene) {
    engine::testing::TempDir dir;
    const auto script = dir.path() / "input.txt";
    std::ofstream(script)
        << "# a player who starts at once\n19 click Got It\n19.5 click Close Changelog\n20 click New Game\n";
    const GameRun run = RunGame(kEnglish, "--headless --verbose --seconds 30 --input " + script.string() +
                                              " --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const double loading = TraceTime(run.err, "Loading Screen", 1);
    EXPECT_GT(loading, 20.0) << run.err;
    EXPECT_EQ(
        Prefs(dir.path())["SaveData"]["string"],
        R"({"SavedLevelNormal":1,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})");
}

// Both kinds of bad script end with code 2: a line whose click has no target, and a path with no
// file behind it.
TEST(ExecutableTest, ScriptsThatCannotBeReadStopTheGameBeforeItStarts) {
    engine::testing::TempDir dir;
    const auto script = dir.path() / "bad.txt";
    std::ofstream(script) << "1 click\n";
    EXPECT_EQ(RunGame("", "--headless --input " + script.string()).code, 2);
    EXPECT_EQ(RunGame("", "--headless --input " + (dir.path() / "missing.txt").string()).code, 2);
}

TEST(ExecutableTest, TheCodeTheGameQuitsWithIsTheProcesssExitCode) {
    struct Case {
        const char* action;
        int code;
    };
    const Case cases[] = {{"quit", 0},
                          {"quit 0", 0},
                          {"quit 3", 3},
                          {"quit 255", 255},
                          // Refused before the run starts, as any unreadable script.
                          {"quit 256", 2},
                          {"quit -1", 2},
                          {"quit three", 2},
                          {"quit 3 4", 2}};
    for (const Case& c : cases) {
        engine::testing::TempDir dir;
        const auto script = dir.path() / "input.txt";
        std::ofstream(script) << "0.5 " << c.action << "\n";
        const GameRun run = RunGame(
            kEnglish, "--headless --seconds 30 --input " + script.string() + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.code, c.code) << c.action << "\n" << run.err;
    }
}

TEST(ExecutableTest, ReleasingAControlThatWentAwayFreesTheFingerForTheNextClick) {
    engine::testing::TempDir dir;
    SeenStartUpWindows(dir.path());
    const auto script = dir.path() / "input.txt";
    // Held on the warning until its time is up and the menu replaces it.
    std::ofstream(script) << "1 down Warning\n9 up Warning\n10 click New Game\n";
    const GameRun run = RunGame(kEnglish, "--headless --verbose --seconds 14 --scene \"Warning Message\" --input " +
                                              script.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GT(TraceTime(run.err, "Main Menu", 1), 0.0) << run.err;
    EXPECT_LT(TraceTime(run.err, "Main Menu", 1), 9.0) << run.err;
    EXPECT_NE(run.err.find("Warning: input line 2: no active object named \"Warning\""), std::string::npos) << run.err;
    EXPECT_GT(TraceTime(run.err, "Loading Screen", 1), 10.0) << "the click on New Game landed\n" << run.err;
}

// A click on an unknown name is a warning and not an error, so the script carries on to its quit.
// The check on "Warning Message" shows that the run ended at 1 second and not at the 30 it was
// allowed.
TEST(ExecutableTest, QuitActionEndsTheRunAndNamelessTargetsAreWarnedAbout) {
    engine::testing::TempDir dir;
    const auto script = dir.path() / "input.txt";
    std::ofstream(script) << "0.5 click Nothing Here\n1 quit\n";
    const GameRun run = RunGame(kEnglish, "--headless --verbose --seconds 30 --input " + script.string() +
                                              " --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Warning: input line 1: no active object named \"Nothing Here\""), std::string::npos)
        << run.err;
    EXPECT_LT(TraceTime(run.err, "Warning Message", 1), 0.0) << "quit long before the intro ends";
}

}  // namespace

namespace {

// Left alone, each level ends on its game-over screen (which unlocks "AUCH!")
// and stays there, without an error on the way. In the vent the player who
// lies still is safe from the phantom ahead, who only draws closer while he
// crawls: there the game over can only be Quibbet's.
class UntouchedLevelTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UntouchedLevelTest, EndsInAGameOverWithoutErrors) {
    engine::testing::TempDir dir;
    const GameRun run = RunGame(kEnglish, std::string("--headless --verbose --scene \"") + GetParam() +
                                              "\" --seconds 900 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto prefs = Prefs(dir.path());
    ASSERT_TRUE(prefs.contains("Achievements")) << run.err;
    EXPECT_NE(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"AUCH!","status":3})"),
              std::string::npos);
    EXPECT_EQ(Occurrences(run.err, std::string("scene loaded: ") + GetParam() + "\n"), 1) << "no retry, no hand-off";
    EXPECT_EQ(Occurrences(run.err, "Error:"), 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Exception:"), 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, UntouchedLevelTest, ::testing::Values("Level 1", "Level 2"));

}  // namespace

// ---- The vent crawl.
#include "game/level2/CarefulCrawler.h"

namespace {

// A winning crawl that also takes the cake, played once in the test by the
// careful crawler and then fed to the executable as its input script.
class ExecutableCrawlTest : public level2test::Level2Test {};

TEST_F(ExecutableCrawlTest, AScriptedWinningCrawlReachesTheLoadingSceneAndStoresLevelThree) {
    Open(1);
    level2test::CarefulCrawler careful(t, game(), /*takeCake=*/true);
    while (careful.Act() && engine::Time::time() < 900.0f) {}
    ASSERT_GE(game().timeTraveled(), game().timeToTravel());
    const double crawl = engine::Time::timeAsDouble();

    engine::testing::TempDir dir;
    const auto input = dir.path() / "crawl.txt";
    std::ofstream(input) << "# a careful crawl to the end of the vent\n" << careful.script;
    // Stopped in the loading scene: the win's sound and fade take about 10 s.
    const GameRun run = RunGame(kEnglish, "--headless --fps 31 --seed 1234 --verbose --scene \"Level 2\" --seconds " +
                                              std::to_string(static_cast<int>(crawl) + 14) + " --input " +
                                              input.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto prefs = Prefs(dir.path());
    EXPECT_EQ(SaveDataManager::SaveData::FromJson(prefs["SaveData"]["string"].get<std::string>()).SavedLevelNormal, 3)
        << run.err;
    EXPECT_NE(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"Claustrophobia","status":3})"),
              std::string::npos);
    EXPECT_EQ(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"AUCH!","status":3})"),
              std::string::npos);
    // The cake, tapped in the vent where the player's camera shows it.
    ASSERT_TRUE(golden().isTaked());
    EXPECT_TRUE(SaveDataManager::SaveData::FromJson(prefs["SaveData"]["string"].get<std::string>()).easterEggs.Quibbet);
    EXPECT_NE(prefs["Achievements"]["string"].get<std::string>().find(R"({"id":"Special Cake","status":3})"),
              std::string::npos);
    EXPECT_GT(TraceTime(run.err, "Loading Screen", 1), 0.0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Exception:"), 0) << run.err;
    // Until the third level is there, the loading scene says so once.
    const int missingLevel3 = engine::SceneManager::HasScene("Level 3") ? 0 : 1;
    EXPECT_EQ(Occurrences(run.err, "Error:"), missingLevel3) << run.err;
}

}  // namespace

namespace {

TEST(ExecutableTest, TheMainMenuTellsAPlayerOfAnotherVersionSoWithoutErrors) {
    engine::testing::LocalHttpServer server;
    server.Serve("/other", 200, R"({"version":"0.0.1","dev_version":"0.0.1"})");
    server.Serve(
        "/same", 200,
        std::string(R"({"version":")") + GLOAMWICK_VERSION + R"(","dev_version":")" + GLOAMWICK_VERSION + R"("})");
    for (const std::string published : {"/other", "/same"}) {
        engine::testing::TempDir dir;
        SeenStartUpWindows(dir.path());
        const auto script = dir.path() / "input.txt";
        std::ofstream(script) << "3 click Close Notice\n";
        const GameRun run = RunGame(std::string(kEnglish) + " GLOAMWICK_VERSION_URL=" + server.Url(published),
                                    "--headless --scene \"Main Menu\" --seconds 5 --input " + script.string() +
                                        " --data-dir " + dir.path().string());
        ASSERT_EQ(run.code, 0) << run.err;
        const bool clicked = run.err.find("no active object named \"Close Notice\"") == std::string::npos;
        EXPECT_EQ(clicked, published == "/other") << published << "\n" << run.err;
        EXPECT_EQ(Occurrences(run.err, "Error:"), 0) << run.err;
        EXPECT_EQ(Occurrences(run.err, "Exception:"), 0) << run.err;
    }
}

// Whatever a version server answers, the log gets valid UTF-8 without
// control characters from it.
TEST(ExecutableTest, AServersAnswerReachesTheLogAsPrintableText) {
    engine::testing::LocalHttpServer server;
    server.Serve("/hostile", 200, "{\"version\": \"\xFF\xC3\x1B[2J\r\"}");
    engine::testing::TempDir dir;
    SeenStartUpWindows(dir.path());
    const GameRun run = RunGame(std::string(kEnglish) + " GLOAMWICK_VERSION_URL=" + server.Url("/hostile"),
                                "--headless --scene \"Main Menu\" --seconds 3 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Error: Error al obtener la ultima version "), 1) << run.err;
    EXPECT_NE(run.err.find("\\xff"), std::string::npos) << run.err;
    EXPECT_TRUE(
        nlohmann::json::accept(nlohmann::json(run.err).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict)));
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

// Follows a choice from the dropdown to the store and into the next start. Both runs have an
// English environment, so Spanish in the second one can come from the stored setting alone.
TEST(ExecutableTest, SpanishPickedInTheSettingsIsStoredAndTheNextRunStartsInSpanish) {
    engine::testing::TempDir dir;
    SeenStartUpWindows(dir.path());
    const auto script = dir.path() / "input.txt";
    std::ofstream(script) << "# open the settings, pick Spanish, leave\n"
                             "1 click Settings\n"
                             "2 choose Language 1\n"
                             "4 quit\n";
    const std::string data = " --data-dir " + dir.path().string();
    const GameRun first =
        RunGame(kEnglish, "--headless --scene \"Main Menu\" --input " + script.string() + " --seconds 30" + data);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(Prefs(dir.path())["Settings"]["string"],
              R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":1,"sound3D":true})");
    // A step that missed its target would log a warning, and the stored language might then be
    // wrong for a reason that has nothing to do with saving.
    EXPECT_EQ(Occurrences(first.err, "Warning: input line"), 0) << first.err;
    EXPECT_EQ(Occurrences(first.err, "Error:") + Occurrences(first.err, "Exception:"), 0) << first.err;

    // An English system all the same: the stored choice wins.
    const GameRun second = RunGame(kEnglish, "--headless --verbose --scene \"Main Menu\" --seconds 2" + data);
    ASSERT_EQ(second.code, 0) << second.err;
    // Selected exactly once, and English not at all: the game must not start in the system
    // language and switch over afterwards.
    EXPECT_EQ(Occurrences(second.err, "Localization: locale selected: es\n"), 1) << second.err;
    EXPECT_EQ(Occurrences(second.err, "Localization: locale selected: en\n"), 0) << second.err;
    EXPECT_EQ(Occurrences(second.err, "Configuracion guardada"), 0) << second.err;
}

TEST(ExecutableTest, ChooseNeedsANameAndAnIndexAndWarnsAboutWhatItCannotChoose) {
    engine::testing::TempDir dir;
    for (const char* bad : {"1 choose Language\n", "1 choose 2\n", "1 choose Language -1\n", "1 choose Language x\n"}) {
        const auto script = dir.path() / "bad.txt";
        std::ofstream(script) << bad;
        EXPECT_EQ(RunGame("", "--headless --input " + script.string()).code, 2) << bad;
    }
    SeenStartUpWindows(dir.path());
    const auto script = dir.path() / "input.txt";
    std::ofstream(script) << "1 click Settings\n2 choose Language 7\n3 choose 3D Sound 0\n4 quit\n";
    const GameRun run = RunGame(
        kEnglish, "--headless --scene \"Main Menu\" --input " + script.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Warning: input line 2: \"Language\" has no option 7"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Warning: input line 3: \"3D Sound\" is not a dropdown"), std::string::npos) << run.err;
    EXPECT_EQ(Prefs(dir.path())["Settings"]["string"],
              R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})");
}

TEST(ExecutableTest, OneNumberTooLargeToReadCostsOnlyItsOwnEntry) {
    engine::testing::TempDir dir;
    const std::string progress =
        R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":false,"Quibbet":false,"Drossa":false}})";
    const std::string settings = R"({"settingsAndroid":{"graphics":0,"highFps":false},"language":0,"sound3D":true})";
    std::ofstream(dir.path() / "prefs.json")
        << nlohmann::json{{"SaveData", {{"string", progress}}}, {"Settings", {{"string", settings}}}}.dump().insert(
               1, R"("Overflow": {"float": 1e400}, )");
    const GameRun run = RunGame(kEnglish, "--headless --seconds 1 --data-dir " + dir.path().string());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Warning:"), 1) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Warning: PlayerPrefs: dropped the entry \"Overflow\""), 1) << run.err;
    EXPECT_EQ(Occurrences(run.err, "Error:"), 0) << run.err;
    const auto prefs = Prefs(dir.path());
    EXPECT_EQ(prefs["SaveData"]["string"], progress);
    EXPECT_FALSE(prefs.contains("Overflow"));
}

TEST(ExecutableTest, InputThatIsNotARegularFileIsRefusedAtOnce) {
    engine::testing::TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir.path() / "huge.txt";
    std::ofstream(huge) << "1 quit\n";
    std::filesystem::resize_file(huge, 16 * 1024 * 1024 + 1);  // sparse: costs no disk
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {dir.path().string(), "is a directory, not a regular file"}, {fifo.string(), "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},  {huge.string(), "is larger than 16 MiB"},
        {(dir.path() / "missing").string(), "does not exist"},
    };
    for (const auto& [input, why] : inputs) {
        SCOPED_TRACE(input);
        const GameRun run =
            RunGame(kEnglish, "--headless --seconds 1 --input " + input + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_EQ(run.err, "gloamwick: cannot read the input file " + input + ": it " + why + "\n");
    }
}

}  // namespace

// ---- One game per data folder.
extern char** environ;

namespace {

// A copy of the game running beside the test, its stderr read line by line.
class BackgroundGame {
public:
    // Starts the game with its stderr on a pipe and its stdout discarded, and returns without
    // waiting. A failure leaves pid_ at -1 or err_ null, so WaitForLine returns false instead of
    // the constructor throwing.
    BackgroundGame(const std::string& env, const std::string& args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries these actions out in the order they were added, before it runs the
        // shell.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // exec all the way down, so the pid is the game's.
        const std::string command = "exec env " + env + " " + GLOAMWICK_BINARY + " " + args;
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now. If it stayed open, reading would
        // not reach the end of the stream after the game has exited, and WaitForLine would block.
        err_ = ::fdopen(fds[0], "r");
    }

    // Ends and reaps a game that is still running, so that a failed assertion in a test leaves no
    // process behind. After Stop pid_ is -1 and this step is skipped.
    ~BackgroundGame() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (err_) std::fclose(err_);
    }

    pid_t pid() const { return pid_; }

    // Reads stderr until a line holding `what`; false when the game ended first.
    bool WaitForLine(const std::string& what) {
        // Each call goes on where the last one stopped, so a line already read is not found again;
        // look for lines in the order in which they appear. fgets blocks while the game is silent,
        // and there is no time limit.
        std::array<char, 4096> buf{};
        while (err_ && std::fgets(buf.data(), buf.size(), err_)) {
            seen_ += buf.data();
            if (std::string(buf.data()).find(what) != std::string::npos) return true;
        }
        return false;
    }

    // Signals the game and reads the rest of its stderr; the exit status, or
    // -1 when it did not exit normally.
    int Stop(int signal) {
        ::kill(pid_, signal);
        // This text does not occur in the log, so the call reads until the game closes its stderr.
        // Draining the pipe before waiting matters: a game blocked on a full pipe could not exit.
        WaitForLine("\x01never printed");
        return Wait();
    }

    // What has been read so far, not all that was written; it is complete once Stop has returned.
    const std::string& err() const { return seen_; }

private:
    // Reaps the child once and forgets its pid, which the system may then give to another process.
    // A second call returns -1, as does a death by signal.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    FILE* err_ = nullptr;
    std::string seen_;
};

// Differs from the defaults in the level and in two of the three finds, so a store that was reset
// to its first-run state cannot pass for this one.
const std::string kLevelThree =
    R"({"SavedLevelNormal":3,"SavedLevelHard":1,"easterEggs":{"Grumbo":true,"Quibbet":true,"Drossa":false}})";
const std::string kUnlocked = R"([{"id":"AUCH!","status":3},{"id":"Claustrophobia","status":3}])";

// The start-up entries are written first because that creates the file Prefs then reads; the
// progress is added to it and the whole is written back.
void WriteProgress(const std::filesystem::path& dir) {
    SeenStartUpWindows(dir);
    auto prefs = Prefs(dir);
    prefs["SaveData"] = {{"string", kLevelThree}};
    prefs["Achievements"] = {{"string", kUnlocked}};
    std::ofstream(dir / "prefs.json") << prefs.dump(2);
}

// Looks for the planted progress by value and not by comparing whole texts, so the game may
// rewrite the store or add to it without failing the check.
void ExpectProgress(const std::filesystem::path& dir) {
    const auto prefs = Prefs(dir);
    const auto saved = SaveDataManager::SaveData::FromJson(prefs["SaveData"]["string"].get<std::string>());
    EXPECT_EQ(saved.SavedLevelNormal, 3);
    EXPECT_TRUE(saved.easterEggs.Grumbo);
    EXPECT_TRUE(saved.easterEggs.Quibbet);
    const std::string unlocks = prefs["Achievements"]["string"].get<std::string>();
    EXPECT_NE(unlocks.find(R"({"id":"AUCH!","status":3})"), std::string::npos) << unlocks;
    EXPECT_NE(unlocks.find(R"({"id":"Claustrophobia","status":3})"), std::string::npos) << unlocks;
}

TEST(ExecutableTest, ASecondCopyOnAFolderInUseSaysSoAndLeavesTheStoreAlone) {
    engine::testing::TempDir dir;
    WriteProgress(dir.path());
    const std::string data = " --data-dir " + dir.path().string();
    BackgroundGame first(kEnglish, "--headless --verbose --seconds 100000" + data);
    ASSERT_TRUE(first.WaitForLine("scene loaded: Main Menu")) << first.err();

    // As if the first copy were in the middle of a save.
    const auto inProgress = dir.path() / "prefs.json.tmp-Ab12Cd";
    std::ofstream(inProgress) << "{\"half\": ";
    const std::string before = Prefs(dir.path()).dump();
    const GameRun second = RunGame(kEnglish, "--headless --seconds 5" + data);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.err, "gloamwick: the data folder " + dir.path().string() +
                              " is in use by another copy of the game (process " + std::to_string(first.pid()) + ")\n");
    EXPECT_TRUE(std::filesystem::exists(inProgress));
    EXPECT_EQ(Prefs(dir.path()).dump(), before);
    std::filesystem::remove(inProgress);

    // The running copy's save on the way out keeps everything.
    EXPECT_EQ(first.Stop(SIGTERM), 0) << first.err();
    EXPECT_EQ(Occurrences(first.err(), "Error:"), 0) << first.err();
    ExpectProgress(dir.path());
}

// The hold on the folder must end with the process, even one that had no chance to tidy up. It is
// tried early, at the first scene, and again in the menu, and both times the next start has to
// work with the progress intact.
TEST(ExecutableTest, ACopyKilledWhileItHoldsTheFolderNeverBlocksTheNextStart) {
    for (const char* killedAt : {"scene loaded: Pre Load", "scene loaded: Main Menu"}) {
        SCOPED_TRACE(killedAt);
        engine::testing::TempDir dir;
        WriteProgress(dir.path());
        const std::string data = " --data-dir " + dir.path().string();
        {
            BackgroundGame killed(kEnglish, "--headless --verbose --seconds 100000" + data);
            ASSERT_TRUE(killed.WaitForLine(killedAt)) << killed.err();
            // SIGKILL cannot be caught, so -1 confirms that the game was really killed and had not
            // already left by itself.
            EXPECT_EQ(killed.Stop(SIGKILL), -1);
        }
        const GameRun next = RunGame(kEnglish, "--headless --seconds 2" + data);
        EXPECT_EQ(next.code, 0) << next.err;
        EXPECT_EQ(Occurrences(next.err, "in use"), 0) << next.err;
        EXPECT_EQ(Occurrences(next.err, "Error:"), 0) << next.err;
        ExpectProgress(dir.path());
    }
}

// Whatever stands at the lock's path, no copy runs without the lock, and the
// store is never written through it.
TEST(ExecutableTest, ALockPathThatIsNoLockFileStopsTheGameAndLeavesTheStoreAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& dir, const std::filesystem::path& lock)> make;
        const char* what;
    };
    const Case cases[] = {
        {"directory", [](const auto&, const auto& lock) { std::filesystem::create_directory(lock); },
         "is a directory, not a lock file"},
        {"link to a file",
         [](const auto& dir, const auto& lock) {
             std::ofstream(dir / "other") << "x";
             std::filesystem::create_symlink(dir / "other", lock);
         },
         "is a symbolic link, not a lock file"},
        {"dangling link",
         [](const auto& dir, const auto& lock) { std::filesystem::create_symlink(dir / "gone", lock); },
         "is a symbolic link, not a lock file"},
        {"hard link to the store",
         [](const auto& dir, const auto& lock) { std::filesystem::create_hard_link(dir / "prefs.json", lock); },
         "is a second name (a hard link) of another file, not a lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir dir;
        WriteProgress(dir.path());
        const auto lock = dir.path() / "gloamwick.lock";
        c.make(dir.path(), lock);
        const std::string before = Prefs(dir.path()).dump();
        const GameRun run = RunGame(kEnglish, "--headless --seconds 2 --data-dir " + dir.path().string());
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "gloamwick: the data folder " + dir.path().string() + " cannot be locked: " + lock.string() +
                               " " + c.what + "\n");
        EXPECT_EQ(Prefs(dir.path()).dump(), before);
        ExpectProgress(dir.path());
    }
}

// Scripts written on systems whose editors start a file with a byte-order
// mark, and numbers the script cannot read, named as such.
TEST(ExecutableTest, ScriptsMayStartWithAByteOrderMarkAndUnreadableNumbersAreNamed) {
    engine::testing::TempDir dir;
    const auto script = dir.path() / "input.txt";
    std::ofstream(script) << "\xEF\xBB\xBF"
                             "0.5 click Nothing Here\n1 quit\n";
    const GameRun run =
        RunGame(kEnglish, "--headless --seconds 30 --input " + script.string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Warning: input line 1: no active object named \"Nothing Here\""), std::string::npos)
        << run.err;

    const std::vector<std::pair<std::string, std::string>> refused = {
        {"0x10 quit\n", "line 1: the time \"0x10\" is not a number"},
        {"# fine\n5s quit\n", "line 2: the time \"5s\" is not a number"},
        {"nan quit\n", "line 1: the time \"nan\" is not a number"},
        {"1 pointer 10 abc down\n", "line 1: the position \"abc\" is not a number"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 quit\n",
         "line 1: the time \"\xEF\xBB\xBF"
         "1\" is not a number"},
        {"-1 quit\n", "line 1: the time -1 is before the start"},
        {"1 jump\n", "line 1: unknown action \"jump\""},
    };
    for (const auto& [text, why] : refused) {
        SCOPED_TRACE(text);
        std::ofstream(script, std::ios::trunc) << text;
        const GameRun bad = RunGame(kEnglish, "--headless --input " + script.string());
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.err, "gloamwick: " + script.string() + ": " + why + "\n");
    }
}

}  // namespace
