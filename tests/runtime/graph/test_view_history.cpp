// The history of a graph's views, without a graph: what Back and Forward go through.
#include <gtest/gtest.h>

#include "graph/view_history.h"

using runtime::GraphView;
using runtime::ViewHistory;

namespace {

GraphView view(double left)
{
    return GraphView{false, {left, left + 10}, {-1, 1}};
}

double shownLeft(const ViewHistory &history)
{
    return history.current().allData ? -1 : history.current().x.lower;
}

TEST(ViewHistory, BackAndForwardGoThroughTheViewsChosenAfterAllTheData)
{
    ViewHistory history;
    EXPECT_TRUE(history.current().allData);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    history.record(view(10), 0, 0);
    history.record(view(20), 0, 1);
    EXPECT_EQ(shownLeft(history), 20);
    history.goBack();
    EXPECT_EQ(shownLeft(history), 10);
    history.goBack();
    EXPECT_TRUE(history.current().allData);
    EXPECT_FALSE(history.canGoBack());
    history.goBack(); // nothing further back
    EXPECT_TRUE(history.current().allData);
    history.goForward();
    history.goForward();
    EXPECT_EQ(shownLeft(history), 20);
    EXPECT_FALSE(history.canGoForward());
}

TEST(ViewHistory, ANewViewAfterGoingBackForgetsTheStepsForward)
{
    ViewHistory history;
    history.record(view(10), 0, 0);
    history.record(view(20), 0, 1);
    history.goBack();
    history.record(view(30), 0, 2);
    EXPECT_FALSE(history.canGoForward());
    history.goBack();
    EXPECT_EQ(shownLeft(history), 10);
}

TEST(ViewHistory, StepsOfOneGestureMakeOneView)
{
    const std::int64_t within = ViewHistory::oneGestureMilliseconds - 1;
    const struct {
        const char *what;
        int firstKey, secondKey;
        std::int64_t apart;
        bool merged;
    } cases[] = {
        {"the same key soon after", 7, 7, within, true},
        {"the same key too late", 7, 7, ViewHistory::oneGestureMilliseconds, false},
        {"another key", 7, 8, 1, false},
        {"drags never merge", 0, 0, 1, false},
    };
    for (const auto &c : cases) {
        ViewHistory history;
        history.record(view(10), c.firstKey, 1000);
        history.record(view(20), c.secondKey, 1000 + c.apart);
        EXPECT_EQ(shownLeft(history), 20) << c.what;
        history.goBack();
        EXPECT_EQ(shownLeft(history), c.merged ? -1 : 10) << c.what;
    }
}

TEST(ViewHistory, AllTheDataIsAStepUnlessItIsShownAlready)
{
    ViewHistory history;
    history.showAllData(false);
    EXPECT_FALSE(history.canGoBack()) << "all the data is shown already";

    history.record(view(10), 5, 0);
    history.showAllData(true);
    EXPECT_TRUE(history.current().allData);
    // The next step of the same key is a view of its own, not merged into all the data.
    history.record(view(20), 5, 1);
    history.goBack();
    EXPECT_TRUE(history.current().allData);
    history.goBack();
    EXPECT_EQ(shownLeft(history), 10);

    // Shown as a step of the history, all the data but a view of the user's on the axes: a new step.
    ViewHistory moved;
    moved.showAllData(true);
    EXPECT_TRUE(moved.canGoBack());
}

TEST(ViewHistory, GoingBackAndForthEndsAGesture)
{
    ViewHistory history;
    history.record(view(10), 0, 0);
    history.record(view(20), 5, 10);
    history.goBack();
    history.goForward();
    history.record(view(30), 5, 20);
    history.goBack();
    EXPECT_EQ(shownLeft(history), 20);
}

} // namespace
