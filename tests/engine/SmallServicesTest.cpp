// Random, QualitySettings, Application (with DebugManager and GL) and the
// reset that puts them all back for a fresh engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/QualitySettings.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/StateHolders.h"

namespace {

using engine::Application;
using engine::DebugManager;
using engine::GL;
using engine::LogType;
using engine::QualitySettings;
using engine::Random;
using service_test::LogCapture;

// The generator and its queues are static, so a seed or queued value left by one test would
// otherwise reach the next.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
    struct Bounds {
        int min;
        int max;
    };
    // The ranges are half open: {7, 9} may give 7 and 8, and {0, 1} only 0. The last two rows
    // touch the ends of int, where a step past the bound would overflow.
    const Bounds cases[] = {{0, 10}, {-5, 5}, {-3, -1}, {0, 1}, {7, 9}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (const Bounds& b : cases) {
        SCOPED_TRACE(testing::Message() << "[" << b.min << ", " << b.max << ")");
        std::set<int> seen;
        // With at most ten values in a range, 2000 draws make it practically impossible to miss
        // one by chance.
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(b.min, b.max);
            ASSERT_GE(v, b.min);
            ASSERT_LT(v, b.max);
            seen.insert(v);
        }
        // Widened before subtracting, so the expected count cannot overflow: -5 to 5 gives 10
        // values.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(b.max) - b.min);
    }
}

TEST_F(RandomTest, IntRangeSurvivesTheWidestSpan) {
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which does not fit in an int, so a width computed as max - min in
        // int would overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, IntRangeIsUnbiasedWhenTheSpanDoesNotDivideTheGenerator) {
    // A span of 3 * 2^30: folding 32-bit draws onto it without rejection would
    // make the lowest third come up half the time instead of a third.
    const int min = INT_MIN;
    const int max = 1 << 30;  // INT_MIN + 3 * 2^30
    const int lowThirdEnd = INT_MIN + (1 << 30);
    int low = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) low += Random::Range(min, max) < lowThirdEnd ? 1 : 0;
    // About 2000 of the 6000 draws should be low. The tolerance is roughly five standard
    // deviations of that share (0.006 each), while the biased result of 0.5 lies far outside it.
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.03);
}

TEST_F(RandomTest, EmptyOrInvertedIntRangeReturnsMin) {
    for (const auto& [min, max] : std::vector<std::pair<int, int>>{{5, 5}, {7, 3}, {0, -1}, {INT_MAX, INT_MIN}}) {
        // The bounds are not swapped: {7, 3} gives 7. The float version differs, as it accepts its
        // bounds in either order.
        EXPECT_EQ(Random::Range(min, max), min) << min << ", " << max;
    }
}

