#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Others/TrophyyUtils.h"
#include "Core/ScriptableObjects/Achievement.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "Scenes/SceneServices.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using Rarity = Achievement::Rarity;

namespace {

// Runs a piece of test code inside the Update of the frame after it is given,
// so that several unlocks really happen within one frame, as from a manager.
struct DuringFrame : Behaviour {
    std::function<void()> work;
    void Update() override {
        if (auto w = std::move(work)) {
            work = nullptr;
            w();
        }
    }
};

AchievementsNotify* g_built = nullptr;

struct Row {
    Rarity rarity;
    Color32 color1;
    Color32 color2;
    bool isSpecial;
};

const std::vector<Row> kRarityTable = {
    {Rarity::Common, {150, 150, 150, 255}, {75, 75, 75, 255}, false},
    {Rarity::UnCommon, {0, 180, 255, 255}, {0, 80, 185, 255}, false},
    {Rarity::Rare, {255, 145, 255, 255}, {135, 0, 165, 255}, true},
    {Rarity::Legendary, {255, 20, 8, 255}, {255, 180, 0, 255}, true},
    // Values no asset should hold fall back to Common.
    {static_cast<Rarity>(4), {150, 150, 150, 255}, {75, 75, 75, 255}, false},
    {static_cast<Rarity>(-1), {150, 150, 150, 255}, {75, 75, 75, 255}, false},
};

// The clip is 4 s with its Next event at 3.9 s; at 32 frames a second that
// is reached on the 125th frame of the clip (125/32 = 3.90625).
constexpr int kFramesPerEntry = 125;

class AchievementsNotifyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Achievements Notify Test", [] {
            auto* holder = GameObject::Create("SingeltonsManager");
            g_built = Gloamwick::Scenes::BuildAchievementsNotify(holder);
        });
    }

    void SetUp() override {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
        t.engine().LoadFirstScene("Achievements Notify Test");
        notify = g_built;
        notify->Initialize();  // as the start-up holder does
        panel = notify->gradient->GetComponent<Image>();
        driver = GameObject::Create("Driver")->AddComponent<DuringFrame>();
    }

    static Achievement Make(const std::string& title, Rarity rarity = Rarity::Common,
                            std::shared_ptr<const Sprite> image = nullptr) {
        Achievement a;
        a.id = title;
        a.title = {title, title + " (es)"};
        a.description = {"About " + title, "Sobre " + title};
        a.rarity = rarity;
        a.image = std::move(image);
        return a;
    }

    // Runs `work` inside the next frame's Update and steps that frame.
    void InNextFrame(std::function<void()> work) {
        driver->work = std::move(work);
        t.Step();
    }

    struct Shown {
        std::string title;
        int frame;
    };
    // Steps until the queue is idle, noting each entry as it appears.
    std::vector<Shown> RunUntilIdle(std::vector<Shown> seen = {}) {
        std::size_t maxRoutines = 0;
        while (notify->active) {
            const std::string before = notify->title->text();
            t.Step();
            maxRoutines = std::max(maxRoutines, t.engine().RoutineCount());
            if (notify->active && notify->title->text() != before)
                seen.push_back({notify->title->text(), Time::frameCount()});
            if (Time::frameCount() > 10000) break;
        }
        EXPECT_LE(maxRoutines, 1u) << "the queue routine ran more than once at a time";
        return seen;
    }

    // The panel's mesh as rebuilt at the frame's UI stage; the gradient runs
    // from the left edge (colour 2) to the right edge (colour 1).
    Color32 LeftEdge() const { return panel->vertices().at(0).color; }
    Color32 RightEdge() const { return panel->vertices().at(2).color; }

    TestEngine t{32.0};
    AchievementsNotify* notify = nullptr;
    Image* panel = nullptr;
    DuringFrame* driver = nullptr;
};

