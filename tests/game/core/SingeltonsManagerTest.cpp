/*
 * Checks in which order a SingeltonsManager initializes its two lists while a scene loads, and
 * what happens when an entry throws. The layout tests fill g_layout, load "Probe Holder", whose
 * builder turns the tags into probe components, and then read what the probes recorded. The layout
 * must be set before the load, because the building happens inside it. The last two tests use the
 * game's own "Pre Load" scene to show that the holder and its services outlive a scene change and
 * that a second copy goes away.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "Core/Managers/SingeltonsManager.h"
#include "Scenes/Scenes.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Written by the probes as they are initialized; SetUp empties it so that entries from an earlier
// test do not count.
std::vector<std::string> g_order;

// A singleton that keeps the first live instance, as the game's own do.
struct ProbeSingelton : BaseSingelton {
    static inline Ref<ProbeSingelton> Instance;
    std::string tag;
    void Initialize() override {
        g_order.push_back("singelton " + tag);
        if (!Instance) Instance = this;
    }
};

// A manager that takes its slot when empty or already its own.
struct ProbeManager : BaseManager {
    static inline Ref<ProbeManager> Instance;
    std::string tag;
    int setUps = 0;
    bool fail = false;
    void Initialize() override {
        // Recorded before the throw, so a failing manager still appears in the order.
        g_order.push_back("manager " + tag);
        if (fail) throw std::runtime_error("set-up failed");
        // A second call on the same object passes this check, which is why setUps can reach 2.
        if (Instance && Instance.get() != this) return;
        Instance = this;
        ++setUps;
    }
};

// Tags for the scene to build. A tag in failing makes the manager of that name throw.
struct Layout {
    std::vector<std::string> singeltons;
    std::vector<std::string> managers;
    std::vector<std::string> failing;
};
Layout g_layout;

void BuildProbeScene() {
    auto* root = GameObject::Create("Holder");
    auto* holder = root->AddComponent<SingeltonsManager>();
    for (const auto& tag : g_layout.singeltons) {
        auto* s = GameObject::Create(tag, root)->AddComponent<ProbeSingelton>();
        s->tag = tag;
        holder->singeltons.push_back(s);
    }
    // Managers already made, looked up by tag: {"m", "m"} yields one component listed twice, not
    // two components.
    std::vector<ProbeManager*> made;
    for (const auto& tag : g_layout.managers) {
        ProbeManager* m = nullptr;
        for (auto* existing : made)
            if (existing->tag == tag) m = existing;
        if (!m) {
            m = GameObject::Create(tag, root)->AddComponent<ProbeManager>();
            m->tag = tag;
            for (const auto& f : g_layout.failing) m->fail = m->fail || f == tag;
            made.push_back(m);
        }
        holder->managers.push_back(m);
    }
}

class SingeltonsManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gloamwick::Scenes::RegisterAll();
        SceneManager::RegisterScene("Probe Holder", BuildProbeScene);
        // Has no holder of its own, so one found after loading it must have been kept from before.
        SceneManager::RegisterScene("Elsewhere", [] { GameObject::Create("elsewhere"); });
    }
    void SetUp() override { g_order.clear(); }
    SingeltonsManager* Holder() { return FindObjectOfType<SingeltonsManager>(); }
    TestEngine t;
};

TEST_F(SingeltonsManagerTest, SingletonsFirstThenManagersInListOrder) {
    g_layout = {{"s1", "s2"}, {"m1", "m2"}, {}};
    t.engine().LoadFirstScene("Probe Holder");
    EXPECT_EQ(g_order, (std::vector<std::string>{"singelton s1", "singelton s2", "manager m1", "manager m2"}));
    EXPECT_TRUE(Holder()->isInitialized());
    EXPECT_EQ(ProbeSingelton::Instance->tag, "s1") << "the first listed singleton becomes the shared one";
}

TEST_F(SingeltonsManagerTest, EmptyListsInitializeAtOnce) {
    g_layout = {};
    t.engine().LoadFirstScene("Probe Holder");
    EXPECT_TRUE(Holder()->isInitialized());
}

TEST_F(SingeltonsManagerTest, ManagerListedTwiceRunsItsSetUpTwice) {
    g_layout = {{}, {"m", "m"}, {}};
    t.engine().LoadFirstScene("Probe Holder");
    EXPECT_EQ(ProbeManager::Instance->setUps, 2);
}

TEST_F(SingeltonsManagerTest, FailingManagerStopsTheRestAndLeavesTheFlagDown) {
    // "bad" throws, so "m3" is never reached and the initialized flag stays false. The error is
    // logged instead of escaping into the test.
    g_layout = {{}, {"m1", "bad", "m3"}, {"bad"}};
    t.engine().LoadFirstScene("Probe Holder");
    EXPECT_EQ(g_order, (std::vector<std::string>{"manager m1", "manager bad"}));
    EXPECT_FALSE(Holder()->isInitialized());
    const auto* line = t.log().First(LogType::Exception);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "set-up failed");
    // The trace names Awake: the work is done during the load, which is why these tests need no
    // step first.
    EXPECT_NE(line->stack.find("SingeltonsManager.Awake ()"), std::string::npos);
}

TEST_F(SingeltonsManagerTest, HolderAndServicesAreKeptAcrossLoads) {
    t.engine().LoadFirstScene("Pre Load");
    Ref<SettingsManager> settings = SettingsManager::Instance();
    SceneManager::LoadScene("Elsewhere");
    t.Step();
    EXPECT_TRUE(settings);
    EXPECT_EQ(SettingsManager::Instance(), settings);
    EXPECT_TRUE(Holder()->isInitialized());
}

TEST_F(SingeltonsManagerTest, ReloadedFirstSceneRemovesItsOwnHolderAndCopies) {
    t.engine().LoadFirstScene("Pre Load");
    Ref<SingeltonsManager> first(Holder());
    Ref<SettingsManager> settings = SettingsManager::Instance();
    SettingsManager::Instance()->SetHighFps(true);
    // Comes after SetHighFps, whose save line would break the empty-log check below.
    t.log().Clear();
    SceneManager::LoadScene("Pre Load");
    t.Step();
    EXPECT_EQ(FindObjectsOfType<SingeltonsManager>().size(), 1u);
    EXPECT_EQ(Holder(), first.get());
    EXPECT_EQ(FindObjectsOfType<SettingsManager>().size(), 1u);
    EXPECT_EQ(SettingsManager::Instance(), settings);
    EXPECT_TRUE(SettingsManager::Instance()->settings().settingsAndroid.highFps);
    EXPECT_TRUE(t.log().lines.empty()) << "the copies were never initialised";
}

}  // namespace
