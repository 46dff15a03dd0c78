/*
 * Walks through the tutorial that the menu opens with "How To Play" and checks the page, the row
 * of dots and the buttons after each move. The pages are counted from 0 and the dots are read as a
 * short string, so "eeFeee" means the third of six pages. The dots are drawn anew when the page
 * changes, which is why their number and their places are checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Others/TutorialSystem.h"
#include "engine/UI/Image.h"
#include "game/menus/MenuScreens.h"

using namespace engine;
using namespace menu_testing;
using engine::testing::Click;

namespace {

class HowToPlayTest : public MenuScreenTest {
protected:
    TutorialSystem& tutorial() { return *FindObjectOfType<TutorialSystem>(); }
    // The dots as drawn: 'F' filled, 'e' empty, in order.
    std::string Dots() {
        std::string row;
        // Dots of the earlier page can still be among the children after they were destroyed, so
        // only living ones enter the row.
        for (GameObject* dot : tutorial().dots->children())
            if (dot->IsAlive()) row += dot->name() == "Filled Dot" ? 'F' : 'e';
        return row;
    }
    // Gives the index of the active page or -1 if there is none. With two active pages the failure
    // is reported here and the later index is returned.
    int PageShown() {
        int shown = -1;
        for (std::size_t i = 0; i < tutorial().displays.size(); ++i)
            if (tutorial().displays[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(HowToPlayTest, OpensFromTheMenuOnlyAndWalksItsPagesToTheFinish) {
    OpenMainMenu(t);
    EXPECT_FALSE(Shown("Tutorial")) << "not on its own";
    int finished = 0;
    // Counts the runs of the finish event: none may come when the last page is reached, and
    // exactly one when it is left.
    tutorial().onFinish->AddListener([&] { ++finished; });

    Click(t, "How To Play");
    ASSERT_TRUE(Shown("Tutorial"));
    ASSERT_EQ(tutorial().displays.size(), 6u);
    EXPECT_EQ(PageShown(), 0);
    EXPECT_EQ(Dots(), "Feeeee");
    EXPECT_FALSE(Shown("Previous"));
    EXPECT_TRUE(Shown("Next"));

    Click(t, "Next");
    Click(t, "Next");
    EXPECT_EQ(PageShown(), 2);
    EXPECT_EQ(Dots(), "eeFeee");
    EXPECT_TRUE(Shown("Previous"));
    Click(t, "Previous");
    EXPECT_EQ(PageShown(), 1);
    EXPECT_EQ(Dots(), "eFeeee");
    EXPECT_EQ(tutorial().dots->children().size(), 6u) << "the old dots are gone once drawn";

    // Page 1 plus four clicks is page 5, the last of the six; the next click after that closes the
    // tutorial.
    for (int page = 1; page < 5; ++page) Click(t, "Next");
    EXPECT_EQ(PageShown(), 5);
    EXPECT_TRUE(Shown("Next")) << "still there on the last page";
    EXPECT_EQ(finished, 0);
    Click(t, "Next");
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(finished, 1);

    Click(t, "How To Play");
    EXPECT_EQ(PageShown(), 0) << "opens again at the first page";
    EXPECT_EQ(Dots(), "Feeeee");
}

TEST_F(HowToPlayTest, TheDotsLineUpInPageOrder) {
    OpenMainMenu(t);
    Click(t, "How To Play");
    // Positions are read only after another frame, so that the layout has placed the dots drawn by
    // the click.
    t.Step();
    std::vector<float> xs;
    for (GameObject* dot : tutorial().dots->children()) xs.push_back(RectTransform::WorldPivotOf(dot).x);
    ASSERT_EQ(xs.size(), 6u);
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
}

}  // namespace
