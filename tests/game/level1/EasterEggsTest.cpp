/*
 * Checks the fan, the posters and the golden secret by clicking them and comparing state, sounds,
 * achievements and saved flags. Who takes part decides how the posters end: with Ruskel active the
 * eleventh touch ends the night, while in a quiet level it only finishes them. Some tests call the
 * object or the ending directly, to check that it refuses by itself once the night is over or the
 * player looks elsewhere.
 */
#include "Level1Fixture.h"

#include "Core/Others/StaticGameOver.h"
#include "engine/Animator.h"
#include "engine/UI/Text.h"

using namespace level1test;

namespace {

class EasterEggsTest : public Level1Test {
protected:
    // Only Ruskel takes part; he does nothing of his own below 40 per cent.
    void OpenWithRuskel() {
        // With the other two switched off, a game over in these tests can be put down to Ruskel.
        Open(1, [this] {
            game()._grumbo->active = false;
            game()._vantrel->active = false;
        });
    }
    void TouchPosters(int touches, float gap = 1.0f) {
        for (int i = 0; i < touches; ++i) {
            // The posters take turns 1, 2, 3, so ten touches reach "Poster 1" at i = 0, 3, 6 and
            // 9, four times. The gap also runs after the last touch, so it has already passed on
            // return.
            Click("Poster " + std::to_string(i % 3 + 1));
            t.RunSeconds(gap);
        }
    }
    bool FanAnimatorOn() { return fan().anim->GetBool("Enabled"); }
    bool FanLoopPlaying() { return fan().output->IsPlaying("Fan Loop"); }
    engine::GameObject* Desk() { return engine::testing::FindAnyObject("Golden Desk"); }
};

TEST_F(EasterEggsTest, FanSwitchesOnAndOffAndEveryPressAsksForItsAchievement) {
    OpenQuiet();
    EXPECT_FALSE(Unlocked("No More Fans"));
    struct Press {
        bool on;
    };
    for (const Press p : {Press{true}, Press{false}, Press{true}}) {
        Click("Fan");
        EXPECT_EQ(fan().isOn(), p.on);
        EXPECT_EQ(FanAnimatorOn(), p.on);
        EXPECT_EQ(FanLoopPlaying(), p.on);
        // Switching on plays the click first and the loop after it, so the loop is last; switching
        // off ends with the click.
        EXPECT_EQ(fan().output->played().back().clip, p.on ? "Fan Loop" : "Fan Click");
        EXPECT_TRUE(Unlocked("No More Fans"));
    }
    int clicks = 0;
    for (const auto& s : fan().output->played())
        if (s.clip == "Fan Click") {
            ++clicks;
            EXPECT_EQ(s.volume, 0.5f);
        }
    EXPECT_EQ(clicks, 3);

    // The night's end stops it for good; the button then only asks.
    game().GameOver(false);
    // The third press left the fan on, so the ending has something to stop.
    EXPECT_FALSE(fan().isOn());
    EXPECT_FALSE(FanAnimatorOn());
    EXPECT_FALSE(FanLoopPlaying());
    fan().Power();
    EXPECT_FALSE(fan().isOn());
    EXPECT_FALSE(FanLoopPlaying());
}

TEST_F(EasterEggsTest, EleventhQuickPosterTouchUnlocksBothAndBringsRuskelsAttack) {
    OpenWithRuskel();
    TouchPosters(10);
    EXPECT_EQ(posters().touches(), 10);
    EXPECT_TRUE(Unlocked("This Sounds Familiar..."));
    EXPECT_FALSE(Unlocked("Please, Ruskel, Don't Be Angry"));
    EXPECT_EQ(CountSound("Poster 1"), 4);
    EXPECT_FALSE(game().isGameOver());

    Click("Poster 2");
    EXPECT_TRUE(posters().finished());
    EXPECT_TRUE(Unlocked("Please, Ruskel, Don't Be Angry"));
    EXPECT_TRUE(game().isGameOver());
    ASSERT_TRUE(t.RunUntil([] { return StaticGameOver::Instance()->GameOverMenu->activeSelf(); }, 30.0));
    // Comparing through the localization key keeps the check independent of the language in use.
    EXPECT_EQ(StaticGameOver::Instance()->HowToTXT->text(),
              engine::LocalizationSettings::GetLocalizedString("ht_ruskel_poster_lvl1"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
}

TEST_F(EasterEggsTest, AFiveSecondPauseStartsANewRunOfTouches) {
    OpenWithRuskel();
    // Each pause of 4.5 s stays under the limit, so the run still reaches ten. One second more
    // makes 5.5 s and clears it.
    TouchPosters(10, 4.5f);
    EXPECT_EQ(posters().touches(), 10);
    t.RunSeconds(1.0);  // five seconds since the last touch
    EXPECT_EQ(posters().touches(), 0);
    Click("Poster 3");
    // Without the reset this would have been the eleventh touch, the one that finishes the
    // posters.
    EXPECT_EQ(posters().touches(), 1);
    EXPECT_FALSE(posters().finished());
    EXPECT_FALSE(game().isGameOver());
}

TEST_F(EasterEggsTest, WithRuskelAwayThePostersFinishWithoutAnAttack) {
    OpenQuiet();
    TouchPosters(11, 0.5f);
    EXPECT_TRUE(posters().finished());
    EXPECT_TRUE(Unlocked("Please, Ruskel, Don't Be Angry"));
    EXPECT_FALSE(game().isGameOver());
    // Finished: later touches neither count nor sound.
    const std::size_t sounds = Sounds().size();
    Click("Poster 1");
    EXPECT_EQ(Sounds().size(), sounds);
}

TEST_F(EasterEggsTest, GoldenSecretPausesTheNightSavesTheFlagAndTurnsGrumboGold) {
    OpenQuiet();
    ASSERT_FALSE(Desk()->activeSelf());
    ASSERT_FALSE(golden().goldenGrumboFigure->activeSelf());
    Click("Golden Poster");
    Click("Golden Poster");
    EXPECT_EQ(CountSound("Confirm"), 2);
    EXPECT_EQ(LastSound("Confirm")->volume, 0.05f);
    EXPECT_FALSE(Desk()->activeSelf());
    Click("Golden Poster");
    EXPECT_TRUE(Desk()->activeSelf());
    EXPECT_EQ(LastSound("Nightmare Laugh")->volume, 0.1f);
    // A fourth touch adds no sound: two confirmations and one laugh are all the poster gives.
    Click("Golden Poster");
    EXPECT_EQ(CountSound("Confirm"), 2);
    EXPECT_EQ(CountSound("Nightmare Laugh"), 1);

    // Away from the desk view the object refuses; from it, it works.
    MoveBy("To Left");
    // Called directly rather than clicked, so the refusal comes from the object itself and not
    // from a click that missed.
    golden().PlayAnimDesk();
    EXPECT_FALSE(golden().isDone());
    MoveBy("To Center");
    Click("Golden Desk");
    ASSERT_TRUE(golden().isDone());
    EXPECT_TRUE(game().isBusy);
    EXPECT_FALSE(Desk()->activeSelf());
    EXPECT_FALSE(player().uiPlayer->activeSelf());
    const float startedAt = engine::Time::time();

    ASSERT_TRUE(t.RunUntil([this] { return !game().isBusy; }, 30.0));
    // The level stays busy for as long as the timeline runs, give or take two frames at 31 a
    // second, about 0.065 s.
    EXPECT_NEAR(engine::Time::time() - startedAt, golden().playableDirector->duration(), 2.0f / 31.0f);
    EXPECT_TRUE(progress().easterEggs.Grumbo);
    EXPECT_TRUE(SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData")).easterEggs.Grumbo);
    EXPECT_EQ(game()._grumbo->skin(), Gloamwick::Level1::IGrumbo::Skin::Gold);
    EXPECT_EQ(LastSound("Golden Grumbo Laugh")->volume, 0.2f);
    EXPECT_TRUE(golden().goldenGrumboFigure->activeSelf());
    EXPECT_TRUE(player().uiPlayer->activeSelf());
    EXPECT_TRUE(Unlocked("Golden Voice"));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(EasterEggsTest, TheDeskObjectRefusesOnceTheNightIsOver) {
    OpenQuiet();
    for (int i = 0; i < 3; ++i) Click("Golden Poster");
    // The three touches must have enabled the object first, or the refusal below would prove
    // nothing about the night being over.
    ASSERT_TRUE(golden().isEnabled());
    game().GameOver(false);
    golden().PlayAnimDesk();
    EXPECT_FALSE(golden().isDone());
    EXPECT_FALSE(game().isBusy);
    // Time enough for a scene that had started anyway to finish and set the flag.
    t.RunSeconds(10.0);
    EXPECT_FALSE(progress().easterEggs.Grumbo);
}

}  // namespace