TEST(TrophyUtilsTest, EveryRarityMapsToItsColoursAndLook) {
    for (const Row& row : kRarityTable) {
        SCOPED_TRACE(static_cast<int>(row.rarity));
        const TrophyUtils::TrophyData data = TrophyUtils::ReturnDataByRarity(row.rarity);
        EXPECT_EQ(data.color1, row.color1);
        EXPECT_EQ(data.color2, row.color2);
        EXPECT_EQ(data.isSpecial, row.isSpecial);
    }
    const TrophyUtils::TrophyData fresh;
    EXPECT_EQ(fresh.color1, Color32(150, 150, 150, 255));
    EXPECT_EQ(fresh.color2, Color32(75, 75, 75, 255));
    EXPECT_FALSE(fresh.isSpecial);
}

TEST_F(AchievementsNotifyTest, UnlocksInOneFrameShowOneAfterAnotherInOrder) {
    InNextFrame([&] {
        notify->Notify(Make("First"));
        // The first entry is on screen before Notify returns.
        EXPECT_EQ(notify->title->text(), "First");
        notify->Notify(Make("Second"));
        notify->Notify(Make("Third"));
    });
    EXPECT_EQ(t.engine().RoutineCount(), 1u);
    EXPECT_TRUE(notify->active);
    EXPECT_TRUE(notify->waitting);
    EXPECT_EQ(notify->notifyItems.size(), 3u);
    EXPECT_EQ(notify->description->text(), "About First");
    EXPECT_TRUE(notify->anim->IsPlaying("ShowAchievement"));

    const auto shown = RunUntilIdle({{"First", 1}});
    ASSERT_EQ(shown.size(), 3u);
    // Each entry stays until its clip's event, then the next shows that frame.
    EXPECT_EQ(shown[0].title, "First");
    EXPECT_EQ(shown[1].title, "Second");
    EXPECT_EQ(shown[1].frame, 1 + kFramesPerEntry);
    EXPECT_EQ(shown[2].title, "Third");
    EXPECT_EQ(shown[2].frame, 1 + 2 * kFramesPerEntry);
    EXPECT_EQ(Time::frameCount(), 1 + 3 * kFramesPerEntry);
    EXPECT_TRUE(notify->notifyItems.empty());
    EXPECT_FALSE(notify->waitting);
    EXPECT_EQ(t.engine().RoutineCount(), 0u);
}

TEST_F(AchievementsNotifyTest, UnlockWhileAnEntryIsShownWaitsForTheBatch) {
    InNextFrame([&] {
        notify->Notify(Make("First"));
        notify->Notify(Make("Second"));
    });
    t.RunFrames(40);
    notify->Notify(Make("Late"));
    EXPECT_EQ(notify->title->text(), "First");  // the entry on screen is not cut short
    EXPECT_EQ(t.engine().RoutineCount(), 1u);

    const auto shown = RunUntilIdle();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Second");
    EXPECT_EQ(shown[0].frame, 1 + kFramesPerEntry);
    EXPECT_EQ(shown[1].title, "Late");
    EXPECT_EQ(shown[1].frame, 1 + 2 * kFramesPerEntry);

    // An unlock after the queue went idle starts it again.
    notify->Notify(Make("Again"));
    EXPECT_TRUE(notify->active);
    EXPECT_EQ(notify->title->text(), "Again");
}