TEST_F(RandomTest, FloatRangeStaysWithinBothEndsInEitherOrder) {
    struct Bounds {
        float min;
        float max;
    };
    const Bounds cases[] = {{0.1f, 0.7f}, {-1.0f, 1.0f}, {5.0f, 2.0f}, {1e-30f, 2e-30f}, {-3e38f, 3e38f}};
    for (const Bounds& b : cases) {
        SCOPED_TRACE(testing::Message() << b.min << ", " << b.max);
        const float lo = std::min(b.min, b.max);
        const float hi = std::max(b.min, b.max);
        // Both trackers start at the opposite end, so the first draw already moves them.
        float smallest = hi;
        float largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::Range(b.min, b.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LT(smallest, lo + (hi / 4 - lo / 4));
        // A quarter of the span is written as hi / 4 - lo / 4, because hi - lo would be 6e38 in
        // the last row, beyond the largest float. For -1 to 1 the quarter is 0.5, so some draw
        // must exceed 0.5.
        EXPECT_GT(largest, hi - (hi / 4 - lo / 4));
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // A NaN or infinite bound must not spread into the result; the first argument comes back
    // instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Random::Range(1.0f, nan), 1.0f);
    EXPECT_EQ(Random::Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST_F(RandomTest, ValueIsAFraction) {
    double sum = 0.0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        // Unlike the int range, a fraction may equal its upper end.
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 5000.0, 0.5, 0.05);
}

// Mixes all three kinds of draw, so comparing two sequences also shows a change in how much of the
// generator each kind uses up. A double holds every int and float exactly, so the results can be
// compared with ==.
std::vector<double> Sequence() {
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST_F(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    const std::vector<double> first = Sequence();
    Random::InitState(42);
    EXPECT_EQ(Sequence(), first);
    Random::InitState(43);
    EXPECT_NE(Sequence(), first);

    // Shows that Reset goes back to kDefaultSeed: after a detour through seed 7 the sequence must
    // match this one.
    Random::InitState(Random::kDefaultSeed);
    const std::vector<double> defaults = Sequence();
    Random::InitState(7);
    Random::Reset();
    EXPECT_EQ(Sequence(), defaults);
}

TEST_F(RandomTest, SequenceIsPinnedSoReplaysSurviveAToolchainChange) {
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(Random::Range(0, 10));
    // These literals depend on the generator and on how a draw is mapped onto the range. A change
    // to either shows up here even while the range tests still pass.
    EXPECT_EQ(draws, (std::vector<int>{2, 2, 4, 5, 4, 1}));

    Random::InitState(42);
    draws.clear();
    for (int i = 0; i < 4; ++i) draws.push_back(Random::Range(1, 7));
    EXPECT_EQ(draws, (std::vector<int>{1, 6, 5, 5}));
}

TEST_F(RandomTest, QueuedValuesReplaceDrawsInOrderPerKind) {
    Random::InitState(99);
    // The first int and the first float after seed 99, used as the reference for all checks below.
    const int firstDraw = Random::Range(0, 1000);
    const float firstFloat = Random::Range(0.0f, 1.0f);

    Random::InitState(99);
    Random::QueueInt(7);
    Random::QueueInt(-2);
    Random::QueueFloat(0.25f);
    // Returned as given, even outside the requested range or for an empty one.
    EXPECT_EQ(Random::Range(0, 3), 7);
    EXPECT_EQ(Random::Range(5, 5), -2);
    EXPECT_EQ(Random::Range(10.0f, 20.0f), 0.25f);
    // Queued values did not consume draws, and value() leaves the float queue alone.
    EXPECT_EQ(Random::Range(0, 1000), firstDraw);
    Random::QueueFloat(0.5f);
    Random::InitState(99);  // reseeding keeps the queue
    // Moves the generator past its first int, so the next real float is firstFloat. The queued 0.5
    // comes out ahead of it without using it up.
    Random::Range(0, 1000);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.5f);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), firstFloat);

    Random::QueueInt(1);
    Random::QueueFloat(1.0f);
    Random::ClearQueue();
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), firstDraw);

    Random::QueueInt(1);
    Random::QueueFloat(1.0f);
    Random::Reset();
    // Needed after Reset, which empties the queues but also returns to the default seed.
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), firstDraw);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), firstFloat);
}

TEST(QualitySettingsTest, LevelsClampWithAWarning) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"High", "Medium", "Low"}));
    // With three names the valid levels run from 0 to 2, and the default is the middle one.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    struct Case {
        int requested;
        int expected;
        bool warns;
    };
    // A request outside the range goes to the nearest end with one warning: -1 becomes 0 and 3
    // becomes 2.
    const Case cases[] = {{0, 0, false}, {2, 2, false},      {1, 1, false},     {-1, 0, true},
                          {3, 2, true},  {INT_MIN, 0, true}, {INT_MAX, 2, true}};
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        log.Clear();
        QualitySettings::SetQualityLevel(c.requested);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected);
        EXPECT_EQ(log.Count(LogType::Warning), c.warns ? 1 : 0);
        // Nothing but the expected warning may be logged.
        EXPECT_EQ(log.Total(), log.Count(LogType::Warning));
    }
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

