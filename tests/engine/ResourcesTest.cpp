/*
 * Checks how the engine finds its assets folder and how text and JSON are read from the Resources
 * folder below it. The first two tests drive AssetsDir and LocateAssets through an environment
 * variable, the test override and executable paths; the fixture tests write real files into a
 * throwaway folder and read them back. The override is shared by the whole process, so it is
 * cleared again after use, by hand or by TempAssets. Logging is part of what is tested: an asset
 * that is not there gives a warning, a refused path or malformed JSON an error, and a successful
 * load nothing.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/Assets.h"

namespace {

using engine::LogType;
using engine::Resources;
using service_test::LogCapture;
using service_test::ScopedEnv;
using service_test::TempAssets;

TEST(ResourcesAssetsDirTest, OverrideBeatsEnvironmentBeatsBuildDefault) {
    // Saves the caller's value, so the Apply calls below do not leak into later tests.
    ScopedEnv env({"GLOAMWICK_ASSETS"});
    engine::SetAssetsDirForTesting({});

    ScopedEnv::Apply("GLOAMWICK_ASSETS", nullptr);
    EXPECT_EQ(engine::AssetsDir(), std::filesystem::path(GLOAMWICK_ASSETS_DIR));
    // A variable that is set but empty counts as unset, so the build default still applies.
    ScopedEnv::Apply("GLOAMWICK_ASSETS", "");
    EXPECT_EQ(engine::AssetsDir(), std::filesystem::path(GLOAMWICK_ASSETS_DIR));
    ScopedEnv::Apply("GLOAMWICK_ASSETS", "/opt/gloamwick/assets");
    EXPECT_EQ(engine::AssetsDir(), std::filesystem::path("/opt/gloamwick/assets"));

    engine::SetAssetsDirForTesting("/tmp/test-assets");
    EXPECT_EQ(engine::AssetsDir(), std::filesystem::path("/tmp/test-assets"));
    // Clearing the override uncovers the variable again, whose value was hidden and not replaced.
    engine::SetAssetsDirForTesting({});
    EXPECT_EQ(engine::AssetsDir(), std::filesystem::path("/opt/gloamwick/assets"));
}

// LocateAssets reports the folder together with the reason it was chosen. The order checked here
// is the testing override, share/gloamwick next to the executable's bin folder, the environment
// variable, then the source tree.
TEST(ResourcesAssetsDirTest, AnInstalledGameReadsTheDataBesideItsExecutableFirst) {
    ScopedEnv env({"GLOAMWICK_ASSETS"});
    engine::SetAssetsDirForTesting({});
    TempAssets scratch;  // only a folder here: the override is dropped below
    // Left in place, the root set by TempAssets would make each lookup below report Testing.
    engine::SetAssetsDirForTesting({});
    const auto installed = scratch.root() / "installed";
    const auto bare = scratch.root() / "bare";
    std::filesystem::create_directories(installed / "bin");
    std::filesystem::create_directories(installed / "share" / "gloamwick");
    // Has a bin but no share/gloamwick, so a lookup from here must fall through to the variable or
    // the source tree.
    std::filesystem::create_directories(bare / "bin");

    struct Case {
        std::filesystem::path executable;
        const char* variable;
        std::filesystem::path dir;
        engine::AssetsSource source;
    };
    // Only folders are created, not the executables, so the lookup has to work from the path
    // alone. Row one finds installed/share/gloamwick although the variable names /opt/elsewhere;
    // row three, from bare, takes the variable. An empty executable path falls back to the source
    // tree.
    const Case cases[] = {
        {installed / "bin" / "gloamwick", "/opt/elsewhere", installed / "share" / "gloamwick",
         engine::AssetsSource::Installed},
        {installed / "bin" / "gloamwick", nullptr, installed / "share" / "gloamwick", engine::AssetsSource::Installed},
        {bare / "bin" / "gloamwick", "/opt/elsewhere", "/opt/elsewhere", engine::AssetsSource::Environment},
        {bare / "bin" / "gloamwick", nullptr, GLOAMWICK_ASSETS_DIR, engine::AssetsSource::SourceTree},
        {{}, nullptr, GLOAMWICK_ASSETS_DIR, engine::AssetsSource::SourceTree},
    };
    for (const Case& c : cases) {
        ScopedEnv::Apply("GLOAMWICK_ASSETS", c.variable);
        const engine::AssetsLocation found = engine::LocateAssets(c.executable);
        EXPECT_EQ(found.dir, c.dir) << c.executable;
        EXPECT_EQ(found.source, c.source) << c.executable;
    }
    engine::SetAssetsDirForTesting("/tmp/test-assets");
    EXPECT_EQ(engine::LocateAssets(installed / "bin" / "gloamwick").source, engine::AssetsSource::Testing);
    engine::SetAssetsDirForTesting({});
}

// The members are built before SetUp and destroyed after TearDown, so both resets run with the
// temporary folder in place and the log captured.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::Reset(); }
    void TearDown() override { Resources::Reset(); }

    void WriteResource(const std::string& relative, const std::string& content) {
        assets_.Write(std::filesystem::path("Resources") / relative, content);
    }

    TempAssets assets_;
    LogCapture log_;
};

struct TextCase {
    const char* path;
    const char* expected;
};

// "all" has three candidates on disk and gives the JSON, "two" lacks a .json and gives the .txt,
// and "bare" is left with the exact name. "all.txt" is found by its exact name, as neither
// all.txt.json nor all.txt.txt exists.
TEST_F(ResourcesTest, LoadTextTriesJsonThenTxtThenExactName) {
    WriteResource("all.json", "from json");
    WriteResource("all.txt", "from txt");
    WriteResource("all", "from exact");
    WriteResource("two.txt", "from txt");
    WriteResource("two", "from exact");
    WriteResource("bare", "from exact");
    WriteResource("notes.md", "markdown");
    WriteResource("Levels/level1.json", R"({"id": 1})");
    WriteResource("odd..name.txt", "two dots are not a parent folder");
    // An empty file is a successful load of an empty string, unlike the nullopt for a file that is
    // not there.
    WriteResource("empty.txt", "");
    const TextCase cases[] = {
        {"all", "from json"},
        {"all.txt", "from txt"},
        {"two", "from txt"},
        {"bare", "from exact"},
        {"notes.md", "markdown"},
        {"Levels/level1", R"({"id": 1})"},
        {"./Levels/level1", R"({"id": 1})"},
        {"odd..name", "two dots are not a parent folder"},
        {"empty", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::string> text = Resources::LoadText(c.path);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.expected);
    }
    // Trying one extension after another must stay silent as long as one of them succeeds.
    EXPECT_EQ(log_.Total(), 0);
}

TEST_F(ResourcesTest, MissingAssetWarnsAndReturnsNothing) {
    // Both "folder" and "folder.json" exist as directories, so a candidate that exists but is not
    // a regular file must count as not found.
    assets_.MakeDir("Resources/folder");
    WriteResource("folder.json/inner.txt", "a folder named like a file");
    for (const char* path : {"nothing", "Levels/nothing", "folder", "folder.json"}) {
        SCOPED_TRACE(path);
        log_.Clear();
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        EXPECT_FALSE(Resources::LoadJson(path).has_value());
        // One warning from LoadText and one from LoadJson, each quoting the path as it was
        // requested.
        EXPECT_EQ(log_.Count(LogType::Warning, std::string("'") + path + "'"), 2);
        EXPECT_EQ(log_.Count(LogType::Error), 0);
    }
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheResourcesFolder) {
    // Each of these would be readable if the path were taken as given.
    assets_.Write("secret.json", R"({"secret": true})");
    assets_.Write("Resources/Levels/inside.json", "{}");
    // Both absolute paths lead to things that exist inside Resources, so they are refused for
    // being absolute and not for where they point.
    const std::string absoluteInside = (assets_.root() / "Resources/Levels/inside.json").string();
    const std::string absoluteFolder = (assets_.root() / "Resources/Levels").string();
    // "Levels/.." would land on Resources itself and is refused all the same. The last entry needs
    // its explicit length, 13 + 1 + 12 = 26, to keep the bytes after the embedded null; without it
    // the string would end at "Levels/inside".
    const std::string paths[] = {
        "../secret",   "Levels/../../secret", "..",           "Levels/..",
        "/etc/passwd", absoluteInside,        absoluteFolder, std::string("Levels/inside\0../../secret", 26),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        log_.Clear();
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        EXPECT_FALSE(Resources::LoadJson(path).has_value());
        EXPECT_TRUE(Resources::LoadAllJson(path).empty());
        // One error for each of the three loaders. A refusal is an error, never the warning used
        // for an asset that is not found.
        EXPECT_EQ(log_.Count(LogType::Error), 3);
        EXPECT_EQ(log_.Count(LogType::Warning), 0);
    }
    log_.Clear();
    // LoadText refuses an empty path, while LoadAllJson takes one as the Resources folder itself.
    EXPECT_FALSE(Resources::LoadText("").has_value());
    EXPECT_EQ(log_.Count(LogType::Error), 1);
}

TEST_F(ResourcesTest, LoadJsonKeepsKeyOrderAndRejectsMalformed) {
    WriteResource("Config/ordered.json", R"({"zeta": 1, "alpha": {"b": 2, "a": 3}, "mid": [1, 2]})");
    const auto json = Resources::LoadJson("Config/ordered");
    ASSERT_TRUE(json.has_value());
    // A JSON object that sorts its keys would give alpha, mid, zeta here.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(json->at("alpha").begin().key(), "b");
    EXPECT_EQ(log_.Total(), 0);

    for (const char* body : {R"({"zeta": 1,)", "", "not json", R"({"a": 1} trailing)"}) {
        SCOPED_TRACE(body);
        log_.Clear();
        // The same file is rewritten on each pass without a Reset, so the LoadText check below
        // would also fail if text from an earlier pass were kept.
        WriteResource("Config/broken.json", body);
        EXPECT_FALSE(Resources::LoadJson("Config/broken").has_value());
        EXPECT_EQ(log_.Count(LogType::Error), 1);
        EXPECT_EQ(log_.Count(LogType::Error, "broken.json"), 1);
        // The text itself is still there for whoever wants it raw.
        EXPECT_EQ(Resources::LoadText("Config/broken"), std::optional<std::string>(body));
    }
}

// Nine files go in and four come out. readme.txt and notes.json.bak have the wrong extension, the
// files in nested and folder.json lie one level too deep, and broken.json is dropped with a single
// error that names it.
TEST_F(ResourcesTest, LoadAllJsonIsSortedByNameAndSkipsMalformed) {
    WriteResource("Levels/level2.json", R"({"n": 2})");
    WriteResource("Levels/level10.json", R"({"n": 10})");
    WriteResource("Levels/level1.json", R"({"n": 1})");
    WriteResource("Levels/Boss.json", R"({"n": 0})");
    WriteResource("Levels/broken.json", R"({"n": )");
    WriteResource("Levels/readme.txt", "not json");
    WriteResource("Levels/notes.json.bak", R"({"n": -1})");
    WriteResource("Levels/nested/level3.json", R"({"n": 3})");
    WriteResource("Levels/folder.json/level4.json", R"({"n": 4})");

    const auto all = Resources::LoadAllJson("Levels");
    std::vector<std::string> names;
    for (const auto& [name, json] : all) names.push_back(name);
    // Byte order, so upper case first and "level10" before "level2".
    EXPECT_EQ(names, (std::vector<std::string>{"Boss", "level1", "level10", "level2"}));
    // An ASSERT, because the indexing below would run past the end of a shorter result.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].second.at("n"), 1);
    EXPECT_EQ(all[2].second.at("n"), 10);
    EXPECT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_EQ(log_.Count(LogType::Error, "broken.json"), 1);
    EXPECT_EQ(log_.Count(LogType::Warning), 0);
}

TEST_F(ResourcesTest, LoadAllJsonOfRootOrMissingFolder) {
    WriteResource("top.json", R"({"top": true})");
    WriteResource("Sub/deep.json", "{}");
    // The search does not go into subfolders, so Sub/deep.json is left out.
    const auto root = Resources::LoadAllJson("");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].first, "top");
    EXPECT_EQ(log_.Total(), 0);

    EXPECT_TRUE(Resources::LoadAllJson("Nowhere").empty());
    EXPECT_EQ(log_.Count(LogType::Warning, "'Nowhere'"), 1);
    // A file is not a folder.
    EXPECT_TRUE(Resources::LoadAllJson("top.json").empty());
    // The log was not cleared after the "Nowhere" call, so this is 1 + 1.
    EXPECT_EQ(log_.Count(LogType::Warning), 2);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsIsCountedUntilReset) {
    // Relies on the Reset in SetUp, since the count is static and outlives a single test.
    EXPECT_EQ(Resources::UnloadCount(), 0);
    Resources::UnloadUnusedAssets();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::UnloadCount(), 2);
    Resources::Reset();
    EXPECT_EQ(Resources::UnloadCount(), 0);
}

}  // namespace