TEST_F(AchievementsNotifyTest, EachRarityShowsItsColoursAndLookAndTheLookEndsWithTheQueue) {
    InNextFrame([&] {
        for (std::size_t i = 0; i < kRarityTable.size(); ++i)
            notify->Notify(Make("Entry " + std::to_string(i), kRarityTable[i].rarity));
    });
    for (std::size_t i = 0; i < kRarityTable.size(); ++i) {
        const Row& row = kRarityTable[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        ASSERT_EQ(notify->title->text(), "Entry " + std::to_string(i));
        EXPECT_EQ(notify->gradient->m_color1, ToColor(row.color1));
        EXPECT_EQ(notify->gradient->m_color2, ToColor(row.color2));
        EXPECT_EQ(notify->imageAniamtor->GetBool("isSpecial"), row.isSpecial);
        // Rebuilt in the frame the entry appeared: never the last entry's tint.
        EXPECT_EQ(RightEdge(), row.color1);
        EXPECT_EQ(LeftEdge(), row.color2);
        t.RunFrames(kFramesPerEntry);
    }
    EXPECT_FALSE(notify->active);
    EXPECT_FALSE(notify->imageAniamtor->GetBool("isSpecial"));
}

TEST_F(AchievementsNotifyTest, LegendaryUsesItsGradientAndTheSpecialLookWhileShown) {
    InNextFrame([&] { notify->Notify(Make("Golden", Rarity::Legendary)); });
    EXPECT_EQ(notify->gradient->m_color1, Color(1.0f, 20.0f / 255.0f, 8.0f / 255.0f, 1.0f));
    EXPECT_EQ(notify->gradient->m_color2, Color(1.0f, 180.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_TRUE(notify->imageAniamtor->GetBool("isSpecial"));
    t.Step();
    EXPECT_EQ(notify->imageAniamtor->CurrentStateName(), "Special");

    t.RunFrames(kFramesPerEntry - 1);
    EXPECT_FALSE(notify->active);
    EXPECT_FALSE(notify->imageAniamtor->GetBool("isSpecial"));
    t.Step();
    EXPECT_EQ(notify->imageAniamtor->CurrentStateName(), "Normal");
}

TEST_F(AchievementsNotifyTest, AnEntryWithoutAPictureShowsTheMissingPicture) {
    const auto own = std::make_shared<const Sprite>("Trophy", 128.0f, 128.0f);
    InNextFrame([&] {
        notify->Notify(Make("With picture", Rarity::Rare, own));
        notify->Notify(Make("Without picture"));
    });
    EXPECT_EQ(notify->image->sprite(), own);
    t.RunFrames(kFramesPerEntry);
    ASSERT_EQ(notify->title->text(), "Without picture");
    ASSERT_NE(notify->missingImage, nullptr);
    EXPECT_EQ(notify->image->sprite(), notify->missingImage);
}

TEST_F(AchievementsNotifyTest, TextsKeepTheLanguageOfTheMomentTheyWereQueued) {
    InNextFrame([&] {
        notify->Notify(Make("Shown"));
        notify->Notify(Make("Waiting"));
    });
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("es"));
    notify->Notify(Make("Queued later"));

    t.RunFrames(kFramesPerEntry);
    EXPECT_EQ(notify->title->text(), "Waiting");
    EXPECT_EQ(notify->description->text(), "About Waiting");
    t.RunFrames(kFramesPerEntry);
    EXPECT_EQ(notify->title->text(), "Queued later (es)");
    EXPECT_EQ(notify->description->text(), "Sobre Queued later");
}

TEST_F(AchievementsNotifyTest, NextOnlyEndsTheEntryOnScreen) {
    notify->Next();  // nothing on screen: no effect on what comes next
    t.Step();
    InNextFrame([&] {
        notify->Notify(Make("First"));
        notify->Notify(Make("Second"));
    });
    EXPECT_TRUE(notify->waitting);
    t.RunFrames(60);
    EXPECT_EQ(notify->title->text(), "First");

    // Called before the clip's event, it hands over at the next frame, where
    // the clip starts again for the next entry.
    notify->Next();
    t.Step();
    EXPECT_EQ(notify->title->text(), "Second");
    EXPECT_TRUE(notify->waitting);
    EXPECT_FLOAT_EQ(notify->anim->time(), 0.0f);
    t.RunFrames(kFramesPerEntry - 1);
    EXPECT_TRUE(notify->active);
    t.Step();
    EXPECT_FALSE(notify->active);
}

TEST_F(AchievementsNotifyTest, OnlyTheFirstLivePopUpTakesTheSlot) {
    ASSERT_EQ(AchievementsNotify::Instance().get(), notify);
    auto* copy = Gloamwick::Scenes::BuildAchievementsNotify(nullptr);
    copy->Initialize();
    EXPECT_EQ(AchievementsNotify::Instance().get(), notify);

    Object::Destroy(notify->gameObject());
    t.Step();
    EXPECT_FALSE(AchievementsNotify::Instance());
    copy->Initialize();
    EXPECT_EQ(AchievementsNotify::Instance().get(), copy);
}

}  // namespace