// Listeners added by the tests capture locals by reference. The Reset in TearDown drops them, so
// none can be called after those locals are gone.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
    LogCapture log_;
};

TEST_F(ApplicationTest, DefaultsAndSetters) {
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_EQ(Application::version(), GLOAMWICK_VERSION);
    // Checked separately, since the comparison above would also hold for two empty strings.
    EXPECT_FALSE(Application::version().empty());
    EXPECT_FALSE(Application::IsQuitRequested());

    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::Quit(3);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 3);

    Application::Reset();
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 0);
}

TEST_F(ApplicationTest, DebugManagerAndGLDefaultsAndReset) {
    // Other tests switch the overlay off through the settings; start fresh.
    DebugManager::Reset();
    EXPECT_TRUE(DebugManager::enableRuntimeUI());
    DebugManager::SetEnableRuntimeUI(false);
    EXPECT_FALSE(DebugManager::enableRuntimeUI());
    DebugManager::Reset();
    EXPECT_TRUE(DebugManager::enableRuntimeUI());

    // The flush count is static and may carry over from earlier tests in the same process.
    GL::Reset();
    GL::Flush();
    GL::Flush();
    EXPECT_EQ(GL::FlushCount(), 2);
    GL::Reset();
    EXPECT_EQ(GL::FlushCount(), 0);
}

TEST_F(ApplicationTest, LowMemoryCallsListenersInOrderAndTheyMayRemoveThemselves) {
    std::vector<std::string> calls;
    Application::AddLowMemoryListener([&] { calls.push_back("a"); });
    // Declared first and captured by reference, because the token is known only once
    // AddLowMemoryListener returns. The lambda reads it later, during the dispatch.
    int self = 0;
    self = Application::AddLowMemoryListener([&] {
        calls.push_back("once");
        Application::RemoveLowMemoryListener(self);
    });
    Application::AddLowMemoryListener([&] { calls.push_back("c"); });

    Application::RaiseLowMemory();
    // The removal in the middle must not make the dispatch skip "c", as a plain loop over a
    // shrinking list would.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "once", "c"}));
    calls.clear();
    Application::RaiseLowMemory();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(log_.Total(), 0);
}

TEST_F(ApplicationTest, LowMemoryListenersChangedDuringDispatch) {
    std::vector<std::string> calls;
    // Still 0 when the first listener is built, and set to the real token before anything is
    // raised.
    int victim = 0;
    Application::AddLowMemoryListener([&] {
        calls.push_back("remover");
        Application::RemoveLowMemoryListener(victim);
        Application::AddLowMemoryListener([&] { calls.push_back("late"); });
    });
    victim = Application::AddLowMemoryListener([&] { calls.push_back("victim"); });
    Application::AddLowMemoryListener([&] { throw std::runtime_error("listener failed"); });
    Application::AddLowMemoryListener([&] { calls.push_back("after_throw"); });

    Application::RaiseLowMemory();
    // A listener removed before its turn is not called, one added during the dispatch waits for
    // the next one, and a throw is logged without stopping those after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after_throw"}));
    EXPECT_EQ(log_.Count(LogType::Exception, "listener failed"), 1);
    calls.clear();
    Application::RaiseLowMemory();
    // The "late" added in the first round runs now. This round adds another, which again has to
    // wait, so only one appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after_throw", "late"}));
}

