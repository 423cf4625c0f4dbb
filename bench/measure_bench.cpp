// A commit on the period control with View > Measurements and View > Spectrum both shown, beside the
// same commit with neither: the time until every graph shown has painted its new frame, in the
// running program with real key events. The instructions per commit are counted by running this
// program again under callgrind.
//
//   bench_measure [BENCHMARK FLAGS]     the rows of the table
//   bench_measure --count N              (under callgrind) N commits with both shown, then N with neither
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
// With `collect`, callgrind counts the commit's instructions.
bool Commit(bool both, bool collect = false)
{
    static bool up = true;
    QWidget *period = runtime::FindControl(panelHandle, PANEL_NUMT);
    QCoreApplication::processEvents();
    const int paints = graphPaints.paints, spectrum = spectrumPaints.paints;
    const auto start = std::chrono::steady_clock::now();
    const auto painted = [&] { return graphPaints.paints != paints && (!both || spectrumPaints.paints != spectrum); };
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    QTest::keyClick(period, up ? Qt::Key_Up : Qt::Key_Down);
    while (!painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    up = !up;
    return painted();
}

// The repetitions of the two rows interleave, each showing or hiding both first: the main graph is
// resized by the dock, and the next two commits replot it fully (one notes the new view, the second
// keeps its picture), as they do once after the dock is shown. Those two are not measured: the rows
// are of commits as a user makes them with the dock shown, and without.
void CommitToRepaint(benchmark::State &state, bool both)
{
    if (!ShowBoth(both) || !Commit(both) || !Commit(both)) {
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

// Under callgrind: `count` commits with both shown, a dump, then as many with neither, a dump.
enum Dump { BothShown, NeitherShown, Dumps };
bool CountEach(int count)
{
    bool counted = true;
    for (const bool both : {true, false}) {
        counted &= ShowBoth(both);
        for (int i = 0; i < 20; i++) // warm
            counted &= Commit(both);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < count; i++)
            counted &= Commit(both, true);
        CALLGRIND_DUMP_STATS_AT(both ? "commits with both shown" : "commits with neither shown");
    }
    return counted;
}

std::string Instructions(double count)
{
    return QString::asprintf("%.2f M", count / 1e6).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    const bool counting = argc == 3 && std::strcmp(argv[1], "--count") == 0;
    const int counts = counting ? std::atoi(argv[2]) : 50;
    const int commits = 100;
    if (!counting) {
        InitializeBenchmarks(&argc, argv, 1, "0");
        for (auto *b : {benchmark::RegisterBenchmark("commit, Measurements and Spectrum shown", CommitToRepaint, true),
                        benchmark::RegisterBenchmark("commit, neither shown", CommitToRepaint, false)})
            b->Iterations(1)->Repetitions(commits)->UseManualTime();
    }

    char *programArgv[] = {argv[0], nullptr};
    if (!InitRunTime(0, programArgv, 0))
        return 1;
    Collector results;
    bool counted = false;
    QTimer::singleShot(0, [&] {
        runtime::Panel *panel = runtime::FindPanel(panelHandle);
        QWidget *graph = runtime::FindControl(panelHandle, PANEL_GRAPH);
        if (panel && graph && QTest::qWaitForWindowExposed(panel->window.get())) {
            graph->installEventFilter(&graphPaints);
            QTest::qWait(200); // the first frames settle
            if (counting)
                counted = CountEach(counts);
            else
                RunBenchmarks(results);
        }
        QuitUserInterface(0);
    });
    if (program_main(1, programArgv) != 0)
        return 1;
    if (counting)
        return counted ? 0 : 1;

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

    fprintf(stderr, "  instructions: %d commits each under callgrind\n", counts);
    std::string countError;
    const std::vector<double> per = CountUnderCallgrind(argv[0], counts, Dumps, &countError);
    const std::string countedWhat = "instructions per commit, callgrind, " + std::to_string(counts) + " commits each";
    if (per.empty()) {
        PrintRow("commit, instructions", countedWhat, "", "", "", "≤ 1.2×", "failed: " + countError);
        return 1;
    }
    PrintRow("commit, instructions", countedWhat + ", with Measurements and Spectrum shown",
             Instructions(per[BothShown]), "the same commit with neither shown: " + Instructions(per[NeitherShown]),
             QString::asprintf("%.2f×", per[BothShown] / per[NeitherShown]).toStdString(), "≤ 1.2×",
             AtMost(per[BothShown] / per[NeitherShown], 1.2));
    return 0;
}
