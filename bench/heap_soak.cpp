// The heap over a long session of mixed actions in the running program, past the undo history's cap:
// the heap in use (malloc's own count, not pages) grows while the history fills, by about one step
// of samples and names per action, and must stop growing once the history holds its most steps.
//
//   bench_heap_soak     a row of the table: the growth per action until the history is full, and after
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "core/panel_table.h"
#include "ondavel_panel.h"
#include "table.h"

int program_main(int argc, char *argv[]); // the program's main, renamed for this harness

namespace {

// The history's cap, as the Edit menu promises at least a tenth of it.
constexpr int undoCap = 1000;

double HeapInUse()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

QWidget *Control(int control)
{
    return runtime::FindControl(panelHandle, control);
}

// One of the actions a user mixes, each a step of the history: a commit on a field by the keys, the
// noise box by Space, Generate and New Noise by their shortcuts.
void Act(int i)
{
    QWidget *window = runtime::FindPanel(panelHandle)->window.get();
    switch (i % 5) {
    case 0:
        QTest::keyClick(Control(PANEL_NUMT), (i / 5) % 2 ? Qt::Key_Down : Qt::Key_Up);
        break;
    case 1:
        QTest::keyClick(Control(PANEL_NUMAMPLITUDE), (i / 5) % 2 ? Qt::Key_Down : Qt::Key_Up);
        break;
    case 2:
        QTest::keyClick(Control(PANEL_CHKNOISE), Qt::Key_Space);
        break;
    case 3:
        QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
        break;
    case 4:
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        break;
    }
    QCoreApplication::processEvents();
}

// The heap in use after every `every` actions.
struct Soak {
    std::vector<double> heap;
    bool ran = false;
};
constexpr int every = 250;
constexpr int actions = 21000;
// Growth past this is no longer the history filling: a few steps' worth.
constexpr double settled = 64 * 1024;

} // namespace

int main(int argc, char *argv[])
{
    (void)argc;
    char *programArgv[] = {argv[0], nullptr};
    if (!InitRunTime(0, programArgv, 0))
        return 1;
    Soak soak;
    QTimer::singleShot(0, [&] {
        runtime::Panel *panel = runtime::FindPanel(panelHandle);
        if (panel && QTest::qWaitForWindowExposed(panel->window.get())) {
            for (int i = 0; i < actions; i++) {
                if (i % every == 0)
                    soak.heap.push_back(HeapInUse());
                Act(i);
                if (i % 5000 == 4999)
                    fprintf(stderr, "  %d actions, heap in use %.2f MiB\n", i + 1, HeapInUse() / 1048576);
            }
            soak.heap.push_back(HeapInUse());
            soak.ran = true;
        }
        QuitUserInterface(0);
    });
    if (program_main(1, programArgv) != 0 || !soak.ran) {
        PrintRow("soak, heap", "heap in use over mixed actions", "", "", "", "flat past the cap", "failed: no window");
        return 1;
    }
    // The first checkpoint after which the heap never grows by more than a few steps again.
    const std::vector<double> &heap = soak.heap;
    size_t flat = 0;
    for (size_t at = heap.size(); at-- > 0;) {
        double highest = heap[at];
        for (size_t later = at; later < heap.size(); later++)
            highest = std::max(highest, heap[later]);
        if (highest - heap[at] > settled)
            break;
        flat = at;
    }
    const int flatFrom = int(flat) * every, last = int(heap.size() - 1) * every;
    const double filling = flat > 0 ? (heap[flat] - heap[0]) / flatFrom : 0;
    const double after = (heap.back() - heap[flat]) / std::max(1, last - flatFrom);
    char ours[160], baseline[160];
    snprintf(ours, sizeof ours, "%+.2f B per action over the last %d actions (%.2f → %.2f MiB)", after, last - flatFrom,
             heap[flat] / 1048576, heap.back() / 1048576);
    snprintf(baseline, sizeof baseline, "%.0f B per action for the first %d actions, until the history is full",
             filling, flatFrom);
    // A leak of one small allocation per action would be 32 B or more; the history's steps hold 4 KB.
    PrintRow("soak, heap",
             "heap in use over " + std::to_string(actions)
                 + " mixed commits, noise, Generate and New Noise: the undo history fills to its "
                 + std::to_string(undoCap) + " steps, then stays",
             ours, baseline, "—", "≤ 8 B per action once full, full by 3,000 actions",
             after <= 8 && flatFrom <= 3 * undoCap ? "met" : "MISSED");
    return 0;
}
