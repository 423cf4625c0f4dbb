// The history of the views a graph showed: all the data at first, then each view the user chose, as
// Back and Forward go through them. Plain values, no widgets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

struct AxisRange {
    double lower = 0, upper = 0;
    bool operator==(const AxisRange &other) const { return lower == other.lower && upper == other.upper; }
};

struct GraphView {
    bool allData = true; // follows the data, whatever it is; the ranges mean nothing then
    AxisRange x, y;
};

class ViewHistory
{
public:
    // Steps of one kind closer together than this make one view: a wheel turned notch by notch, a
    // key held down.
    static constexpr std::int64_t oneGestureMilliseconds = 500;

    const GraphView &current() const { return views[at]; }
    bool canGoBack() const { return at > 0; }
    bool canGoForward() const { return at + 1 < views.size(); }
    void goBack();
    void goForward();

    // All the data, as a new step unless it is what is shown already (showingUserView false).
    void showAllData(bool showingUserView);
    // The view a gesture of the user left, as a step one past the view shown (a step back and then a
    // new view forgets the steps forward). Steps with the same nonzero mergeKey within
    // oneGestureMilliseconds of one another (nowMilliseconds, any steady clock) make one step.
    void record(const GraphView &view, int mergeKey, std::int64_t nowMilliseconds);

private:
    void push(const GraphView &view);

    std::vector<GraphView> views{GraphView{}};
    std::size_t at = 0;
    int lastMergeKey = 0; // of the last step, while the next may still merge with it
    std::int64_t lastStepAt = 0;
};

} // namespace runtime
