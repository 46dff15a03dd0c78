// The open list of a dropdown, the slider, template objects, the grid layout
// and the graphics device name: what a menu screen is built from.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/SystemInfo.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GridLayoutGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

constexpr const char* kScene = "Menu Controls Test";
// What the next scene load should put on the canvas. The scene is registered once, so this is how
// each test supplies its own content.
std::function<void(GameObject*)> g_content;

GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* go = GameObject::Create(name, parent);
    RectTransform::Of(go)->SetAnchoredPosition(at);
    RectTransform::Of(go)->SetSize(size);
    return go;
}

class MenuControlsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The builder reads g_content at the moment the scene loads,
    // not at registration, so one registered scene serves every test.
    static void SetUpTestSuite() {
        SceneManager::RegisterScene(kScene, [] {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto* canvas = GameObject::Create("Canvas");
            if (g_content) g_content(canvas);
        });
    }
    // The content functions hold references to a test's local variables, so the global is emptied
    // as soon as the load returns, and a later load cannot call into a finished test. The builder
    // must therefore run during LoadFirstScene. The step gives the new components their first
    // frame before the test touches them.
    void Load(std::function<void(GameObject*)> content) {
        g_content = std::move(content);
        t.engine().LoadFirstScene(kScene);
        g_content = nullptr;
        t.Step();
    }

    // Builds a 300 by 60 control with options labelled from 0. The indices its change event
    // reports go into heard, so a test can tell a real change from one that stayed silent.
    Dropdown* MakeDropdown(GameObject* canvas, glm::vec2 at, int options) {
        auto* go = MakeRect("Quality", canvas, at, {300, 60});
        go->AddComponent<Image>();
        auto* dropdown = go->AddComponent<Dropdown>();
        for (int i = 0; i < options; ++i) dropdown->AddOptions({"Option " + std::to_string(i)});
        dropdown->onValueChanged.AddListener([this](int index) { heard.push_back(index); });
        return dropdown;
    }

    // A frame lasts 1/32 of a second, which binary floating point holds exactly, so frame times
    // add up without rounding.
    TestEngine t{32.0};
    std::vector<int> heard;
};

