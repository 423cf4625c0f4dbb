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
double drawnPenWidth = 0; // the program's own, as found on its plot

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

// The graph's own share: QCustomPlot replotting and painting the plot already there, nothing else.
// With a pen width, the plot is drawn that wide meanwhile.
void ReplotAlone(benchmark::State &state, double penWidth)
{
    auto *graph = qobject_cast<GraphControl *>(FindControl(panelHandle, PANEL_GRAPH));
    QCPGraph *plot = graph ? graph->plot(plotHandle) : nullptr;
    if (!plot) {
        state.SkipWithError("no plot on the graph");
        return;
    }
    const QPen pen = plot->pen();
    drawnPenWidth = pen.widthF();
    if (penWidth > 0) {
        QPen other = pen;
        other.setWidthF(penWidth);
        plot->setPen(other);
    }
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        graph->replot(QCustomPlot::rpImmediateRefresh); // paints and flushes before it returns
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    plot->setPen(pen);
}

} // namespace

int main(int argc, char **argv)
{
    InitializeBenchmarks(&argc, argv, 1, "0");
    const int commits = 200;
    for (auto *b : {benchmark::RegisterBenchmark("commit to repaint", CommitToRepaint),
                    benchmark::RegisterBenchmark("replot alone", ReplotAlone, 0.0),
                    benchmark::RegisterBenchmark("replot alone, 1.5 px line", ReplotAlone, 1.5)})
        b->Iterations(1)->Repetitions(commits)->UseManualTime();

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

    const Measured &commit = results["commit to repaint"];
    const Measured &replot = results["replot alone"];
    const Measured &wide = results["replot alone, 1.5 px line"];
    const std::string measured = "Up/Down key on the period control until the graph is painted, " +
                                 std::to_string(commits) + " commits, " +
                                 QGuiApplication::platformName().toStdString();
    const std::string error = commit.error.empty() ? replot.error.empty() ? wide.error : replot.error : commit.error;
    if (!error.empty()) {
        PrintRow("commit to repaint", measured, "", "", "", "≤ 2 ms", "failed: " + error);
        return 1;
    }
    const Summary latency = Summarise(commit.seconds);
    PrintRow("commit to repaint", measured, Seconds(latency),
             "the graph's replot and paint alone: " + Seconds(Summarise(replot.seconds)),
             Times(Summarise(Ratios(commit.seconds, replot.seconds))), "≤ 2 ms", AtMost(latency.median, 2e-3));
    PrintRow("commit, reference", "the same replot and paint with the line 1.5 px wide", Seconds(Summarise(wide.seconds)),
             QString::asprintf("as drawn, %g px: ", drawnPenWidth).toStdString() + Seconds(Summarise(replot.seconds)),
             Times(Summarise(Ratios(wide.seconds, replot.seconds))), "—", "—");
    return 0;
}
