/*
 * Runs the menu's version check against small local servers and looks at three results: whether
 * the notice shows, whether the check still holds the window queue, and what was logged. Each run
 * owns a whole engine and passes its address through the environment, so runs must follow one
 * another and never overlap. Transfers take real time while the check counts game time, so a run
 * first waits for the transfer and then steps the frames that use its answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Core/Managers/SettingsManager.h"
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Net/WebRequest.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"
#include "game/menus/StartUpWindowsSeen.h"
#include "support/LocalHttpServer.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::FindAnyObject;
using engine::testing::LocalHttpServer;
using engine::testing::TestEngine;
using Gloamwick::OtherLevels::CheckOutdatedVersion;

namespace {

const std::string kRunning = GLOAMWICK_VERSION;
// The start of the logged line, compared as a prefix because details may follow it.
const std::string kErrorLine = "Error al obtener la ultima version ";

// The main menu of a returning player, with the check asking `url`.
class VersionCheckRun {
public:
    explicit VersionCheckRun(const std::string& url) {
        // Set before the menu opens, so that the check finds this address when its turn comes. The
        // engine member is already built when this body runs, which writing the preferences needs.
        setenv("GLOAMWICK_VERSION_URL", url.c_str(), 1);
        Gloamwick::testing::MarkStartUpWindowsSeen();
        Gloamwick::testing::OpenMainMenu(t);
        // The two windows before it decide not to open, 0.01 s apart.
        t.RunUntil([this] { return check().active; }, 1.0);
        // The run stops in the frame where the check becomes active, so this marks the start of
        // its waiting time to within a frame.
        sentAt = Time::timeAsDouble();
    }
    // Clears the variable for the next test, also when an assertion leaves the test early.
    ~VersionCheckRun() { unsetenv("GLOAMWICK_VERSION_URL"); }

    // Lets the real answer arrive, then the frames that take it.
    void Answered() {
        // Stepping frames alone would not do: they can pass faster than a real transfer ends.
        EXPECT_TRUE(WebRequest::WaitForTransfers());
        t.RunFrames(3);
    }
    // Dereferences the search result directly, so it may be called only while the check exists in
    // the scene.
    CheckOutdatedVersion& check() { return *FindObjectOfType<CheckOutdatedVersion>(); }
    bool NoticeShown() { return check().outdatedWindow->activeSelf(); }
    // Counts entries of type Error only; exceptions have their own type and are not included.
    int ErrorLines() const {
        int n = 0;
        for (const auto& line : t.log().lines) n += line.type == LogType::Error;
        return n;
    }
    bool ErrorLineStartsRight() const {
        // Looks at the first error only and gives false when there is none, so callers can compare
        // the result with whether an error was expected.
        const auto* line = t.log().First(LogType::Error);
        return line && line->message.rfind(kErrorLine, 0) == 0;
    }

    TestEngine t{31.0};
    double sentAt = 0.0;
};

class VersionCheckTest : public ::testing::Test {
protected:
    LocalHttpServer server;
};

TEST_F(VersionCheckTest, OnlyAnotherPublishedVersionShowsTheNoticeAndBrokenRecordsAreLogged) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool notice;
        int errors;
    };
    // Versions are compared for difference, not for order, so an older and a newer one both show
    // the notice. A failed status closes the check without a log line, while a successful answer
    // without a usable version is logged once.
    const Case cases[] = {
        {"same", 200, R"({"version":")" + kRunning + R"(","dev_version":")" + kRunning + R"("})", false, 0},
        {"older", 200, R"({"version":"0.0.1","dev_version":"0.0.1"})", true, 0},
        {"newer", 200, R"({"version":"99.0.0","dev_version":"99.0.0","notes":[1,2]})", true, 0},
        {"missing", 404, "not found", false, 0},
        {"broken", 500, "oops", false, 0},
        {"empty", 200, "", false, 1},
        {"portal", 200, "<html><body>Sign in to the Wi-Fi</body></html>", false, 1},
        {"nothing", 200, "{}", false, 1},
        {"blank", 200, R"({"version":"","dev_version":""})", false, 1},
        {"number", 200, R"({"version":5,"dev_version":5})", false, 1},
        {"list", 200, "[1]", false, 1},
        {"huge", 200, std::string(1024 * 1024, ' ') + "{}", false, 1},
    };
    for (const Case& c : cases) server.Serve(std::string("/") + c.name, c.status, c.body);
    for (const Case& c : cases) {
        // Made anew for each case, so that log, windows and preferences start afresh; it ends
        // before the next case sets its own address.
        VersionCheckRun run(server.Url(std::string("/") + c.name));
        ASSERT_TRUE(run.check().active) << c.name;
        run.Answered();
        EXPECT_EQ(run.NoticeShown(), c.notice) << c.name;
        EXPECT_EQ(run.check().active, c.notice) << c.name << ": the queue waits only for a notice";
        EXPECT_EQ(run.ErrorLines(), c.errors) << c.name;
        EXPECT_EQ(run.ErrorLineStartsRight(), c.errors > 0) << c.name;
    }
}

TEST_F(VersionCheckTest, ADeveloperBuildComparesTheDevelopmentVersion) {
    // Each path differs from the running version in one field at most, so the notice tells which
    // field was compared.
    server.Serve("/release-other", 200, R"({"version":"0.0.1","dev_version":")" + kRunning + R"("})");
    server.Serve("/dev-other", 200, R"({"version":")" + kRunning + R"(","dev_version":"0.0.1"})");
    server.Serve("/release-only", 200, R"({"version":")" + kRunning + R"("})");
    // The override outlives an engine, so the destructor takes it back even when a test is left
    // early.
    struct Build {
        explicit Build(bool dev) { SettingsManager::OverrideDevVersionForTesting(dev); }
        ~Build() { SettingsManager::OverrideDevVersionForTesting(std::nullopt); }
    };
    for (const bool dev : {false, true}) {
        // Declared outside the inner loop so that it is in force before each menu opens and until
        // its engine is gone.
        const Build build(dev);
        for (const std::string path : {"/release-other", "/dev-other", "/release-only"}) {
            VersionCheckRun run(server.Url(path));
            run.Answered();
            const bool expected = dev ? path == "/dev-other" : path == "/release-other";
            EXPECT_EQ(run.NoticeShown(), expected) << path << (dev ? " in a developer build" : "");
            // A developer build with no development version has nothing to compare.
            EXPECT_EQ(run.ErrorLines(), dev && path == "/release-only" ? 1 : 0) << path;
        }
    }
}

TEST_F(VersionCheckTest, TheNoticeStaysUntilClosed) {
    server.Serve("/v", 200, R"({"version":"0.0.1","dev_version":"0.0.1"})");
    VersionCheckRun run(server.Url("/v"));
    run.Answered();
    ASSERT_TRUE(run.NoticeShown());
    // The notice waits for the player and has no time limit of its own.
    run.t.RunSeconds(3.0);
    EXPECT_TRUE(run.NoticeShown());
    EXPECT_TRUE(run.check().active);
    Click(run.t, "Close Notice");
    EXPECT_FALSE(run.NoticeShown());
    EXPECT_FALSE(run.check().active);
    // The label shows the very string the check compared.
    EXPECT_EQ(FindAnyObject("Version")->GetComponent<Text>()->text(), kRunning);
}

TEST_F(VersionCheckTest, AServerThatNeverAnswersHoldsTheQueueForTenSecondsOfGameTime) {
    engine::testing::SilentServer silent;
    VersionCheckRun run(silent.Url("/v"));
    // Stops just short of the ten seconds, where the check must still be waiting. A frame lasts
    // about 0.032 s, so this overshoots 9.9 by less than one frame.
    run.t.RunUntil([&] { return Time::timeAsDouble() - run.sentAt >= 9.9; });
    EXPECT_TRUE(run.check().active);
    const int frame = Time::frameCount();
    ASSERT_TRUE(run.t.RunUntil([&] { return !run.check().active; }, 1.0));
    // The small margin allows for rounding in the summed frame times.
    EXPECT_GE(Time::timeAsDouble() - run.sentAt, 10.0 - 1e-6);
    EXPECT_GT(Time::frameCount(), frame) << "the frames went on meanwhile";
    EXPECT_FALSE(run.NoticeShown());
    // Giving up on a silent server counts as no answer, not as an error.
    EXPECT_EQ(run.ErrorLines(), 0);
}

TEST_F(VersionCheckTest, ACheckWhoseWindowGoesAwayGivesUpItsRequest) {
    engine::testing::SilentServer silent;
    VersionCheckRun run(silent.Url("/v"));
    run.t.Step();
    // From here on check() must not be called, as its search would find nothing to dereference.
    Object::Destroy(run.check().gameObject());
    run.t.Step();
    // The server never answers, so the wait can succeed only if the request was given up together
    // with its window.
    EXPECT_TRUE(WebRequest::WaitForTransfers(5.0)) << "the transfer that would never end was dropped";
    // Goes past the ten-second limit, so that anything still waiting on the destroyed check would
    // have shown itself.
    run.t.RunSeconds(11.0);
    EXPECT_EQ(run.t.log().CountType(LogType::Exception), 0);
}

TEST_F(VersionCheckTest, UnreachableAndRefusedAddressesCloseTheCheckQuietly) {
    // Neither address gives an answer to compare, so the check must release the queue without a
    // notice or an error line.
    for (const std::string& url : {engine::testing::ClosedPortUrl("/v"), std::string("http://example.com/v.json")}) {
        VersionCheckRun run(url);
        run.Answered();
        EXPECT_FALSE(run.check().active) << url;
        EXPECT_FALSE(run.NoticeShown()) << url;
        EXPECT_EQ(run.ErrorLines(), 0) << url;
    }
}

TEST(VersionCheckAddressTest, TheEnvironmentOverridesTheBuildSetting) {
    setenv("GLOAMWICK_VERSION_URL", "https://example.org/latest.json", 1);
    EXPECT_EQ(CheckOutdatedVersion::LatestVersionUrl(), "https://example.org/latest.json");
    unsetenv("GLOAMWICK_VERSION_URL");
    // The environment is read at each call, so removing the variable takes effect at once.
    EXPECT_EQ(CheckOutdatedVersion::LatestVersionUrl(), GLOAMWICK_VERSION_URL_SETTING);
}

}  // namespace
