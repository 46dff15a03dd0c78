// The views of levels 2 and 3, drawn offscreen from the real scenes as they
// play: a character is in the picture exactly when the player, looking
// where he looks, would see it.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "frontend/OffscreenShot.h"
#include "frontend/views/Views.h"
#include "game/level1/Level1Fixture.h"
#include "game/level2/Level2Fixture.h"
#include "game/level3/Level3Fixture.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// A box in canvas coordinates (origin bottom-left, 1920 by 1080).
struct Area {
    float x0, y0, x1, y1;
};
constexpr Area kWhole{0, 0, 1920, 1080};
// The view under the level's bars and battery, whose accent is cake-coloured.
constexpr Area kUnderBars{0, 0, 1920, 900};

int Count(const frontend::Picture& p, Area a, const std::function<bool(engine::Color32)>& is) {
    const float s = static_cast<float>(p.width) / 1920.0f;
    int n = 0;
    for (int y = std::max(0, static_cast<int>((1080.0f - a.y1) * s));
         y < std::min(p.height, static_cast<int>((1080.0f - a.y0) * s)); ++y)
        for (int x = std::max(0, static_cast<int>(a.x0 * s)); x < std::min(p.width, static_cast<int>(a.x1 * s)); ++x)
            if (is(p.At(x, y))) ++n;
    return n;
}

Area Around(glm::vec2 at, float half) { return {at.x - half, at.y - half, at.x + half, at.y + half}; }

// ---- Level 2

bool QuibbetEye(engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 120; }
bool QuibbetLit(engine::Color32 c) { return c.r > 70 && c.r > c.g + 15 && c.g > c.b + 8; }
bool Phantom(engine::Color32 c) { return c.b > 140 && c.b > c.r + 15; }
bool Cake(engine::Color32 c) { return c.r > 110 && c.g > 80 && c.b < 70 && c.r > c.g + 15; }

class Level2ViewTest : public level2test::Level2Test {
protected:
    frontend::Picture Draw() {
        return frontendtest::OffscreenShot(t.dataDir() / ("vent" + std::to_string(++shots) + ".png"), kWidth, kHeight);
    }
    // Past the fade the level opens with.
    void Settle() { t.RunSeconds(3.0); }
    int shots = 0;
};

// Quibbet creeps along the vent's middle line, so he shows at the middle of the view.
constexpr Area kMiddle{660, 300, 1260, 780};

TEST_F(Level2ViewTest, QuibbetIsSeenOnlyOnceThePlayerHasTurnedAndTheFlashLightsHim) {
    Open(2, [this] {
        game().phantomQuibbet.active = false;
        game().quibbet.timeSpawn = 0.5f;
        game().quibbet.timeAttack = 0.5f;
        engine::FindObjectOfType<level2test::Player>()->flashDelay = 0.5f;
    });
    Settle();
    ASSERT_TRUE(quibbet().quibbetBody->activeSelf());
    // Facing forward he is behind the player.
    EXPECT_EQ(Count(Draw(), kWhole, QuibbetEye), 0);

    TurnAround();
    const frontend::Picture dark = Draw();
    // In the vent's dark his eyes glint; his body is barely there.
    EXPECT_GT(Count(dark, kMiddle, QuibbetEye), 4);
    const int darkBody = Count(dark, kMiddle, QuibbetLit);

    Click("Flash");
    t.RunFrames(3);
    ASSERT_TRUE(player().isFlashing());
    EXPECT_GT(Count(Draw(), kMiddle, QuibbetLit), darkBody + 300);

    // Driven off, he is gone from behind the player.
    ASSERT_TRUE(t.RunUntil([this] { return !quibbet().quibbetBody->activeSelf(); }, 5.0));
    EXPECT_EQ(Count(Draw(), kWhole, QuibbetEye), 0);
}

