// A commit on the period control until the graph has painted its new frame, in the running program:
// its own main, panel and callbacks, with real key events, on the display it is given.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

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
QSize frameSize;          // of the fill and copy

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

// The least any repaint of the graph costs this machine: filling a buffer of the graph's size and
// copying it into another, as the replot and the paint do, with both out of the caches (as they are
// after the display server has read the frame). Nothing of the program's runs meanwhile.
void FillAndCopyCold(benchmark::State &state)
{
    QWidget *graph = FindControl(panelHandle, PANEL_GRAPH);
    const QSize size = graph ? graph->size() * graph->devicePixelRatioF() : QSize(800, 450);
    QImage buffer(size, QImage::Format_RGB32), window(size, QImage::Format_RGB32);
    window.fill(Qt::black);
    std::vector<char> elsewhere(64 << 20); // more than the caches hold
    for (auto _ : state) {
        std::fill(elsewhere.begin(), elsewhere.end(), char(state.iterations()));
        benchmark::DoNotOptimize(elsewhere.data());
        const auto start = std::chrono::steady_clock::now();
        buffer.fill(Qt::white);
        QPainter painter(&window);
        painter.drawImage(QPointF(0, 0), buffer);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    frameSize = size;
}

} // namespace

int main(int argc, char **argv)
{
    InitializeBenchmarks(&argc, argv, 1, "0");
    const int commits = 200;
    for (auto *b : {benchmark::RegisterBenchmark("commit to repaint", CommitToRepaint),
                    benchmark::RegisterBenchmark("replot alone", ReplotAlone, 0.0),
                    benchmark::RegisterBenchmark("replot alone, 1.5 px line", ReplotAlone, 1.5),
                    benchmark::RegisterBenchmark("fill and copy, cold", FillAndCopyCold)})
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
    const Measured &floor = results["fill and copy, cold"];
    const std::string measured = "Up/Down key on the period control until the graph is painted, " +
                                 std::to_string(commits) + " commits, " +
                                 QGuiApplication::platformName().toStdString();
    std::string error;
    for (const Measured *measuredRow : {&commit, &replot, &wide, &floor})
        if (error.empty())
            error = measuredRow->error;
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
    PrintRow("commit, reference",
             QString::asprintf("a fill and a copy of a %d×%d frame, out of the caches: this machine's least",
                               frameSize.width(), frameSize.height())
                 .toStdString(),
             Seconds(Summarise(floor.seconds)), "the graph's replot and paint alone: " + Seconds(Summarise(replot.seconds)),
             Times(Summarise(Ratios(floor.seconds, replot.seconds))), "—", "—");
    return 0;
}
