// Application::OpenURL: which addresses reach the system's opener, and how
// they get there (one argument, no shell).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "support/TestEngine.h"

namespace {

using engine::Application;
using engine::LogType;
using engine::testing::TempDir;
using engine::testing::TestEngine;

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUrlOpenerForTesting([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override { Application::SetUrlOpenerForTesting(nullptr); }

    int Errors() const { return t.log().CountType(LogType::Error); }

    TestEngine t;
    std::vector<std::string> opened;
};

TEST_F(OpenUrlTest, AbsoluteHttpAndHttpsAddressesAreHandedOnExactlyAsGiven) {
    const std::vector<std::string> accepted = {
        "http://example.com",
        "https://example.com",
        "https://forms.gloamwick.example/report",
        "https://example.com/path/to?q=1&lang=es#top",
        // The scheme is read without regard to case, and kept as written.
        "HTTPS://Example.COM/",
        "HtTp://example.com",
        "http://example.com:8080/",
        "https://user:secret@example.com/",
        "http://[::1]:8000/status",
        "https://example.com/caf%C3%A9",
        // Shell metacharacters are only characters: they never meet a shell.
        "https://example.com/;touch${IFS}x|$(id)`id`&&true",
    };
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        opened.clear();
        t.log().Clear();
        EXPECT_TRUE(Application::OpenURL(url));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], url);
        EXPECT_EQ(Errors(), 0);
    }
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithAnErrorAndNeverHandedOn) {
    const std::vector<std::string> refused = {
        "",
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "file:///etc/passwd",
        "ftp://x",
        "mailto:someone@example.com",
        "data:text/html,<script>alert(1)</script>",
        "//host",
        "/relative/path",
        "relative/path",
        "example.com",
        "https://",
        "https:",
        "https:example.com",
        "https:/example.com",
        "https://:443/",
        "https://user@/",
        "https:///etc/passwd",
        "https://example.com:80x/",
        "http://[::1/",
        "https://a b",
        " https://example.com",
        "https://example.com/\n",
        "https://exa\tmple.com",
        std::string("https://example.com/\0tail", 25),
        "https://example.com/\x7f",
        "https://ex\xc3\xa4mple.com",
        "https://example.com\\@evil.example",
        "-https://example.com",
        "1http://example.com",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(::testing::PrintToString(url));
        opened.clear();
        t.log().Clear();
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(opened.empty());
        ASSERT_EQ(Errors(), 1);
        const std::string& line = t.log().First(LogType::Error)->message;
        EXPECT_EQ(line.rfind("Application.OpenURL: refused \"", 0), 0u) << line;
        // The refusal is one line, whatever the address held.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
}

// The real opener path, with a stand-in opener that writes down the arguments
// it was started with.
class OpenUrlLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = dir.path() / "opener";
        args = dir.path() / "args.txt";
        std::ofstream script(recorder);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << args.string() << "'\n";
        script.close();
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        Application::SetUrlOpenerProgram(recorder.string());
        // The test engine keeps links in the log; these tests start the
        // stand-in opener for real.
        Application::SetOpenUrlMode(Application::OpenUrlMode::Launch);
    }
    void TearDown() override {
        Application::WaitForUrlOpeners();
        Application::SetUrlOpenerForTesting(nullptr);
    }

    std::string Recorded() const {
        std::ifstream in(args);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestEngine t;
    TempDir dir;
    std::filesystem::path recorder;
    std::filesystem::path args;
};

TEST_F(OpenUrlLaunchTest, TheOpenerGetsTheAddressAsItsOnlyArgumentWithoutAShell) {
    const std::filesystem::path marker = dir.path() / "marker";
    const std::string m = marker.string();
    // Each of these would create the marker if a shell read the address.
    const std::string url =
        "https://example.com/;touch${IFS}" + m + "&&touch${IFS}" + m + "|$(touch${IFS}" + m + ")`touch${IFS}" + m + "`";

    EXPECT_TRUE(Application::OpenURL(url));
    Application::WaitForUrlOpeners();

    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
}

TEST_F(OpenUrlLaunchTest, ARefusedAddressStartsNothing) {
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    Application::WaitForUrlOpeners();
    EXPECT_FALSE(std::filesystem::exists(args));
}

TEST_F(OpenUrlLaunchTest, LogModeWritesTheAddressInsteadOfStartingTheOpener) {
    Application::SetOpenUrlMode(Application::OpenUrlMode::Log);

    EXPECT_TRUE(Application::OpenURL("https://example.com/help"));
    Application::WaitForUrlOpeners();

    EXPECT_FALSE(std::filesystem::exists(args));
    EXPECT_TRUE(t.log().Contains("https://example.com/help"));
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
}

TEST_F(OpenUrlLaunchTest, AnOpenerThatCannotStartIsAnErrorNotACrash) {
    Application::SetUrlOpenerProgram("gloamwick-no-such-opener");

    EXPECT_FALSE(Application::OpenURL("https://example.com/"));

    ASSERT_EQ(t.log().CountType(LogType::Error), 1);
    EXPECT_NE(t.log().First(LogType::Error)->message.find("could not start gloamwick-no-such-opener"),
              std::string::npos);
}

TEST_F(OpenUrlLaunchTest, AFreshEngineLaunchesAgainAndForgetsTheRecorder) {
    std::vector<std::string> recorded;
    Application::SetUrlOpenerForTesting([&recorded](const std::string& url) { recorded.push_back(url); });
    Application::SetOpenUrlMode(Application::OpenUrlMode::Log);

    t.Restart();

    EXPECT_TRUE(Application::OpenURL("https://example.com/logged"));
    EXPECT_TRUE(recorded.empty()) << "the recorder went with the old engine";
    Application::SetOpenUrlMode(Application::OpenUrlMode::Launch);
    // The program goes back to the system's opener too; point it at the
    // stand-in again so that no browser starts.
    Application::SetUrlOpenerProgram(recorder.string());
    EXPECT_TRUE(Application::OpenURL("https://example.com/again"));
    Application::WaitForUrlOpeners();
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(Recorded(), "1\nhttps://example.com/again\n");
}

}  // namespace