TEST_F(Level2ViewTest, ThePhantomAheadIsSeenOnlyWhileTheFlashShowsIt) {
    Open(2, [this] {
        game().quibbet.active = false;
        game().phantomQuibbet.timeSpawn = 0.5f;
        game().phantomQuibbet.distanceAttack = 100.0f;
        engine::FindObjectOfType<level2test::Player>()->flashDelay = 0.5f;
    });
    Settle();
    ASSERT_EQ(phantom().currentState(), level2test::PhantomQuibbet::State::Show);
    // In place ahead, it is not to be seen.
    EXPECT_EQ(Count(Draw(), kWhole, Phantom), 0);

    Click("Flash");
    t.RunFrames(3);
    ASSERT_TRUE(phantom().pQuibbetBody->activeSelf());
    EXPECT_GT(Count(Draw(), kMiddle, Phantom), 500);

    ASSERT_TRUE(t.RunUntil([this] { return !phantom().pQuibbetBody->activeSelf(); }, 5.0));
    EXPECT_EQ(Count(Draw(), kWhole, Phantom), 0);
}

TEST_F(Level2ViewTest, TheOfferedCakeIsSeenAheadWhereATapFindsItAndNotBehind) {
    OpenQuiet(2, [this] { game()._timeToTravel = 2.0f; });
    Settle();
    EXPECT_EQ(Count(Draw(), kUnderBars, Cake), 0);
    Press("Crawl");
    ASSERT_TRUE(t.RunUntil([this] { return golden().quibbetCake->activeSelf(); }, 5.0));
    Release("Crawl");
    t.RunFrames(2);
    const glm::vec2 at =
        glm::vec2(engine::Camera::main()->WorldToScreenPoint(golden().quibbetCake->transform()->position()));
    EXPECT_GT(Count(Draw(), Around(at, 60.0f), Cake), 200);

    TurnAround();
    EXPECT_EQ(Count(Draw(), kUnderBars, Cake), 0);
}

// ---- Level 3

bool DrossaEye(engine::Color32 c) { return c.r > 200 && c.g < 90 && c.b < 90; }
bool DrossaLit(engine::Color32 c) { return c.r > 110 && c.g > 100 && c.b > 105 && c.r < 235; }
bool Frosting(engine::Color32 c) { return c.r > c.g + 20 && c.b > c.g + 10; }

class Level3ViewTest : public level3test::Level3Test {
protected:
    frontend::Picture Draw() {
        return frontendtest::OffscreenShot(t.dataDir() / ("room" + std::to_string(++shots) + ".png"), kWidth, kHeight);
    }
    int shots = 0;
};

TEST_F(Level3ViewTest, DrossaIsSeenInTheViewSheIsInAndLitWhereTheBeamFallsOnHer) {
    Open({}, [this] { drossa().maxTimeSpawn = 1.0f; });
    ASSERT_TRUE(t.RunUntil([this] { return drossa().state != level3test::Drossa::State::None; }, 5.0));
    t.RunSeconds(1.0);
    // At the door, the room is behind the player.
    EXPECT_EQ(Count(Draw(), kWhole, DrossaEye), 0);

    const auto side = static_cast<level3test::Player::State>(static_cast<int>(drossa().state));
    GoTo(side);
    if (HasFatalFailure()) return;
    const Area head = Around(OnScreen(HeadOf(drossa())), 160.0f);
    const frontend::Picture dark = Draw();
    EXPECT_GT(Count(dark, head, DrossaEye), 0);
    EXPECT_EQ(Count(dark, head, DrossaLit), 0);

    PointAt(HeadOf(drossa()));
    ASSERT_TRUE(drossa().flashed);
    const frontend::Picture lit = Draw();
    EXPECT_GT(Count(lit, Around(OnScreen(HeadOf(drossa())), 160.0f), DrossaLit), 40);
    LetGo();

    // Looking another way, she is not in the picture.
    GoTo(side == level3test::Player::State::Center ? level3test::Player::State::Front
                                                   : level3test::Player::State::Center);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Count(Draw(), kWhole, DrossaEye), 0);
}

