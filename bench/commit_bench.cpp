// A commit on the period control until the graph has painted its new frame, in the running program:
// its own main, panel and callbacks, with real key events, on the display it is given.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "collector.h"
#include "ondavel_panel.h"
#include "runtime_qt.h"
#include "table.h"

int program_main(int argc, char *argv[]); // the program's main, renamed for this harness

namespace {

// Counts the paint events a widget has received; seen after the event loop returns, a paint is
// complete and its frame flushed to the window.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints++;
        return false;
    }
};

PaintCounter graphPaints;

void CommitToRepaint(benchmark::State &state)
{
    static bool up = true;
    QWidget *period = FindControl(panelHandle, PANEL_NUMT);
    for (auto _ : state) {
        // Whatever the previous commit left to do is done before the clock starts.
        QCoreApplication::processEvents();
        const int paints = graphPaints.paints;
        const int plot = plotHandle;
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(period, up ? Qt::Key_Up : Qt::Key_Down);
        auto end = start;
        while (graphPaints.paints == paints && end - start < std::chrono::seconds(5)) {
            QCoreApplication::processEvents();
            end = std::chrono::steady_clock::now();
        }
        up = !up;
        if (graphPaints.paints == paints || plotHandle == plot) {
            state.SkipWithError("the commit did not repaint the graph with a new plot");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

} // namespace

int main(int argc, char **argv)
{
    InitializeBenchmarks(&argc, argv, 1, "0");
    const int commits = 200;
    benchmark::RegisterBenchmark("commit to repaint", CommitToRepaint)
        ->Iterations(1)
        ->Repetitions(commits)
        ->UseManualTime();

    char *programArgv[] = {argv[0], nullptr};
    if (!InitRunTime(0, programArgv, 0))
        return 1;
    Collector results;
    QTimer::singleShot(0, [&] {
        Panel *panel = FindPanel(panelHandle);
        QWidget *graph = FindControl(panelHandle, PANEL_GRAPH);
        if (panel && graph && QTest::qWaitForWindowExposed(panel->window.get())) {
            graph->installEventFilter(&graphPaints);
            QTest::qWait(200); // the first frames settle
            RunBenchmarks(results);
        }
        QuitUserInterface(0);
    });
    if (program_main(1, programArgv) != 0)
        return 1;

    const Measured &m = results["commit to repaint"];
    const std::string measured = "Up/Down key on the period control until the graph is painted, " +
                                 std::to_string(commits) + " commits, " +
                                 QGuiApplication::platformName().toStdString();
    if (!m.error.empty()) {
        PrintRow("commit to repaint", measured, "", "", "", "≤ 2 ms", "failed: " + m.error);
        return 1;
    }
    const Summary latency = Summarise(m.seconds);
    PrintRow("commit to repaint", measured, Seconds(latency), "—", "—", "≤ 2 ms", AtMost(latency.median, 2e-3));
    return 0;
}
