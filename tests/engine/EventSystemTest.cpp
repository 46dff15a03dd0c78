/*
 * Checks how pointer input finds its way from a point on the canvas to a control: rectangles, hit
 * order, press, release and click, hover states, and the life of the EventSystem itself. Load
 * turns a test's content function into the registered scene, steps one frame, and leaves the
 * scene's event system in events. The pointer helpers then feed input, and the controls append to
 * the shared g_events list, whose order is what most assertions compare. Since that list and
 * g_build are globals, SetUp empties the one and TearDown the other, while tests that load several
 * scenes clear g_events between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

// What the scene under test holds; rebuilt by each test before loading.
std::function<void()> g_build;

// Every press, release and click, as "<object> <event>", in order.
std::vector<std::string> g_events;

// Create alone gives an object no RectTransform, so Of is what supplies it here. The position
// counts from the parent's pivot and the default pivot is the centre: a 200 by 100 control at
// {500, 500} covers x 400 to 600 and y 450 to 550. The probe points below rely on that.
GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchoredPosition(at);
    rt->SetSize(size);
    return go;
}

// A button with an image, reporting its click.
Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size = {200, 100}) {
    auto* go = MakeRect(name, parent, at, size);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // The name is captured by value because the listener lives on in the scene after this function
    // has returned.
    button->onClick.AddListener([name] { g_events.push_back(name + " click"); });
    return button;
}

// An image with a press-and-release trigger, reporting both.
EventTrigger* MakeTrigger(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size = {200, 100}) {
    auto* go = MakeRect(name, parent, at, size);
    go->AddComponent<Image>();
    auto* trigger = go->AddComponent<EventTrigger>();
    // Down and up are recorded apart, so a test can see a release that comes without a click, or a
    // press that is still waiting for its release.
    trigger->onPointerDown.AddListener([name] { g_events.push_back(name + " down"); });
    trigger->onPointerUp.AddListener([name] { g_events.push_back(name + " up"); });
    return trigger;
}

using Events = std::vector<std::string>;

class EventSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registered once for the suite; what gets built is decided by g_build at load time. With
        // g_build empty the scene loads without any objects from here, which the unload test makes
        // use of.
        SceneManager::RegisterScene("Event System Test", [] {
            if (g_build) g_build();
        });
    }
    void SetUp() override { g_events.clear(); }
    void TearDown() override { g_build = nullptr; }

    // Builds the scene: the event system first, then whatever the test adds.
    void Load(const std::function<void(GameObject* canvas)>& content, bool withEventSystem = true) {
        g_build = [&, withEventSystem] {
            // Creating it ahead of the content makes it the first component of the scene, which it
            // must be to avoid the warning tested below. When it is left out, events keeps
            // whatever it held before.
            if (withEventSystem) events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            content(GameObject::Create("Canvas"));
        };
        t.engine().LoadFirstScene("Event System Test");
        g_build = nullptr;  // it referred to this call's arguments
        t.Step();
    }

    TestEngine t{32.0};
    EventSystem* events = nullptr;
};

// ---------------------------------------------------------------- rectangles

TEST_F(EventSystemTest, WorldRectanglesAddTheParentsOffsetsAndOwnTheirEdgesLeftAndBottom) {
    RectTransform* inner = nullptr;
    Load([&](GameObject* canvas) {
        auto* outer = MakeRect("outer", canvas, {500, 400}, {300, 300});
        // A parent without a RectTransform adds no offset, and it must not cut the chain to the
        // rectangles above it either.
        auto* plain = GameObject::Create("no rect of its own", outer);
        inner = RectTransform::Of(MakeRect("inner", plain, {-100, 50}, {40, 20}));
        // World pivot: 500 - 100 = 400 and 400 + 50 = 450. With pivot {0, 0} the rectangle's lower
        // left corner is that same point, giving {400, 450, 40, 20}.
        inner->SetPivot({0, 0});
    });
    EXPECT_EQ(inner->WorldPivot(), glm::vec2(400, 450));
    EXPECT_EQ(inner->WorldRect(), (Rect{400, 450, 40, 20}));
    struct Probe {
        glm::vec2 at;
        bool inside;
    };
    // Left and bottom edges belong to the rectangle, right and top edges do not. x = 400 is inside
    // and x = 440 outside, so two rectangles that touch never both claim a point on their common
    // edge.
    const Probe probes[] = {
        {{400, 450}, true},  {{420, 460}, true},  {{439.9f, 469.9f}, true},
        {{440, 460}, false}, {{420, 470}, false}, {{399.9f, 460}, false},
    };
    for (const auto& p : probes) EXPECT_EQ(inner->Contains(p.at), p.inside) << p.at.x << ", " << p.at.y;

    // The width is clamped to 0 while the height of 20 is kept. With left and right edge equal and
    // the right one excluded, no x can be inside any more.
    inner->SetSize(-5, 20);
    EXPECT_EQ(inner->size(), glm::vec2(0, 20)) << "a negative extent is empty";
    EXPECT_FALSE(inner->Contains({400, 450})) << "an empty rectangle contains nothing";
}

TEST_F(EventSystemTest, AGraphicTakesItsSizeAndPivotFromItsRectTransform) {
    Image* image = nullptr;
    Load([&](GameObject* canvas) { image = MakeRect("image", canvas, {0, 0}, {300, 60})->AddComponent<Image>(); });
    auto* rt = image->GetComponent<RectTransform>();
    EXPECT_EQ(image->size(), glm::vec2(300, 60));
    // Taken as a baseline after the first frame, so the checks below count just the rebuilds they
    // cause.
    const int built = image->rebuildCount();

    // Two changes before one frame must cost one rebuild. The local rectangle starts at minus
    // pivot times size: -0 * 80 = 0 and -1 * 40 = -40.
    rt->SetSize(80, 40);
    rt->SetPivot({0, 1});
    EXPECT_EQ(image->rect(), (Rect{0, -40, 80, 40}));
    t.Step();
    EXPECT_EQ(image->rebuildCount(), built + 1) << "the rect transform marks the graphic's mesh";

    // The size is stored in the RectTransform and the graphic writes through to it, so there must
    // still be one such component and one more rebuild.
    image->SetSize(10, 20);
    EXPECT_EQ(rt->size(), glm::vec2(10, 20)) << "one rectangle, whichever side sets it";
    EXPECT_EQ(image->gameObject()->GetComponents<RectTransform>().size(), 1u);
    t.Step();
    EXPECT_EQ(image->rebuildCount(), built + 2);

    rt->SetAnchoredPosition({900, 900});
    t.Step();
    EXPECT_EQ(image->rebuildCount(), built + 2) << "the mesh is local: moving does not change it";

    // Created without MakeRect, so it has no RectTransform: its size is the default constant, and
    // asking for it must leave the object as it was. The first setter has to attach one in order
    // to store the value.
    auto* bare = GameObject::Create("bare")->AddComponent<Image>();
    EXPECT_EQ(bare->size(), RectTransform::kDefaultSize);
    EXPECT_EQ(bare->GetComponent<RectTransform>(), nullptr) << "reading adds nothing";
    bare->SetPivot({1, 1});
    ASSERT_NE(bare->GetComponent<RectTransform>(), nullptr) << "setting does";
    EXPECT_EQ(bare->GetComponent<RectTransform>()->pivot(), glm::vec2(1, 1));
}

// ---------------------------------------------------------------- who gets the click

TEST_F(EventSystemTest, TheClickReachesTheTopmostControlUnderThePointer) {
    // Each case gets a scene of its own and a fixed point on the canvas, so the expected event
    // depends on layout alone and not on how a helper would aim at an object.
    struct Case {
        const char* label;
        std::function<void(GameObject*)> layout;
        glm::vec2 at;
        Events expected;
    };
    const Case cases[] = {
        {"one button",
         [](GameObject* c) {
             MakeButton("A", c, {500, 500});
         },
         {500, 500},
         {"A click"}},
        {"beside the button",
         [](GameObject* c) {
             MakeButton("A", c, {500, 500});
         },
         {700, 500},
         {}},
        {"the later of two overlapping buttons",
         [](GameObject* c) {
             MakeButton("A", c, {500, 500});
             // A covers x 400 to 600 and B covers 450 to 650. At 520 both are hit and the later
             // sibling wins; at 410, in the next case, A alone is.
             MakeButton("B", c, {550, 500});
         },
         {520, 500},
         {"B click"}},
        {"the earlier one where the later does not reach",
         [](GameObject* c) {
             MakeButton("A", c, {500, 500});
             MakeButton("B", c, {550, 500});
         },
         {410, 500},
         {"A click"}},
        {"a child over its parent",
         [](GameObject* c) {
             auto* parent = MakeButton("P", c, {500, 500}, {400, 400});
             // P spans 300 to 700 on both axes and C 475 to 525. The middle therefore belongs to
             // the child, while (650, 650) in the next case is inside P alone.
             MakeButton("C", parent->gameObject(), {0, 0}, {50, 50});
         },
         {500, 500},
         {"C click"}},
        {"the parent around its child",
         [](GameObject* c) {
             auto* parent = MakeButton("P", c, {500, 500}, {400, 400});
             MakeButton("C", parent->gameObject(), {0, 0}, {50, 50});
         },
         {650, 650},
         {"P click"}},
        {"hierarchy order, not creation order: a later child of an earlier root lies beneath a later root",
         [](GameObject* c) {
             // Canvas was created before this function ran, so it is the earlier root and Front
             // the later one. Whatever hangs below Front lies on top, although "Under" is the
             // object created last.
             auto* front = GameObject::Create("Front");
             MakeButton("Top", front, {500, 500});
             MakeButton("Under", c, {500, 500});  // created after "Front", but in the earlier root
         },
         {500, 500},
         {"Top click"}},
        {"a label on a button passes the click to the button",
         [](GameObject* c) {
             auto* button = MakeButton("A", c, {500, 500});
             // The label handles no clicks of its own, so a click on it is answered by the closest
             // ancestor that does.
             MakeRect("Label", button->gameObject(), {0, 0}, {100, 40})->AddComponent<Text>();
         },
         {500, 500},
         {"A click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_events.clear();
        // Loads again for every case, so no control of the previous layout can take the click.
        Load(c.layout);
        pointer::PressAt(t, c.at);
        pointer::ReleaseAt(t, c.at);
        EXPECT_EQ(g_events, c.expected);
    }
}

TEST_F(EventSystemTest, HiddenCoveredOrSwitchedOffControlsRefuseTheClick) {
    struct Case {
        const char* label;
        std::function<void(Button*, GameObject* canvas)> change;
        Events expected;
    };
    // Covers x 0 to 1920 and y 0 to 1080. Called after the button exists, it becomes a later
    // sibling and so lies above it. It has no handler at all: being a raycast target is enough to
    // stop a click.
    auto blocker = [](GameObject* canvas) {
        auto* go = MakeRect("Blocker", canvas, {960, 540}, {1920, 1080});
        return go->AddComponent<Image>();
    };
    const Case cases[] = {
        {"untouched", [](Button*, GameObject*) {}, {"A click"}},
        {"object hidden", [](Button* b, GameObject*) { b->gameObject()->SetActive(false); }, {}},
        {"parent hidden", [](Button*, GameObject* canvas) { canvas->SetActive(false); }, {}},
        {"not interactable", [](Button* b, GameObject*) { b->interactable = false; }, {}},
        {"button component disabled", [](Button* b, GameObject*) { b->SetEnabled(false); }, {}},
        {"its image disabled", [](Button* b, GameObject*) { b->GetComponent<Image>()->SetEnabled(false); }, {}},
        {"its image not a raycast target",
         [](Button* b, GameObject*) { b->GetComponent<Image>()->raycastTarget = false; },
         {}},
        {"a full-screen blocker over it", [&](Button*, GameObject* canvas) { blocker(canvas); }, {}},
        {"a blocker that is not a raycast target",
         [&](Button*, GameObject* canvas) { blocker(canvas)->raycastTarget = false; },
         {"A click"}},
        {"a hidden blocker",
         [&](Button*, GameObject* canvas) { blocker(canvas)->gameObject()->SetActive(false); },
         {"A click"}},
        {"a blocker beneath it",
         [&](Button* b, GameObject* canvas) {
             blocker(canvas);
             // Taking the button out and putting it back appends it behind the blocker in the
             // child list, and child order decides who is on top.
             b->gameObject()->SetParent(nullptr);
             b->gameObject()->SetParent(canvas);  // now the last child: on top
         },
         {"A click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_events.clear();
        Button* button = nullptr;
        GameObject* canvas = nullptr;
        Load([&](GameObject* root) {
            canvas = root;
            button = MakeButton("A", root, {500, 500});
        });
        // Applied after the first frame and directly before the click, so the change must count
        // without a separate frame to settle in.
        c.change(button, canvas);
        pointer::Click(t, button->gameObject());
        EXPECT_EQ(g_events, c.expected);
    }
}

TEST_F(EventSystemTest, AControlSwitchedOffBetweenPressAndReleaseIsNotClicked) {
    Button* button = nullptr;
    Load([&](GameObject* canvas) { button = MakeButton("A", canvas, {500, 500}); });
    pointer::Press(t, button->gameObject());
    EXPECT_TRUE(button->isPointerDown());
    // Switched off after the press was accepted. The click is decided at the release, so whether
    // the control answers has to be asked again then.
    button->interactable = false;
    pointer::Release(t);
    EXPECT_EQ(g_events, Events{});
    // The refused click must still end the press, or the button would go on looking held and its
    // next click would start from a wrong state.
    EXPECT_FALSE(button->isPointerDown());

    button->interactable = true;
    pointer::Click(t, "A");
    EXPECT_EQ(g_events, Events{"A click"}) << "and clicks again once it is back";
}

// ---------------------------------------------------------------- press and release

TEST_F(EventSystemTest, TheReleaseGoesToThePressedObjectWhereverThePointerWent) {
    Load([&](GameObject* canvas) {
        MakeTrigger("T", canvas, {300, 300});
        MakeTrigger("U", canvas, {900, 300});
        MakeButton("B", canvas, {300, 800});
    });
    pointer::Press(t, "T");
    EXPECT_EQ(g_events, Events{"T down"});
    // The pointer moves onto U before letting go. The release belongs to the object that took the
    // press, and U, which was never pressed, gets neither an up nor a click.
    pointer::Release(t, "U");
    EXPECT_EQ(g_events, (Events{"T down", "T up"})) << "U, under the pointer now, hears nothing";

    g_events.clear();
    pointer::Press(t, "B");
    // A point over no control. Whether a click follows depends on where the pointer is at the
    // release, not on the path it took: the next round leaves B the same way, returns to (310,
    // 790), inside B's x 200 to 400 and y 750 to 850, and does click.
    pointer::MoveTo(t, {1500, 1000});
    pointer::Release(t);
    EXPECT_EQ(g_events, Events{}) << "released off the button: no click";

    pointer::Press(t, "B");
    pointer::MoveTo(t, {1500, 1000});
    pointer::MoveTo(t, {310, 790});
    pointer::Release(t);
    EXPECT_EQ(g_events, Events{"B click"}) << "back over the button before letting go: a click";

    g_events.clear();
    // A click needs its press on the same control; ending on B is not enough.
    pointer::PressAt(t, {1500, 1000});
    pointer::ReleaseAt(t, {300, 800});
    EXPECT_EQ(g_events, Events{}) << "pressed on nothing, released on the button: nothing";
}

// A hold control hidden under the finger (its panel switched off) hears its
// release in the next frame, without a click; letting go later tells nobody.
TEST_F(EventSystemTest, AControlHiddenWhileHeldHearsItsReleaseAtOnce) {
    GameObject* panel = nullptr;
    Load([&](GameObject* canvas) {
        // Has no size and no image, so it cannot be hit. It serves as a common parent whose active
        // flag hides both controls at once.
        panel = MakeRect("Panel", canvas, {0, 0}, {0, 0});
        MakeTrigger("T", panel, {300, 300});
        MakeButton("B", panel, {900, 300});
    });
    pointer::Press(t, "T");
    panel->SetActive(false);
    // The hidden control is noticed in the next frame: its press ends there with an up, and the
    // pressed object is forgotten.
    t.Step();
    EXPECT_EQ(g_events, (Events{"T down", "T up"}));
    EXPECT_EQ(events->pressedObject(), nullptr);
    // Shown again before the finger lifts, so the control could hear a second up if the press were
    // still remembered.
    panel->SetActive(true);
    pointer::Release(t, "T");
    EXPECT_EQ(g_events, (Events{"T down", "T up"}));

    g_events.clear();
    pointer::Press(t, "B");
    panel->SetActive(false);
    t.Step();
    // Back under the pointer by the time of the release, which makes this the case where a press
    // that was not dropped would turn into a click.
    panel->SetActive(true);
    pointer::Release(t, "B");
    EXPECT_EQ(g_events, Events{}) << "a button hidden while held is never clicked";
}

TEST_F(EventSystemTest, APressAndAReleaseFedBetweenTwoFramesStillClick) {
    Load([&](GameObject* canvas) { MakeButton("A", canvas, {500, 500}); });
    // Both inputs arrive before a frame runs. They are worked off one frame at a time: the first
    // step takes the press, the second the release and with it the click. Keeping just the latest
    // pointer state would lose the tap completely.
    Input::FeedPointer(500, 500, true);
    Input::FeedPointer(500, 500, false);
    t.Step();
    EXPECT_EQ(g_events, Events{});
    t.Step();
    EXPECT_EQ(g_events, Events{"A click"});
}

TEST_F(EventSystemTest, TheSceneHearsTheTouchInTheFrameOfTheTouch) {
    struct Watcher : Behaviour {
        bool pressed = false;
        std::vector<int> seenAt;
        void Update() override {
            // Update clears the flag each time, so one press leaves one frame number. It equals
            // the current frame only if the press was delivered before this Update in the same
            // frame, which is why the event system has to come first.
            if (pressed) seenAt.push_back(Time::frameCount());
            pressed = false;
        }
    };
    Watcher* watcher = nullptr;
    Load([&](GameObject* canvas) {
        watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
        auto* trigger = MakeTrigger("T", canvas, {500, 500});
        trigger->onPointerDown.AddListener([&] { watcher->pressed = true; });
    });
    pointer::Press(t, "T");
    EXPECT_EQ(watcher->seenAt, std::vector<int>{Time::frameCount()});
    EXPECT_EQ(t.log().CountType(LogType::Warning), 0) << "the event system came first";
}

TEST_F(EventSystemTest, AnEventSystemCreatedAfterOtherComponentsIsWarnedAbout) {
    // Set up without Load, because Load puts the event system first. No frame is stepped either:
    // the warning must already be there when the load returns.
    g_build = [] {
        GameObject::Create("Early")->AddComponent<Image>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    };
    t.engine().LoadFirstScene("Event System Test");
    EXPECT_TRUE(t.log().Contains("EventSystem on \"EventSystem\" is not the first component of its scene"));
}

TEST_F(EventSystemTest, PressesAndClicksEachGoToTheNearestObjectThatAnswersThem) {
    // Answers clicks but not presses, and reports which object is recorded as pressed. The null
    // check lets a missing press owner show up as "nobody" in the events.
    struct ClickOnly : Behaviour, IPointerClickHandler {
        void OnPointerClick(const PointerEventData& data) override {
            const std::string by = data.pointerPress ? data.pointerPress->name() : std::string("nobody");
            g_events.push_back(gameObject()->name() + " click, pressed by " + by);
        }
    };
    Load([&](GameObject* canvas) {
        // Neither Plain nor Tile takes presses, so the search for a press handler runs out at the
        // top, and the object that would be clicked becomes the pressed one.
        auto* plain = MakeRect("Plain", canvas, {500, 500}, {300, 300});
        plain->AddComponent<Image>();
        auto* tile = MakeRect("Tile", plain, {0, 0}, {100, 100});
        tile->AddComponent<Image>();
        tile->AddComponent<ClickOnly>();
        // Here the two searches part. From Card upwards the nearest press handler is the trigger
        // on Panel and the nearest click handler is Card itself. Card is still clicked, though the
        // press is owned by Panel.
        auto* panel = MakeTrigger("Panel", canvas, {1400, 500}, {300, 300});
        auto* card = MakeRect("Card", panel->gameObject(), {0, 0}, {100, 100});
        card->AddComponent<Image>();
        card->AddComponent<ClickOnly>();
    });
    pointer::Click(t, "Tile");
    EXPECT_EQ(g_events, Events{"Tile click, pressed by Tile"}) << "with nothing taking presses, the clicker owns it";
    g_events.clear();
    pointer::Click(t, "Card");
    EXPECT_EQ(g_events, (Events{"Panel down", "Panel up", "Card click, pressed by Panel"}));
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillHearThePointer) {
    struct Failing : Behaviour, IPointerDownHandler, IPointerUpHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("down failed"); }
        void OnPointerUp(const PointerEventData&) override { throw std::runtime_error("up failed"); }
    };
    Load([&](GameObject* canvas) {
        auto* trigger = MakeTrigger("T", canvas, {500, 500});
        // Sits on the same object as the trigger and the button, so its exceptions fall among
        // handlers of the same press and release. Each must be caught by itself for the others to
        // go on.
        trigger->gameObject()->AddComponent<Failing>();
        trigger->gameObject()->AddComponent<Button>()->onClick.AddListener([] { g_events.push_back("T click"); });
    });
    pointer::Click(t, "T");
    EXPECT_EQ(g_events, (Events{"T down", "T up", "T click"}));
    EXPECT_EQ(t.log().Count("down failed", LogType::Exception), 1);
    EXPECT_EQ(t.log().Count("up failed", LogType::Exception), 1);
    g_events.clear();
    // Repeats the whole click to show that the exceptions did not leave a press open or the
    // pressed object set.
    pointer::Click(t, "T");
    EXPECT_EQ(g_events, (Events{"T down", "T up", "T click"})) << "nothing left half done";
}

// ---------------------------------------------------------------- the event system itself

TEST_F(EventSystemTest, WithoutAWorkingEventSystemNothingReceivesUiInput) {
    struct Case {
        const char* label;
        bool withEventSystem;
        std::function<void(EventSystem*)> change;
    };
    const Case cases[] = {
        {"none in the scene", false, [](EventSystem*) {}},
        {"disabled", true, [](EventSystem* e) { e->SetEnabled(false); }},
        {"its object hidden", true, [](EventSystem* e) { e->gameObject()->SetActive(false); }},
        {"destroyed", true, [](EventSystem* e) { Object::Destroy(e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_events.clear();
        // Load does not touch events when no event system is built, so without this the first case
        // would pass on whatever pointer was there before.
        events = nullptr;
        Load([&](GameObject* canvas) { MakeTrigger("T", canvas, {500, 500}); }, c.withEventSystem);
        c.change(events);
        pointer::Click(t, "T");
        pointer::HoldFor(t, "T", 0.5);
        // Both a short click and a longer hold must go unheard. That current() is null as well
        // shows that none of the four states counts as a working event system.
        EXPECT_EQ(g_events, Events{});
        EXPECT_EQ(EventSystem::current(), nullptr);
    }

    Load([&](GameObject* canvas) { MakeTrigger("T", canvas, {500, 500}); });
    // Stepping a frame while it is off makes sure that being disabled does not spoil the state it
    // resumes from.
    events->SetEnabled(false);
    t.Step();
    events->SetEnabled(true);
    pointer::Click(t, "T");
    EXPECT_EQ(g_events, (Events{"T down", "T up"})) << "switched on again, it works again";
}

TEST_F(EventSystemTest, StoppingTheEventSystemDuringAPressReleasesItWithoutAClick) {
    // Three ways in which the component stops working: switched off itself, hidden with its
    // object, or destroyed with its object. Each has to end a running press in the same manner.
    const std::function<void(EventSystem*)> stops[] = {
        [](EventSystem* e) { e->SetEnabled(false); },
        [](EventSystem* e) { e->gameObject()->SetActive(false); },
        [](EventSystem* e) { Object::Destroy(e->gameObject()); },
    };
    for (const auto& stop : stops) {
        g_events.clear();
        Load([&](GameObject* canvas) {
            MakeTrigger("T", canvas, {500, 500});
            // Gives the trigger's object a button too, so a click caused by the forced release
            // would show up in the events.
            canvas->FindChild("T")->AddComponent<Button>()->onClick.AddListener([] { g_events.push_back("T click"); });
        });
        pointer::Press(t, "T");
        ASSERT_EQ(events->pressedObject(), pointer::FindAnyObject("T"));
        // No frame is stepped before the check, so the up has to be delivered from within the
        // stopping call. The real release afterwards must not add a second one.
        stop(events);
        EXPECT_EQ(g_events, (Events{"T down", "T up"})) << "told at once, not left holding";
        pointer::Release(t);
        EXPECT_EQ(g_events, (Events{"T down", "T up"}));
    }

    // A scene unloading under the finger takes its controls with it: no
    // handler runs in the middle of the load.
    g_events.clear();
    Load([&](GameObject* canvas) { MakeTrigger("T", canvas, {500, 500}); });
    pointer::Press(t, "T");
    // g_build is empty again at this point, so the scene that replaces the old one has no
    // controls. The press must vanish with the old objects: neither the load nor the later release
    // may produce an up.
    SceneManager::LoadScene("Event System Test");
    t.Step();
    EXPECT_EQ(g_events, Events{"T down"});
    pointer::Release(t);
    EXPECT_EQ(g_events, Events{"T down"});
}

TEST_F(EventSystemTest, WithTwoEventSystemsTheFirstWorkingOneHandlesThePointerOnce) {
    EventSystem* second = nullptr;
    // Load creates its own event system before this content runs, so events is the first of the
    // two.
    Load([&](GameObject* canvas) {
        second = GameObject::Create("Second EventSystem")->AddComponent<EventSystem>();
        MakeButton("A", canvas, {500, 500});
    });
    EXPECT_EQ(EventSystem::current(), events);
    pointer::Click(t, "A");
    // Exactly one click: if both event systems handled the pointer, the same press and release
    // would be reported twice.
    EXPECT_EQ(g_events, Events{"A click"});

    events->SetEnabled(false);
    // The other one takes over at once, before a further frame has run.
    EXPECT_EQ(EventSystem::current(), second);
    pointer::Click(t, "A");
    EXPECT_EQ(g_events, (Events{"A click", "A click"}));
}

TEST_F(EventSystemTest, ARaycastSeesTheTopmostTargetAndNothingOutsideTheControls) {
    Image* front = nullptr;
    Load([&](GameObject* canvas) {
        MakeRect("Back", canvas, {500, 500}, {400, 400})->AddComponent<Image>();
        front = MakeRect("Front", canvas, {500, 500}, {100, 100})->AddComponent<Image>();
    });
    // Front covers 450 to 550 and lies on Back, which covers 300 to 700. The middle therefore
    // gives Front, while (650, 650) passes beside it and finds Back. Points over nothing, even far
    // outside the canvas, give null.
    EXPECT_EQ(EventSystem::Raycast({500, 500}), front);
    EXPECT_EQ(EventSystem::Raycast({650, 650})->gameObject()->name(), "Back");
    EXPECT_EQ(EventSystem::Raycast({1800, 100}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({-5000, 5000}), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- states

namespace {

using State = Selectable::SelectionState;

// Turns a state into a word so that a failed comparison prints a name instead of a number.
const char* Named(State s) {
    switch (s) {
        case State::Normal: return "normal";
        case State::Highlighted: return "highlighted";
        case State::Pressed: return "pressed";
        case State::Disabled: return "disabled";
    }
    return "?";
}

}  // namespace

// The pointer walks over two buttons, presses, drags off and back, and one
// button is switched to not interactable: after each step both buttons are in
// the state the window draws, with that state's picture and tint.
TEST_F(EventSystemTest, AButtonIsHighlightedUnderThePointerPressedWhileHeldOverItAndDisabledWhenItDoesNotAnswer) {
    Button* a = nullptr;
    Button* b = nullptr;
    // Four separate sprites, so the one a button shows identifies its state.
    const auto plate = std::make_shared<const Sprite>("plate", 32.0f, 32.0f);
    const auto hover = std::make_shared<const Sprite>("hover", 32.0f, 32.0f);
    const auto held = std::make_shared<const Sprite>("held", 32.0f, 32.0f);
    const auto off = std::make_shared<const Sprite>("off", 32.0f, 32.0f);
    const Color dim{0.5f, 0.5f, 0.5f, 1.0f};
    const Color warm{1.0f, 0.8f, 0.3f, 1.0f};
    Load([&](GameObject* canvas) {
        a = MakeButton("A", canvas, {500, 500});
        b = MakeButton("B", canvas, {900, 500});
        // A caption on A: the pointer over it is over A.
        MakeRect("A Label", a->gameObject(), {0, 0}, {100, 40})->AddComponent<Text>()->raycastTarget = true;
        for (Button* button : {a, b}) {
            button->GetComponent<Image>()->SetSprite(plate);
            // The values are given in the order highlighted, pressed, disabled. The normal state
            // has no entry and shows the sprite set on the image, which is plate.
            button->spriteState = {hover, held, off};
            button->colors.pressedColor = warm;
            button->colors.disabledColor = dim;
        }
    });
    const glm::vec2 overA{500, 500};
    // Inside the caption, which covers x 450 to 550 and y 480 to 520. The caption is made a
    // raycast target above, so it is the graphic that gets hit, and the highlight has to be passed
    // up to A.
    const glm::vec2 overALabel{510, 505};
    const glm::vec2 overB{900, 500};
    const glm::vec2 between{700, 500};
    // The steps build on one another: the pointer stays where the step before left it, so their
    // order is part of the test.
    struct Step {
        const char* label;
        std::function<void()> act;
        State a;
        State b;
    };
    const Step steps[] = {
        {"nothing yet: the pointer has not moved", [] {}, State::Normal, State::Normal},
        {"over A", [&] { pointer::MoveTo(t, overA); }, State::Highlighted, State::Normal},
        {"over A's caption", [&] { pointer::MoveTo(t, overALabel); }, State::Highlighted, State::Normal},
        {"over B", [&] { pointer::MoveTo(t, overB); }, State::Normal, State::Highlighted},
        {"between them", [&] { pointer::MoveTo(t, between); }, State::Normal, State::Normal},
        {"pressed on A", [&] { pointer::PressAt(t, overA); }, State::Pressed, State::Normal},
        {"held, dragged onto B", [&] { pointer::MoveTo(t, overB); }, State::Normal, State::Highlighted},
        {"held, dragged back onto A", [&] { pointer::MoveTo(t, overA); }, State::Pressed, State::Normal},
        {"released on A", [&] { pointer::ReleaseAt(t, overA); }, State::Highlighted, State::Normal},
        {"A no longer answers",
         [&] {
             // The pointer still rests on A, but disabled takes precedence over highlighted, and
             // over pressed in the step that follows.
             a->interactable = false;
             t.Step();
         },
         State::Disabled, State::Normal},
        {"a press on a disabled A", [&] { pointer::PressAt(t, overA); }, State::Disabled, State::Normal},
        {"released, A answers again",
         [&] {
             pointer::ReleaseAt(t, overA);
             // No frame is stepped after this, so the state has to follow the flag at once: A is
             // highlighted again because the pointer never left it.
             a->interactable = true;
         },
         State::Highlighted, State::Normal},
        {"a finger lands on B", [&] { pointer::PressAt(t, overB); }, State::Normal, State::Pressed},
        {"and lifts", [&] { pointer::ReleaseAt(t, overB); }, State::Normal, State::Highlighted},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.act();
        EXPECT_STREQ(Named(a->currentSelectionState()), Named(s.a));
        EXPECT_STREQ(Named(b->currentSelectionState()), Named(s.b));
        for (Button* button : {a, b}) {
            const State st = button->currentSelectionState();
            const auto& shown = button->CurrentSprite(plate);
            const auto& expected = st == State::Highlighted ? hover
                                   : st == State::Pressed   ? held
                                   : st == State::Disabled  ? off
                                                            : plate;
            EXPECT_EQ(shown, expected) << button->gameObject()->name();
            // Highlighted and normal share the untouched white tint, so these two are told apart
            // by their sprite alone.
            const Color tint = st == State::Pressed ? warm : st == State::Disabled ? dim : Color::white;
            EXPECT_EQ(button->CurrentTint(), tint) << button->gameObject()->name();
        }
    }
    // One click for A, since the drag off and back still ended on it, and one for B. The press on
    // A while it was disabled adds none.
    EXPECT_EQ(g_events, (Events{"A click", "B click"}));
}

// What covers a control, or takes it away from under a resting pointer,
// takes its highlight too; the control hears the exit once.
TEST_F(EventSystemTest, AHighlightEndsWhenTheControlIsCoveredHiddenOrTheEventSystemStops) {
    // Added beside the button to count what handlers on the same object are told, which is not the
    // same as the highlight: the hidden case ends the highlight without an exit.
    struct Exits : Behaviour, IPointerEnterHandler, IPointerExitHandler {
        int enters = 0;
        int exits = 0;
        void OnPointerEnter(const PointerEventData&) override { ++enters; }
        void OnPointerExit(const PointerEventData&) override { ++exits; }
    };
    struct Case {
        const char* label;
        std::function<void(GameObject* canvas, Button* button)> act;
        int exits;
    };
    const Case cases[] = {
        {"a panel opens over it and the pointer moves on it",
         [&](GameObject* canvas, Button*) {
             // Made after the button, so it lies above it, covering 200 to 800 on both axes. The
             // small move to (505, 500) stays within the button's own rectangle, so it is the
             // cover that ends the highlight.
             MakeRect("Panel", canvas, {500, 500}, {600, 600})->AddComponent<Image>();
             pointer::MoveTo(t, {505, 500});
         },
         1},
        {"it is hidden under the resting pointer",
         [&](GameObject*, Button* button) {
             // The pointer does not move; the frame step alone must notice that its control is
             // gone. An inactive object is not told of the exit, hence the 0 for this case.
             button->gameObject()->SetActive(false);
             t.Step();
         },
         0},
        {"the event system stops",
         [&](GameObject*, Button*) {
             // events is read when the case runs, so this is the event system of the scene just
             // loaded and not of an earlier one.
             events->SetEnabled(false);
             t.Step();
         },
         1},
        {"the pointer leaves the canvas",
         [&](GameObject*, Button*) {
             pointer::MoveTo(t, {-1, -1});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* canvas = nullptr;
        Button* button = nullptr;
        Load([&](GameObject* root) {
            canvas = root;
            button = MakeButton("A", root, {500, 500});
        });
        // Attached before the pointer moves onto the button, so it counts the single enter as
        // well. Anything but 1 would mean a repeated or a missed one.
        auto* probe = button->gameObject()->AddComponent<Exits>();
        pointer::MoveTo(t, {500, 500});
        ASSERT_TRUE(button->isHighlighted());
        EXPECT_EQ(events->hoveredObject(), button->gameObject());
        c.act(canvas, button);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(events->hoveredObject(), nullptr);
        EXPECT_EQ(probe->enters, 1);
        EXPECT_EQ(probe->exits, c.exits);
        // Takes the pointer off the button's place, so the next case does not load its scene with
        // the pointer already resting there.
        pointer::MoveTo(t, {0, 0});
    }
}
