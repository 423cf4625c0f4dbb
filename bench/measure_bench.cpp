// A commit on the period control with View > Measurements and View > Spectrum both shown, beside the
// same commit with neither: the time until every graph shown has painted its new frame, in the
// running program with real key events.
//
//   bench_measure [BENCHMARK FLAGS]
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <string>

#include "collector.h"
#include "core/panel_table.h"
#include "ondavel_panel.h"
#include "paint_counter.h"
#include "table.h"

int program_main(int argc, char *argv[]); // the program's main, renamed for this harness

namespace {

PaintCounter graphPaints, spectrumPaints;

// Shows or hides both, as the View menu and the close buttons do, outside the time measured: false
// when the spectrum's window never came up.
bool ShowBoth(bool shown)
{
    static bool watching = false;
    if (shown) {
        mnuMeasurements(0, 0, nullptr, panelHandle);
        mnuSpectrum(0, 0, nullptr, panelHandle);
        if (!watching && spectrumHandle > 0) {
            runtime::FindControl(spectrumHandle, SPECTRUM_GRAPH)->installEventFilter(&spectrumPaints);
            watching = true;
        }
        if (spectrumHandle <= 0 || !QTest::qWaitForWindowExposed(runtime::FindPanel(spectrumHandle)->window.get()))
            return false;
    } else {
        if (measurementsHandle > 0)
            HidePanel(measurementsHandle);
        if (spectrumHandle > 0)
            HidePanel(spectrumHandle);
    }
    runtime::FindPanel(panelHandle)->window->activateWindow();
    QTest::qWait(50); // what showing or hiding left to draw is drawn before the time starts
    return true;
}

// One commit, until the waveform's graph (and the spectrum's, when shown) has painted. False if not.
bool Commit(bool both)
{
    static bool up = true;
    QWidget *period = runtime::FindControl(panelHandle, PANEL_NUMT);
    QCoreApplication::processEvents();
    const int paints = graphPaints.paints, spectrum = spectrumPaints.paints;
    const auto start = std::chrono::steady_clock::now();
    const auto painted = [&] { return graphPaints.paints != paints && (!both || spectrumPaints.paints != spectrum); };
    QTest::keyClick(period, up ? Qt::Key_Up : Qt::Key_Down);
    while (!painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    up = !up;
    return painted();
}

void CommitToRepaint(benchmark::State &state, bool both)
{
    if (!ShowBoth(both)) {
        state.SkipWithError("the spectrum's window did not come up");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Commit(both)) {
            state.SkipWithError("the commit did not repaint every graph shown");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int commits = 100;
    InitializeBenchmarks(&argc, argv, 1, "0");
    for (auto *b : {benchmark::RegisterBenchmark("commit, Measurements and Spectrum shown", CommitToRepaint, true),
                    benchmark::RegisterBenchmark("commit, neither shown", CommitToRepaint, false)})
        b->Iterations(1)->Repetitions(commits)->UseManualTime();

    char *programArgv[] = {argv[0], nullptr};
    if (!InitRunTime(0, programArgv, 0))
        return 1;
    Collector results;
    QTimer::singleShot(0, [&] {
        runtime::Panel *panel = runtime::FindPanel(panelHandle);
        QWidget *graph = runtime::FindControl(panelHandle, PANEL_GRAPH);
        if (panel && graph && QTest::qWaitForWindowExposed(panel->window.get())) {
            graph->installEventFilter(&graphPaints);
            QTest::qWait(200); // the first frames settle
            RunBenchmarks(results);
        }
        QuitUserInterface(0);
    });
    if (program_main(1, programArgv) != 0)
        return 1;

    const Measured &both = results["commit, Measurements and Spectrum shown"];
    const Measured &neither = results["commit, neither shown"];
    const std::string measured = "Up/Down key on the period control until every graph shown is painted, "
                                 + std::to_string(commits) + " commits each, "
                                 + QGuiApplication::platformName().toStdString();
    const std::string error = !both.error.empty() ? both.error : neither.error;
    if (!error.empty()) {
        PrintRow("commit, measured", measured, "", "", "", "≤ 1.2×", "failed: " + error);
        return 1;
    }
    const Summary ratio = Summarise(Ratios(both.seconds, neither.seconds));
    PrintRow("commit, measured", measured + ", with Measurements and Spectrum shown", Seconds(Summarise(both.seconds)),
             "the same commit with neither shown: " + Seconds(Summarise(neither.seconds)), Times(ratio), "≤ 1.2×",
             AtMost(ratio.median, 1.2));
    return 0;
}