TEST_F(MenuControlsTest, AClickOpensTheListAndAnItemPicksItsOptionAndClosesIt) {
    Dropdown* dropdown = nullptr;
    Load([&](GameObject* canvas) { dropdown = MakeDropdown(canvas, {960, 700}, 3); });
    pointer::Click(t, dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    for (int i = 0; i < 3; ++i) {
        GameObject* item = dropdown->ItemObject(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponentInChildren<Text>()->text(), "Option " + std::to_string(i));
        // y grows upwards. The control is centred at 700 and 60 high, so its lower edge is at 670
        // and the items have to lie under that.
        EXPECT_LT(pointer::CentreOf(item).y, 700.0f - 30.0f) << "below the control";
    }
    EXPECT_EQ(dropdown->ItemObject(3), nullptr);

    // Picking an item closes the list, sets the value and reports index 2 once. The item objects
    // are no longer available after that, so ItemObject(0) gives null.
    pointer::Click(t, dropdown->ItemObject(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(dropdown->ItemObject(0), nullptr);

    // The option already selected raises nothing.
    pointer::Click(t, dropdown->gameObject());
    // Choosing the current option again must leave heard with its single entry.
    pointer::Click(t, dropdown->ItemObject(2));
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(MenuControlsTest, TheOpenListCoversTheScreenAndAClickBesideItOnlyClosesIt) {
    Dropdown* dropdown = nullptr;
    Selectable* other = nullptr;
    Load([&](GameObject* canvas) {
        dropdown = MakeDropdown(canvas, {960, 700}, 2);
        // Created after the dropdown, so drawn over it, yet under the list.
        auto* go = MakeRect("Other", canvas, {200, 200}, {200, 200});
        go->AddComponent<Image>();
        other = go->AddComponent<Selectable>();
    });
    pointer::Click(t, dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    // The point is the centre of the other control, so without the open list in front this press
    // would land on it.
    pointer::PressAt(t, {200, 200});
    EXPECT_FALSE(other->isPointerDown()) << "the blocker takes it";
    pointer::Release(t);
    // Checked after the release: a click outside closes the list, keeps the value at 0 and raises
    // no event.
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(MenuControlsTest, ListGoesAboveAControlNearTheBottomAndNeverOpensWhenItCannotTakeTheClick) {
    Dropdown* low = nullptr;
    Load([&](GameObject* canvas) { low = MakeDropdown(canvas, {960, 100}, 4); });
    pointer::Click(t, low->gameObject());
    ASSERT_TRUE(low->IsExpanded());
    for (int i = 0; i < 4; ++i) {
        // The control's upper edge is at 100 + 30 = 130, with too little room below for four
        // items. Each one must lie above that edge and still under the screen's top at 1080.
        EXPECT_GT(pointer::CentreOf(low->ItemObject(i)).y, 130.0f) << i;
        EXPECT_LT(pointer::CentreOf(low->ItemObject(i)).y, 1080.0f) << i;
    }
    EXPECT_GT(pointer::CentreOf(low->ItemObject(0)).y, pointer::CentreOf(low->ItemObject(3)).y) << "first on top";

    // Hiding the control takes the list with it, and showing it again must not bring the list
    // back. The last click then meets a control that is active but not interactable.
    low->gameObject()->SetActive(false);
    EXPECT_FALSE(low->IsExpanded()) << "hidden with its control";
    low->gameObject()->SetActive(true);
    low->interactable = false;
    pointer::Click(t, low->gameObject());
    EXPECT_FALSE(low->IsExpanded());
}

TEST_F(MenuControlsTest, SliderFollowsThePressAndTheDragWithinItsRange) {
    Slider* slider = nullptr;
    std::vector<float> values;
    Load([&](GameObject* canvas) {
        auto* go = MakeRect("Volume", canvas, {960, 540}, {400, 40});
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>();
        slider->fillImage = MakeRect("Fill", go, {0, 0}, {400, 40})->AddComponent<Image>();
        // The fill covers the same area as the slider, so it is left out of pointer hits and the
        // press goes to the slider itself.
        slider->fillImage->raycastTarget = false;
        slider->fillImage->SetType(Image::Type::Filled);
        slider->SetRange(0.0f, 10.0f);
        slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    });
    EXPECT_EQ(slider->value(), 0.0f);
    // The slider is centred at 960 and 400 wide, so it runs from 760 to 1160. 860 is 100 of 400
    // along, a share of 0.25, which in the range 0 to 10 gives 2.5.
    pointer::PressAt(t, {860, 540});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(slider->fillImage->fillAmount(), 0.25f);
    pointer::MoveTo(t, {2000, 540});  // dragged past the end
    t.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    pointer::ReleaseAt(t, {2000, 540});
    // The left end of the slider: if it still followed the pointer, the value would fall to 0.
    pointer::MoveTo(t, {760, 540});  // not pressed: nothing follows
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // Two events for the whole gesture. Staying at the end and releasing there change nothing and
    // so report nothing.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f}));

    // Values are rounded to the nearest whole number from here on: 3.4 becomes 3 and 7.6 becomes
    // 8.
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValueWithoutNotify(7.6f);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    slider->SetRange(0.0f, 5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f) << "clamped into a narrower range";
    // SetValue added the 3. Neither the 8 set without notice nor the 5 forced by the narrower
    // range is reported.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f, 3.0f}));
}

TEST_F(MenuControlsTest, TemplateCopiesAreFreshLastChildrenAtTheGivenCanvasPoint) {
    GameObject* content = nullptr;
    Load([&](GameObject* canvas) {
        content = MakeRect("Content", canvas, {500, 500}, {600, 400});
        MakeRect("Existing", content, {0, 0}, {10, 10});
    });
    // Counts runs of the builder. The differing labels show that it runs anew for each copy
    // instead of cloning the first.
    int built = 0;
    const Prefab tile("Tile", [&](GameObject* root) {
        ++built;
        GameObject::Create("Label", root)->AddComponent<Text>()->SetText("copy " + std::to_string(built));
    });
    GameObject* first = tile.Instantiate(content);
    GameObject* second = tile.Instantiate(content, {20, 30});
    // The existing child plus two copies, with the newest in the last place.
    ASSERT_EQ(content->children().size(), 3u);
    EXPECT_EQ(content->children()[2], second);
    EXPECT_EQ(first->name(), "Tile");
    // The point is taken on the canvas, not relative to the parent: Content sits at (500, 500),
    // yet the copies end up at (0, 0) and (20, 30).
    EXPECT_EQ(RectTransform::WorldPivotOf(first), glm::vec2(0, 0)) << "the origin unless told";
    EXPECT_EQ(RectTransform::WorldPivotOf(second), glm::vec2(20, 30));
    EXPECT_EQ(first->GetComponentInChildren<Text>()->text(), "copy 1");
    EXPECT_EQ(second->GetComponentInChildren<Text>()->text(), "copy 2");
    // A prefab without a builder has nothing to make and throws.
    EXPECT_THROW(Prefab().Instantiate(content), std::logic_error);
}

TEST_F(MenuControlsTest, GridPlacesActiveChildrenInRowsFromTheTopLeftEachFrame) {
    GameObject* grid = nullptr;
    Load([&](GameObject* canvas) {
        grid = MakeRect("Grid", canvas, {960, 540}, {400, 300});
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->cellSize = {100, 50};
        layout->spacing = {10, 20};
        layout->columns = 2;
        for (int i = 0; i < 4; ++i) MakeRect("Cell " + std::to_string(i), grid, {0, 0}, {100, 50});
    });
    // Hidden after the first layout, so the next frame has to close the gap it leaves.
    grid->children()[1]->SetActive(false);
    t.Step();
    // Looks children up by index with the hidden one included, so index 2 is the second cell that
    // is laid out.
    const auto at = [&](int i) { return RectTransform::WorldPivotOf(grid->children()[static_cast<std::size_t>(i)]); };
    // Top-left corner of the grid is (760, 690).
    EXPECT_EQ(at(0), glm::vec2(810, 665));
    // The first cell's centre is (760 + 50, 690 - 25) = (810, 665). The next column is 100 + 10
    // further right, at 920, and the next row 50 + 20 lower, at 595.
    EXPECT_EQ(at(2), glm::vec2(920, 665)) << "the hidden one takes no cell";
    EXPECT_EQ(at(3), glm::vec2(810, 595));
    // Given neither position nor size here. The next frame places it in the fourth cell, since
    // three active children come before it.
    GameObject::Create("Late", grid);
    t.Step();
    EXPECT_EQ(at(4), glm::vec2(920, 595));
}

TEST(SystemInfoTest, TheGraphicsDeviceNameIsTheFrontEndsUntilANewEngineStarts) {
    {
        TestEngine t;
        EXPECT_EQ(SystemInfo::graphicsDeviceName(), SystemInfo::kHeadlessDeviceName);
        SystemInfo::SetGraphicsDeviceName("PowerVR Rogue GE8320");
        EXPECT_EQ(SystemInfo::graphicsDeviceName(), "PowerVR Rogue GE8320");
    }
    // The first engine is gone with its scope. Starting this one must put the default name back
    // without any further call, although the name is read through static functions.
    TestEngine next;
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), SystemInfo::kHeadlessDeviceName);
}

}  // namespace