TEST_F(ApplicationTest, ListenerTokensAndBadListeners) {
    int calls = 0;
    const int token = Application::AddLowMemoryListener([&] { ++calls; });
    // Zero is the answer for a refused listener, so a valid token must differ from it.
    EXPECT_NE(token, 0);
    EXPECT_EQ(Application::AddLowMemoryListener(nullptr), 0);
    EXPECT_EQ(log_.Count(LogType::Warning), 1);
    Application::RaiseLowMemory();  // the refused listener must not be called
    EXPECT_EQ(calls, 1);

    Application::RemoveLowMemoryListener(token);
    // Removing a token twice, or passing zero or an unknown token, does nothing.
    Application::RemoveLowMemoryListener(token);
    Application::RemoveLowMemoryListener(0);
    Application::RemoveLowMemoryListener(-12345);
    Application::RaiseLowMemory();
    EXPECT_EQ(calls, 1);

    // A token from before a reset cannot reach a listener added after it.
    const int stale = Application::AddLowMemoryListener([&] { ++calls; });
    Application::Reset();
    Application::RaiseLowMemory();
    EXPECT_EQ(calls, 1);
    const int fresh = Application::AddLowMemoryListener([&] { ++calls; });
    // Tokens must not start over after a reset, or removing the stale one below would take out the
    // new listener.
    EXPECT_NE(fresh, stale);
    Application::RemoveLowMemoryListener(stale);
    Application::RaiseLowMemory();
    EXPECT_EQ(calls, 2);
}

TEST(StateHoldersTest, ResetStateHoldersRestoresAFreshEngine) {
    // The locale setup makes English the system language. LC_ALL and LC_MESSAGES are unset because
    // both take precedence over LANG.
    service_test::ScopedEnv env({"LC_ALL", "LC_MESSAGES", "LANG"});
    service_test::ScopedEnv::Apply("LC_ALL", nullptr);
    service_test::ScopedEnv::Apply("LC_MESSAGES", nullptr);
    service_test::ScopedEnv::Apply("LANG", "en_US.UTF-8");
    service_test::TempAssets assets;
    assets.Write("Localization/Default.json", R"({"k": {"en": "before"}})");
    LogCapture log;

    engine::ResetStateHolders();
    Random::InitState(5);
    // The first draw after a Reset, which the draw after ResetStateHolders must repeat. The seed
    // of 5 set just before has no effect on it.
    const int expectedDraw = [] {
        Random::Reset();
        return Random::Range(0, 1 << 30);
    }();

    engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("es"));
    // There is no Spanish text for "k", so the English one is returned. This also reads the table,
    // so the rewrite below tests that the reset does not keep the old text.
    EXPECT_EQ(engine::LocalizationSettings::GetLocalizedString("k"), "before");
    assets.Write("Localization/Default.json", R"({"k": {"en": "after"}})");
    engine::Resources::UnloadUnusedAssets();
    Random::InitState(5);
    // If the reset left the queue alone, the draw checked below would be this -1.
    Random::QueueInt(-1);
    QualitySettings::SetQualityLevel(0);
    Application::SetTargetFrameRate(144);
    Application::Quit();
    int lowMemoryCalls = 0;
    Application::AddLowMemoryListener([&] { ++lowMemoryCalls; });
    DebugManager::SetEnableRuntimeUI(false);
    GL::Flush();

    engine::ResetStateHolders();

    EXPECT_EQ(engine::LocalizationSettings::SelectedLocale()->code, "en");
    EXPECT_EQ(engine::LocalizationSettings::GetLocalizedString("k"), "after");
    EXPECT_EQ(engine::Resources::UnloadCount(), 0);
    EXPECT_EQ(Random::Range(0, 1 << 30), expectedDraw);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FALSE(Application::IsQuitRequested());
    // Raised only to show that the listener added before the reset is gone.
    Application::RaiseLowMemory();
    EXPECT_EQ(lowMemoryCalls, 0);
    EXPECT_TRUE(DebugManager::enableRuntimeUI());
    EXPECT_EQ(GL::FlushCount(), 0);
    // Neither the changes above nor the resets may log anything.
    EXPECT_EQ(log.Total(), 0);

    engine::ResetStateHolders();
    // The assets override belongs to the test, not to the engine.
    EXPECT_EQ(engine::AssetsDir(), assets.root());
}

}  // namespace