TEST_F(Level3ViewTest, TheCupcakesShowOnTheirShelvesInTheirViewAndBrightenInTheBeam) {
    OpenQuiet();
    t.RunSeconds(1.0);
    EXPECT_EQ(Count(Draw(), kWhole, Frosting), 0);
    GoTo(level3test::Player::State::Center);
    if (HasFatalFailure()) return;
    // The nearest cupcake to the middle of the view on each side.
    std::vector<level3test::Cupcake*> seen;
    for (level3test::Cupcake* c : cupcakes()) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(c->transform()->position());
        if (s.z > 0.0f && s.x > 0.0f && s.x < 1920.0f) seen.push_back(c);
    }
    ASSERT_EQ(seen.size(), 2u);
    const frontend::Picture dark = Draw();
    for (level3test::Cupcake* c : seen)
        EXPECT_GT(Count(dark, Around(OnScreen(c->transform()->position()), 50.0f), Frosting), 20);

    const glm::vec3 target = seen[0]->transform()->position();
    PointAt(target);
    auto brightFrosting = [](engine::Color32 c) { return Frosting(c) && c.r > 150; };
    EXPECT_EQ(Count(dark, Around(OnScreen(target), 50.0f), brightFrosting), 0);
    EXPECT_GT(Count(Draw(), Around(OnScreen(target), 50.0f), brightFrosting), 20);
    LetGo();
}

}  // namespace

namespace {

// Share of pixels that differ clearly between two pictures of one size.
double Differing(const frontend::Picture& a, const frontend::Picture& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 0.0;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Color32 p = a.At(x, y);
            const engine::Color32 q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
        }
    return static_cast<double>(n) / (a.width * a.height);
}

TEST_F(Level3ViewTest, EachOfTheRoomsThreeSidesLooksItsOwn) {
    OpenQuiet();
    t.RunSeconds(1.0);
    std::vector<frontend::Picture> sides;
    for (auto side : {level3test::Player::State::Center, level3test::Player::State::Left,
                      level3test::Player::State::Center, level3test::Player::State::Right}) {
        GoTo(side);
        if (HasFatalFailure()) return;
        if (side != level3test::Player::State::Center || sides.empty()) sides.push_back(Draw());
    }
    ASSERT_EQ(sides.size(), 3u);
    // Beyond the way in that they share, a tenth of the view tells each apart.
    for (std::size_t i = 0; i < sides.size(); ++i)
        for (std::size_t j = i + 1; j < sides.size(); ++j)
            EXPECT_GT(Differing(sides[i], sides[j]), 0.1) << i << " " << j;
}

// ---- Level 1

bool GrumboLit(engine::Color32 c) { return c.r > 90 && c.r > c.g + 25 && c.g > c.b + 15; }
bool GrumboEye(engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 190; }
// The beam's warm light on the hall floor.
bool Beam(engine::Color32 c) { return c.r > 90 && c.r >= c.b + 10; }

class Level1ViewTest : public level1test::Level1Test {
protected:
    frontend::Picture Draw() {
        return frontendtest::OffscreenShot(t.dataDir() / ("office" + std::to_string(++shots) + ".png"), kWidth,
                                           kHeight);
    }
    int shots = 0;
};

// The hall behind a side door, and its floor where the beam falls.
constexpr Area kHall{640, 180, 1280, 930};
constexpr Area kHallFloor{700, 190, 1220, 420};

