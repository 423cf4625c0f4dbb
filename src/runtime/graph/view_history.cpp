// The history of a graph's views.
#include "graph/view_history.h"

namespace runtime {

void ViewHistory::goBack()
{
    if (canGoBack())
        at--;
    // Otherwise a quick next gesture with the same key would overwrite the view just returned to.
    lastMergeKey = 0;
}

void ViewHistory::goForward()
{
    if (canGoForward())
        at++;
    lastMergeKey = 0;
}

void ViewHistory::showAllData(bool showingUserView)
{
    if (!views[at].allData || showingUserView)
        push(GraphView{});
    lastMergeKey = 0;
}

void ViewHistory::record(const GraphView &view, int mergeKey, std::int64_t nowMilliseconds)
{
    // An all-data view is never overwritten, so Back can still reach it.
    const bool sameGesture = mergeKey != 0 && mergeKey == lastMergeKey
                             && nowMilliseconds - lastStepAt < oneGestureMilliseconds && !views[at].allData;
    lastMergeKey = mergeKey;
    // Updated on merging too: steps at 0, 400 and 800 ms make one.
    lastStepAt = nowMilliseconds;
    if (sameGesture)
        views[at] = view;
    else
        push(view);
}

void ViewHistory::push(const GraphView &view)
{
    // With at 1 of 4 views, two stay and the new one becomes index 2.
    views.resize(at + 1);
    views.push_back(view);
    at++;
}

} // namespace runtime
