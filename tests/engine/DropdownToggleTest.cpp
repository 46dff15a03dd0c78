/*
 * Drives Dropdown and Toggle inside a loaded scene and checks value, caption or check mark, and
 * who was told of a change. A test hands Load a content function; Load wraps it in g_build, the
 * registered scene runs that while loading, and one frame is stepped before the test goes on.
 * Changes then come from setters or from simulated pointer input. They are observed on two
 * channels: run-time listeners fill heardIndices and heardStates, while calls stored with AddCall
 * land in a Recorder. The log shows whether a throwing call was reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

constexpr const char* kScene = "Dropdown Toggle Test";

// Content of the registered scene, looked up at the moment the scene loads. While it is null,
// loading the scene builds nothing.
std::function<void()> g_build;

// A scene component whose operations take the control's value, as a settings
// screen's do.
class Recorder : public Behaviour {
public:
    // Written by the stored calls alone, apart from the fixture's heard lists, so a test can tell
    // which of the two channels was run.
    std::vector<int> picks;
    std::vector<bool> switches;
    void Pick(int index) { picks.push_back(index); }
    void Switch(bool on) { switches.push_back(on); }
    // Throws so that a test can place it ahead of a working call and see whether the later one
    // still runs.
    void Fail(int) { throw std::runtime_error("pick refused"); }
    void FailSwitch(bool) { throw std::runtime_error("switch refused"); }
};

// The position counts from the parent's pivot, and a new rectangle has its pivot in the middle. A
// child at {0, 0} therefore sits centred on its parent, which is how labels and check marks are
// placed below.
GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchoredPosition(at);
    rt->SetSize(size);
    return go;
}

class DropdownToggleTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The registered function reads g_build at load time, so one
    // registration serves the different content of every test.
    static void SetUpTestSuite() {
        SceneManager::RegisterScene(kScene, [] {
            if (g_build) g_build();
        });
    }
    // Load already clears g_build; this covers a load that is left by an exception before it gets
    // there.
    void TearDown() override { g_build = nullptr; }

    // The event system first, then a canvas with whatever the test adds.
    void Load(const std::function<void(GameObject* canvas)>& content) {
        g_build = [&] {
            // An EventSystem that is not the first component of its scene logs a warning, and one
            // test below expects an empty log, so this has to stay ahead of the canvas and its
            // content.
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto* canvas = GameObject::Create("Canvas");
            recorder = canvas->AddComponent<Recorder>();
            content(canvas);
        };
        t.engine().LoadFirstScene(kScene);
        // The lambda holds a reference to content, which ends with this call. Kept any longer, a
        // further load of the scene would call through a dead reference.
        g_build = nullptr;
        // The first frame is where components start. The caption refresh and the check mark's
        // first drawing that tests look at straight after Load depend on it.
        t.Step();
    }

    // A list with a caption label under it.
    Dropdown* MakeDropdown(GameObject* canvas, const std::vector<std::string>& texts) {
        auto* go = MakeRect("Dropdown", canvas, {960, 540}, {300, 60});
        go->AddComponent<Image>();
        auto* dropdown = go->AddComponent<Dropdown>();
        dropdown->captionText = MakeRect("Label", go, {0, 0}, {280, 50})->AddComponent<Text>();
        // Keeps the pointer from hitting the label, so a press in the middle of the control lands
        // on the Image of the dropdown itself.
        dropdown->captionText->raycastTarget = false;
        dropdown->AddOptions(texts);
        // Added at run time, unlike the calls that tests store with AddCall; RemoveAllListeners
        // removes this kind and leaves the stored ones.
        dropdown->onValueChanged.AddListener([this](int index) { heardIndices.push_back(index); });
        return dropdown;
    }

    // A background that takes the click and a check mark under it.
    Toggle* MakeToggle(GameObject* canvas) {
        auto* go = MakeRect("Toggle", canvas, {400, 300}, {80, 80});
        go->AddComponent<Image>();
        auto* toggle = go->AddComponent<Toggle>();
        // The mark is 60 by 60 in the middle of an 80 by 80 background, so once shown it lies
        // exactly where a click on the centre goes.
        toggle->graphic = MakeRect("Checkmark", go, {0, 0}, {60, 60})->AddComponent<Image>();
        toggle->onValueChanged.AddListener([this](bool on) { heardStates.push_back(on); });
        return toggle;
    }

    // googletest constructs the fixture anew for each test, so every test has its own engine and
    // log and starts with empty heard lists.
    TestEngine t{32.0};
    Recorder* recorder = nullptr;
    // Load does not empty these two lists. A test that loads more than once must clear them
    // itself.
    std::vector<int> heardIndices;
    std::vector<bool> heardStates;
};

// ---------------------------------------------------------------- dropdown

TEST_F(DropdownToggleTest, SettingTheValueClampsToTheOptionsAndRaisesOnlyARealChange) {
    Dropdown* dropdown = nullptr;
    Load([&](GameObject* canvas) { dropdown = MakeDropdown(canvas, {"Alto", "Medio", "Bajo"}); });
    ASSERT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "Alto");

    // The rows run in order on one dropdown, and heard is cumulative, so inserting or moving a row
    // changes what the rows after it must expect.
    struct Step {
        int set;
        int value;
        std::vector<int> heard;  // everything heard so far
        const char* caption;
    };
    const Step steps[] = {
        {2, 2, {2}, "Bajo"},      // a change
        {2, 2, {2}, "Bajo"},      // the same index again
        {7, 2, {2}, "Bajo"},      // clamps onto the selected one: no change
        {-3, 0, {2, 0}, "Alto"},  // clamps onto the first
        {1, 1, {2, 0, 1}, "Medio"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        // With three options the index is held to 0..2 before it is compared with the current one.
        // 7 becomes 2, equals the selection and raises nothing; -3 becomes 0, differs from 2 and
        // raises 0, the clamped index and not the one passed in.
        dropdown->SetValue(s.set);
        EXPECT_EQ(dropdown->value(), s.value);
        EXPECT_EQ(heardIndices, s.heard) << "raised before SetValue returns";
        EXPECT_EQ(dropdown->captionText->text(), s.caption);
    }
}

TEST_F(DropdownToggleTest, WithoutNotifyTheCaptionFollowsButNobodyHears) {
    Dropdown* dropdown = nullptr;
    Load([&](GameObject* canvas) { dropdown = MakeDropdown(canvas, {"English", "Español"}); });
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->captionText->text(), "Español");
    // Two options allow 0 and 1, so 9 is clamped to 1 here just as SetValue would do it.
    dropdown->SetValueWithoutNotify(9);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_TRUE(heardIndices.empty());

    // Clearing takes both the selection and the caption back, from index 1 and its text to index 0
    // and an empty caption.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0) << "nothing left to select";
    EXPECT_EQ(dropdown->captionText->text(), "");
    EXPECT_TRUE(heardIndices.empty()) << "clearing is not a choice of the player";
    // Without options there is no last index to clamp to: size minus one would be -1. The value
    // must stay 0, and since it was 0 already nothing is raised.
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->value(), 0) << "an empty list keeps index 0";
    EXPECT_TRUE(heardIndices.empty());

    dropdown->AddOptions(std::vector<Dropdown::OptionData>{{"Alto"}, {"Medio"}});
    EXPECT_EQ(dropdown->captionText->text(), "Alto");
    // AddOptions appends to the two options already there, so the new one gets index 2 and can be
    // selected right after.
    dropdown->AddOptions({"Bajo"});
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[2].text, "Bajo");
    dropdown->SetValue(2);
    EXPECT_EQ(heardIndices, std::vector<int>{2});
}

TEST_F(DropdownToggleTest, TheCaptionShowsEditedOptionsOnlyOnRefreshAndSurvivesAShrunkList) {
    Dropdown* dropdown = nullptr;
    Load([&](GameObject* canvas) {
        dropdown = MakeDropdown(canvas, {"a", "b", "c"});
        // Selecting first writes the caption "c"; the edit that follows goes straight into the
        // public options vector, which cannot tell the dropdown about it. The text is right after
        // Load because the list refreshes when it starts.
        dropdown->SetValueWithoutNotify(2);
        // Edited after the selection, as a builder may: the first frame shows it.
        dropdown->options[2].text = "set by the scene";
    });
    EXPECT_EQ(dropdown->captionText->text(), "set by the scene") << "refreshed when the list starts";

    dropdown->options[2].text = "translated";
    EXPECT_EQ(dropdown->captionText->text(), "set by the scene") << "editing in place shows nothing yet";
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->captionText->text(), "translated");

    // The selection was 2, and shrinking the vector directly leaves it beyond the two remaining
    // options. RefreshShownValue has to fall back to options[1], "b", instead of reading past the
    // end.
    dropdown->options.resize(2);
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->captionText->text(), "b") << "an index left beyond the list shows the last option";
    dropdown->options.clear();
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->captionText->text(), "");

    // From here on SetValue has no label to write to. The empty log also covers everything before
    // it, the load included.
    dropdown->captionText.reset();
    dropdown->options = {{"x"}};
    dropdown->SetValue(0);
    EXPECT_TRUE(t.log().lines.empty()) << "a list without a caption is allowed";
}

TEST_F(DropdownToggleTest, SceneCallsGetTheIndexSkipDestroyedTargetsAndOneFailureStopsNothing) {
    Dropdown* dropdown = nullptr;
    Recorder* second = nullptr;
    Load([&](GameObject* canvas) {
        dropdown = MakeDropdown(canvas, {"a", "b", "c"});
        second = GameObject::Create("Second", canvas)->AddComponent<Recorder>();
        // Stored first on purpose: the two Pick calls and the listener come after a call that
        // throws, so their results show that the failure was contained.
        dropdown->onValueChanged.AddCall(recorder, "Fail", &Recorder::Fail);
        dropdown->onValueChanged.AddCall(recorder, "Pick", &Recorder::Pick);
        dropdown->onValueChanged.AddCall(second, "Pick", &Recorder::Pick);
    });
    // An assertion that ends the test on failure, because the next lines index into the stored
    // calls.
    ASSERT_EQ(dropdown->onValueChanged.StoredCalls().size(), 3u);
    EXPECT_EQ(dropdown->onValueChanged.StoredCalls()[1].operation, "Pick");
    EXPECT_EQ(dropdown->onValueChanged.StoredCalls()[1].target.get(), recorder);

    dropdown->SetValue(1);
    EXPECT_EQ(recorder->picks, std::vector<int>{1});
    EXPECT_EQ(second->picks, std::vector<int>{1});
    EXPECT_EQ(heardIndices, std::vector<int>{1}) << "listeners run after the calls";
    ASSERT_EQ(t.log().CountType(LogType::Exception), 1);
    // The exception's text becomes the message, while the stack names the call that failed: the
    // target's type and the operation name given to AddCall, joined by a dot.
    const auto* failure = t.log().First(LogType::Exception);
    EXPECT_EQ(failure->message, "pick refused");
    EXPECT_NE(failure->stack.find("Recorder.Fail"), std::string::npos) << failure->stack;

    // The stored call keeps its place in the list but no longer runs. No frame is stepped between
    // Destroy and the read of second->picks, which still needs the object.
    Object::Destroy(second);
    dropdown->SetValue(2);
    EXPECT_EQ(recorder->picks, (std::vector<int>{1, 2}));
    EXPECT_EQ(second->picks, std::vector<int>{1}) << "a destroyed target is skipped";

    // A null target is refused when the call is added, not when it is raised. Recorder is spelled
    // out because its type cannot be deduced from nullptr.
    EXPECT_THROW(dropdown->onValueChanged.AddCall<Recorder>(nullptr, "Pick", &Recorder::Pick), std::logic_error);
    dropdown->onValueChanged.RemoveAllListeners();
    EXPECT_EQ(dropdown->onValueChanged.ListenerCount(), 0u);
    EXPECT_EQ(dropdown->onValueChanged.StoredCalls().size(), 3u) << "the scene's calls stay";
}

// The scene gives the open list its look: a panel under the items, each item
// dressed knowing whether it is the chosen option, and an item that lights
// up under the pointer as a button does.
TEST_F(DropdownToggleTest, TheOpenListIsDressedByItsSceneAndItsItemsLightUpUnderThePointer) {
    Dropdown* dropdown = nullptr;
    struct Dressed {
        std::string text;
        bool chosen;
    };
    // Filled by dressItem in the order in which the items are built, which the loop below compares
    // with the order of the options.
    std::vector<Dressed> dressed;
    Image* panel = nullptr;
    Load([&](GameObject* canvas) {
        dropdown = MakeDropdown(canvas, {"Alto", "Medio", "Bajo"});
        dropdown->itemHeight = 80.0f;
        dropdown->listPadding = 8.0f;
        // The callback is the test's way to get hold of the panel, which the dropdown makes
        // itself; panel stays null until the list is opened.
        dropdown->dressList = [&](Image& p) { panel = &p; };
        dropdown->dressItem = [&](Selectable& item, Text& label, bool chosen) {
            EXPECT_NE(item.GetComponent<Image>(), nullptr);
            dressed.push_back({label.text(), chosen});
        };
    });
    // Chosen before opening, so the marked item is not simply the first one, which would also be
    // marked if the selection were ignored.
    dropdown->SetValue(1);
    pointer::Click(t, dropdown->gameObject());
    // The measurements and ItemObject calls below need the open list, so the test ends here if the
    // click did not open it.
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dressed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dressed[static_cast<std::size_t>(i)].text, dropdown->options[static_cast<std::size_t>(i)].text);
        EXPECT_EQ(dressed[static_cast<std::size_t>(i)].chosen, i == 1) << i;
    }

    // The panel holds the three items and its margin, and lies under them.
    ASSERT_NE(panel, nullptr);
    // The control is 300 by 60 around (960, 540), so its lower edge is y = 510. With three items
    // of 80 and 8 of padding on each side, the panel must be 316 wide and 256 high. Its top is at
    // 518, because the upper margin overlaps the control and the items start at the edge; its
    // bottom is at 262.
    const Rect around = RectTransform::Of(panel->gameObject())->WorldRect();
    const Rect control = RectTransform::Of(dropdown->gameObject())->WorldRect();
    EXPECT_FLOAT_EQ(around.width, control.width + 16.0f);
    EXPECT_FLOAT_EQ(around.height, 3 * 80.0f + 16.0f);
    EXPECT_FLOAT_EQ(around.y + around.height, control.y + 8.0f) << "hangs from the control's lower edge";
    EXPECT_FALSE(panel->raycastTarget);
    // Siblings are drawn in child order, so the panel must be the first child or it would cover
    // the items it is meant to back.
    const std::vector<GameObject*>& order = panel->gameObject()->parent()->children();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), panel->gameObject()) << "drawn before the items";

    auto* last = dropdown->ItemObject(2)->GetComponent<Selectable>();
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isHighlighted());
    pointer::MoveTo(t, pointer::CentreOf(dropdown->ItemObject(2)));
    EXPECT_TRUE(last->isHighlighted());
    // Checked on another item too, so that a list which lights up as a whole would not pass.
    EXPECT_FALSE(dropdown->ItemObject(0)->GetComponent<Selectable>()->isHighlighted());

    // A click on the panel's margin is a click beside the items: the list
    // closes and the choice stays.
    pointer::PressAt(t, {around.x + 2.0f, around.y + 2.0f});
    // Press and release are 2 in from the panel's corner, less than the padding of 8, so no item
    // is under them: the point is at y = 264 and the items begin at 270.
    pointer::ReleaseAt(t, {around.x + 2.0f, around.y + 2.0f});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
}

// ---------------------------------------------------------------- toggle

TEST_F(DropdownToggleTest, AClickThroughThePointerFlipsTheToggleAndItsCheckMark) {
    Toggle* toggle = nullptr;
    Load([&](GameObject* canvas) {
        toggle = MakeToggle(canvas);
        toggle->onValueChanged.AddCall(recorder, "Switch", &Recorder::Switch);
    });
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled()) << "the check mark shows only while on";

    pointer::Click(t, "Toggle");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->enabled());
    // The same flip must arrive on both channels, once as a listener call and once as the stored
    // Switch call.
    EXPECT_EQ(heardStates, std::vector<bool>{true});
    EXPECT_EQ(recorder->switches, std::vector<bool>{true});

    // The check mark is over the toggle's centre now; the click still reaches the toggle.
    pointer::Click(t, "Toggle");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    EXPECT_EQ(heardStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(recorder->switches, (std::vector<bool>{true, false}));
}

TEST_F(DropdownToggleTest, AToggleThatCannotTakeTheClickKeepsItsState) {
    struct Case {
        const char* name;
        // Run after the scene is loaded and before the click. The blocker is passed to all cases,
        // but just the covered one switches it on.
        std::function<void(Toggle*, GameObject* blocker)> spoil;
    };
    const Case cases[] = {
        {"not interactable", [](Toggle* toggle, GameObject*) { toggle->interactable = false; }},
        {"disabled", [](Toggle* toggle, GameObject*) { toggle->SetEnabled(false); }},
        {"covered", [](Toggle*, GameObject* blocker) { blocker->SetActive(true); }},
        {"hidden", [](Toggle* toggle, GameObject*) { toggle->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The heard lists outlive a Load, so an event from one case would otherwise count against
        // the next.
        heardStates.clear();
        Toggle* toggle = nullptr;
        GameObject* blocker = nullptr;
        Load([&](GameObject* canvas) {
            toggle = MakeToggle(canvas);
            // Spans x 0 to 1920 and y 0 to 1080, and as a sibling made after the toggle it lies
            // above it. It starts inactive, so the other cases are not covered by it.
            blocker = MakeRect("Blocker", canvas, {960, 540}, {1920, 1080});
            blocker->AddComponent<Image>();
            blocker->SetActive(false);
        });
        c.spoil(toggle, blocker);
        pointer::Click(t, "Toggle");
        EXPECT_FALSE(toggle->isOn());
        EXPECT_TRUE(heardStates.empty());
    }
}

TEST_F(DropdownToggleTest, SettingTheStateRaisesOnlyARealChangeAndWithoutNotifyNothing) {
    Toggle* toggle = nullptr;
    Load([&](GameObject* canvas) {
        toggle = MakeToggle(canvas);
        // FailSwitch precedes Switch, so an entry in switches also proves that the throw before it
        // was contained.
        toggle->onValueChanged.AddCall(recorder, "FailSwitch", &Recorder::FailSwitch);
        toggle->onValueChanged.AddCall(recorder, "Switch", &Recorder::Switch);
    });
    toggle->SetIsOn(false);
    EXPECT_TRUE(heardStates.empty()) << "already off";

    // The stored calls stay silent as well. Had FailSwitch run here, the exception count further
    // down would be 2 instead of 1.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->enabled()) << "the check mark follows a silent change too";
    EXPECT_TRUE(heardStates.empty());
    EXPECT_TRUE(recorder->switches.empty());

    toggle->SetIsOn(false);
    EXPECT_EQ(heardStates, std::vector<bool>{false}) << "heard before SetIsOn returns";
    EXPECT_EQ(recorder->switches, std::vector<bool>{false}) << "a failing call before it stops nothing";
    ASSERT_EQ(t.log().CountType(LogType::Exception), 1);
    EXPECT_NE(t.log().First(LogType::Exception)->stack.find("Recorder.FailSwitch"), std::string::npos);

    // Both stored calls share this target, so both are skipped: switches does not grow, and the
    // exception count is still 1 because FailSwitch did not run again. The listener, which has no
    // target object, still hears the change.
    Object::Destroy(recorder);
    toggle->SetIsOn(true);
    EXPECT_EQ(recorder->switches, std::vector<bool>{false}) << "a destroyed target is skipped";
    EXPECT_EQ(heardStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(t.log().CountType(LogType::Exception), 1);
}

TEST_F(DropdownToggleTest, AToggleBuiltOnShowsItsCheckMarkFromTheFirstFrame) {
    Toggle* toggle = nullptr;
    Load([&](GameObject* canvas) {
        // Built by hand instead of with MakeToggle because the order matters here: state first,
        // then a switched-off mark, then the link between them. The state change had no mark to
        // show, and assigning the graphic field tells the toggle nothing, so it must bring the
        // mark in line when it starts.
        auto* go = MakeRect("Toggle", canvas, {400, 300}, {80, 80});
        go->AddComponent<Image>();
        toggle = go->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(true);
        auto* mark = MakeRect("Checkmark", go, {0, 0}, {60, 60})->AddComponent<Image>();
        mark->SetEnabled(false);  // the builder's own leftover state
        toggle->graphic = mark;   // set after the state
    });
    EXPECT_TRUE(toggle->graphic->enabled());
    // One rebuild means that the mark was switched on early enough for the frame stepped in Load;
    // enabling it later in that frame would leave the count at 0.
    EXPECT_EQ(toggle->graphic->rebuildCount(), 1) << "drawn in the first frame";
}

}  // namespace