TEST_F(Level1ViewTest, TheBeamLightsTheHallItPointsIntoAndGrumboOnlyWhenHeStandsThere) {
    Open(1, [this] {
        game()._ruskel->active = false;
        game()._vantrel->active = false;
        game()._grumbo->timeForSpawn = 1.0f;
        pc().chargeDelay = 0.001f;
    });
    // Past the fade from black the level opens with, which dims the whole view.
    t.RunSeconds(2.5);
    MoveBy("To Right");
    if (HasFatalFailure()) return;
    const frontend::Picture dark = Draw();
    EXPECT_EQ(Count(dark, kHallFloor, Beam), 0);

    // An empty hall lit: the floor shows under the beam, and nobody on it.
    Click("Flashlight");
    ASSERT_TRUE(player().isFlashing());
    const frontend::Picture lit = Draw();
    EXPECT_GT(Count(lit, kHallFloor, Beam), 5000);
    EXPECT_EQ(Count(lit, kHall, GrumboLit), 0);
    ASSERT_TRUE(t.RunUntil([this] { return !player().isFlashing(); }, 5.0));

    // The light recharging, its button's place says so.
    const engine::GameObject* button = engine::testing::FindAnyObject("Flashlight");
    ASSERT_FALSE(button->activeSelf());
    const glm::vec2 at = engine::CanvasCentreOf(button);
    EXPECT_GT(Count(Draw(), Around(at, 120.0f), [](engine::Color32 c) { return c.r > 200 && c.g > 140 && c.b < 90; }),
              4);
    ASSERT_TRUE(t.RunUntil([this] { return player().canFlash(); }, 10.0));

    // Grumbo at this door: his eyes glint in the dark, the beam shows all of him.
    MoveBy("To Center");
    GoToPc();
    engine::testing::Press(t, "Cell 1");
    ASSERT_TRUE(t.RunUntil([this] { return pc().pTotal() >= 20; }, 30.0));
    engine::testing::Release(t, "Cell 1");
    MoveBy("To Center");
    engine::Random::QueueInt(80);  // the right door
    ASSERT_TRUE(
        t.RunUntil([this] { return game()._grumbo->state() != Gloamwick::Level1::IGrumbo::State::None; }, 30.0));
    MoveBy("To Right");
    const frontend::Picture waiting = Draw();
    EXPECT_GT(Count(waiting, kHall, GrumboEye), 4);
    EXPECT_LT(Count(waiting, kHall, GrumboLit), 200);
    Click("Flashlight");
    EXPECT_GT(Count(Draw(), kHall, GrumboLit), 5000);
}

// ---- Level 1's controls and what they act on

// A graphic's box on the canvas, from the engine's own rectangles.
Area BoxOf(const engine::Graphic& g) {
    const glm::vec2 pivot = engine::RectTransform::WorldPivotOf(g.gameObject());
    const engine::Rect r = g.rect();
    return {pivot.x + r.xMin(), pivot.y + r.yMin(), pivot.x + r.xMax(), pivot.y + r.yMax()};
}
Area BoxOf(const char* object) {
    const engine::GameObject* g = engine::testing::FindAnyObject(object);
    const auto* graphic = g ? g->GetComponent<engine::Graphic>() : nullptr;
    EXPECT_TRUE(graphic) << object;
    return graphic ? BoxOf(*graphic) : Area{0, 0, 0, 0};
}
bool Overlap(Area a, Area b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
Area AreaOf(frontend::CanvasBox b) { return {b.x0, b.y0, b.x1, b.y1}; }

bool Under(const engine::GameObject* object, const std::set<std::string>& names) {
    for (const engine::GameObject* g = object; g; g = g->parent())
        if (names.count(g->name())) return true;
    return false;
}

// What a touch can find now: each shown graphic that takes touches, by its object's name.
std::vector<std::pair<const engine::GameObject*, Area>> Touchable() {
    std::vector<std::pair<const engine::GameObject*, Area>> out;
    for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>())
        if (g->enabled() && g->raycastTarget && g->color().a > 0.0f) out.push_back({g->gameObject(), BoxOf(*g)});
    return out;
}

bool Lit(engine::Color32 c) { return c.r + c.g + c.b > 60; }

TEST_F(Level1ViewTest, FromTheDeskBothSideDoorwaysAreInSightWithNoControlOverThem) {
    OpenQuiet();
    t.RunSeconds(2.5);
    const auto controls = Touchable();
    EXPECT_TRUE(
        std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c.first->name() == "To Left"; }));
    for (bool right : {false, true}) {
        const Area doorway = AreaOf(frontend::OfficeDoorway(right));
        for (const auto& [object, box] : controls)
            EXPECT_FALSE(Overlap(box, doorway))
                << object->name() << " over the " << (right ? "right" : "left") << " doorway";
    }
    // What shows there is the dark opening into the hall, not a plate.
    const frontend::Picture desk = Draw();
    EXPECT_EQ(Count(desk, {115, 280, 200, 825}, Lit), 0);
    EXPECT_EQ(Count(desk, {1720, 280, 1805, 825}, Lit), 0);
}

