/*
 * Plays the cupcake hunt in the loaded scene through pointer input and checks the tally, the
 * reward and the saved secret. A cupcake is picked by projecting it through the main camera, lit
 * for one frame, then expected to vanish about two seconds later. The scenarios open the level
 * with Drossa's spawn put far off, because an attack would end the night during the timed waits.
 * Opening comes first, since the accessors look their objects up in the live scene.
 */
#include "Level3Fixture.h"

#include <algorithm>

#include "engine/Space/Collider.h"
#include "engine/Space/LayerMask.h"
#include "engine/Space/Transform.h"

using namespace level3test;

namespace {

class Level3CupcakeTest : public Level3Test {
protected:
    // One lit frame on the cupcake, then the finger is lifted.
    void Tap(Cupcake* cupcake) {
        PointAt(cupcake->gameObject()->transform()->position());
        LetGo();
    }
    Cupcake* InView() {
        for (Cupcake* c : cupcakes()) {
            const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(c->gameObject()->transform()->position());
            // A positive z keeps out what is behind the camera, which could still project to an x
            // on the 1920-wide canvas. Height is not checked.
            if (p.z > 0.0f && p.x > 0.0f && p.x < 1920.0f) return c;
        }
        return nullptr;
    }
};

TEST_F(Level3CupcakeTest, FiveCupcakesFindTheSecretOnceAndASixthDoesNothing) {
    // The Drossa secret starts as not found, so finding it set at the end can only come from this
    // hunt.
    OpenQuiet({true, true, false});
    ASSERT_EQ(cupcakes().size(), 6u);
    const Player::State views[] = {Player::State::Center, Player::State::Left, Player::State::Right};
    int collected = 0;
    for (Player::State view : views) {
        GoTo(view);
        // The loop ends because a tapped cupcake is destroyed before the next search; one that
        // survived would be returned again, and the assertion below stops that.
        while (Cupcake* c = InView()) {
            const std::string name = c->gameObject()->name();
            // The reference turns false once the cupcake is destroyed, when the raw pointer may no
            // longer be used; the name is copied beforehand for the same reason.
            const engine::Ref<Cupcake> held(c);
            Tap(c);
            ASSERT_TRUE(c->flashed) << name;
            // Its mark stays with the light off: two seconds later it is gone.
            ASSERT_TRUE(t.RunUntil([&] { return !held; }, 2.2)) << name;
            ++collected;
            EXPECT_EQ(golden().numCupcakesFlashed, std::min(collected, 5));
            if (collected == 4) {
                EXPECT_EQ(CountSound("Cupcake Collected"), 4);
                EXPECT_EQ(LastSound("Cupcake Collected")->volume, 0.2f);
                EXPECT_FALSE(progress().easterEggs.Drossa);
                EXPECT_EQ(drossa().drossaSkin, Drossa::DrossaSkin::Default);
            }
            if (collected == 5) {
                EXPECT_TRUE(golden().finished);
                EXPECT_EQ(CountSound("Cupcakes Complete"), 1);
                EXPECT_EQ(LastSound("Cupcakes Complete")->volume, 1.0f);
                EXPECT_EQ(drossa().drossaSkin, Drossa::DrossaSkin::Gold);
                EXPECT_TRUE(Unlocked("Cupcake Recipe"));
                // Read back from the stored preferences, not from the manager's memory, so this
                // proves the secret was really saved.
                const auto stored = SaveDataManager::SaveData::FromJson(engine::PlayerPrefs::GetString("SaveData"));
                EXPECT_TRUE(stored.easterEggs.Drossa);
                // Emptied here so that the later count of save messages covers the sixth cupcake
                // alone.
                t.log().Clear();
            }
        }
    }
    EXPECT_EQ(collected, 6);
    EXPECT_EQ(golden().numCupcakesFlashed, 5) << "the sixth is not counted";
    EXPECT_EQ(CountSound("Cupcake Collected"), 4);
    EXPECT_EQ(CountSound("Cupcakes Complete"), 1);
    EXPECT_EQ(t.log().Count("Datos guardados"), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(Level3CupcakeTest, ALitFrameThatMissesEveryCupcakeStartsTheirCountAgain) {
    OpenQuiet();
    GoTo(Player::State::Center);
    const engine::Ref<Cupcake> c(InView());
    ASSERT_TRUE(c);
    Tap(c.get());
    t.RunSeconds(1.9);
    EXPECT_GT(c->time, 1.8f);
    // A lit frame at the empty middle of the room clears the mark.
    engine::testing::PressAt(t, {960.0f, 900.0f});
    EXPECT_FALSE(c->flashed);
    LetGo();
    EXPECT_EQ(c->time, 0.0f);
    Tap(c.get());
    // Had the first 1.9 s been kept, the mark would have run out almost at once; surviving 1.8 s
    // more shows the count began at zero, and 0.3 s later it passes two seconds.
    t.RunSeconds(1.8);
    EXPECT_TRUE(c);
    t.RunSeconds(0.3);
    EXPECT_FALSE(c);
}

}  // namespace

namespace {

TEST_F(Level3CupcakeTest, ALitObjectOnTheCupcakeLayerThatIsNoCupcakeIsSkippedAndLogged) {
    OpenQuiet();
    GoTo(Player::State::Center);
    auto* stray = engine::GameObject::Create("Stray Box");
    const glm::vec3 at = player().transform()->position() + glm::vec3(0.0f, 1.6f, -3.0f);
    stray->transform()->SetPosition(at);
    stray->layer = engine::LayerMask::NameToLayer("Cupcake");
    stray->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    // The box is in place for one frame before the log is emptied, so the message checked below
    // comes from the lit frame.
    t.Step();
    t.log().Clear();
    PointAt(at);
    EXPECT_TRUE(player().flashlight->activeSelf());
    EXPECT_TRUE(t.log().Contains("\"Stray Box\" on the Cupcake layer, which is no cupcake"));
    EXPECT_EQ(t.log().CountType(engine::LogType::Exception), 0);
    LetGo();
    EXPECT_EQ(golden().numCupcakesFlashed, 0);
}

}  // namespace