TEST_F(Level1ViewTest, AtTheComputerOnlyItsOwnControlsLieOnItsPanel) {
    OpenQuiet();
    t.RunSeconds(2.5);
    GoToPc();
    if (HasFatalFailure()) return;
    const Area panel = BoxOf("PC Screen");
    const std::set<std::string> computers{"PC", "Cell 1", "Cell 2", "Cell 3", "Cell 4", "Shock"};
    std::set<std::string> others;
    for (const auto& [object, box] : Touchable()) {
        if (Under(object, computers)) continue;
        others.insert(object->name());
        EXPECT_FALSE(Overlap(box, panel)) << object->name() << " over the computer's panel";
    }
    // The level's own buttons shown there: the way back, the light, the exit.
    for (const char* name : {"To Center", "Flashlight", "Exit Level"}) EXPECT_EQ(others.count(name), 1u) << name;
}

TEST_F(Level1ViewTest, TheShockBarShowsOnlyWhileTheShockCoolsDown) {
    Open(1, [this] {
        game()._grumbo->active = false;
        game()._ruskel->active = false;
    });
    t.RunSeconds(2.5);
    GoToPc();
    if (HasFatalFailure()) return;
    auto& vantrel = *game()._vantrel;
    ASSERT_FALSE(vantrel.shockButton->interactable);
    const Area bar = BoxOf("Shock Charge");
    const Area label = BoxOf("Shock Charge Label");
    const Area both{bar.x0, label.y0, bar.x1, bar.y1};
    // The panel's own dark green, where nothing is drawn on it.
    auto drawnOn = [](engine::Color32 c) { return std::abs(c.r - 13) + std::abs(c.g - 20) + std::abs(c.b - 13) > 30; };
    EXPECT_GT(Count(Draw(), both, drawnOn), 200) << "cooling down, the bar and its label show";

    ASSERT_TRUE(t.RunUntil([&] { return vantrel.shockButton->interactable; }, 15.0));
    t.RunFrames(1);
    const engine::GameObject* trough = engine::testing::FindAnyObject("Shock Charge");
    EXPECT_TRUE(!trough->activeInHierarchy() || vantrel.shockBar->fillAmount() >= 1.0f);
    EXPECT_EQ(Count(Draw(), both, drawnOn), 0) << "ready, no trough reads as not charged";

    Click("Shock");
    t.RunFrames(1);
    EXPECT_TRUE(trough->activeInHierarchy());
    EXPECT_LT(vantrel.shockBar->fillAmount(), 0.1f);
}

// Switches every text on the computer's screen on or off.
void ComputerTexts(bool on) {
    const std::set<std::string> screen{"PC"};
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        if (Under(text->gameObject(), screen)) text->SetEnabled(on);
}

TEST_F(Level1ViewTest, TheMonitorsMiniatureFromTheDeskHoldsNoTypeTooSmallToReadAndTheComputerShowsItAll) {
    OpenQuiet();
    t.RunSeconds(2.5);
    const frontend::Picture withTexts = Draw();
    ComputerTexts(false);
    const frontend::Picture without = Draw();
    ComputerTexts(true);
    EXPECT_EQ(Differing(withTexts, without), 0.0) << "the miniature's labels are drawn";

    GoToPc();
    if (HasFatalFailure()) return;
    const frontend::Picture sat = Draw();
    ComputerTexts(false);
    const frontend::Picture satWithout = Draw();
    ComputerTexts(true);
    EXPECT_GT(Differing(sat, satWithout), 0.001) << "sat at the computer, its labels read";
}

}  // namespace
