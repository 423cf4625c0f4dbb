// A commit on the period control with View > Measurements and View > Spectrum both shown, beside the
// same commit with neither: the time until every graph shown has painted its new frame, in the
// running program with real key events. Beside them their floors, in windows of their own in the same
// process: the same commit written by hand with both views (views_floor.h) and without (commit_floor.h).
// The instructions per commit are counted by running this program again under callgrind.
//
//   bench_measure [BENCHMARK FLAGS]     the rows of the table
//   bench_measure --count N              (under callgrind) N commits with both shown, then N with neither,
//                                        then N of each hand-written one
#include <QApplication>
#include <QMainWindow>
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
#include "views_floor.h"

int program_main(int argc, char *argv[]); // the program's main, renamed for this harness

namespace {

PaintCounter graphPaints, spectrumPaints;
PaintCounter floorPaints, floorSpectrumPaints, plainFloorPaints;
CommitFloor plainFloor;
ViewsFloor viewsFloor;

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

// A period control and the way its next key goes: up and down by turns, so the period stays near 250.
struct Field {
    QWidget *field = nullptr;
    bool up = true;
};
Field programPeriod, floorPeriod, plainFloorPeriod;
bool floorsUp; // the hand-written windows are shown

// One commit on `period`, until `graph` (and `spectrum`, when given) has painted. False if not. With
// `collect`, callgrind counts the commit's instructions.
bool CommitOn(Field &period, PaintCounter &graph, PaintCounter *spectrum, bool collect)
{
    QCoreApplication::processEvents();
    const int paints = graph.paints, spectrumPainted = spectrum ? spectrum->paints : 0;
    const auto start = std::chrono::steady_clock::now();
    const auto painted = [&] { return graph.paints != paints && (!spectrum || spectrum->paints != spectrumPainted); };
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    QTest::keyClick(period.field, period.up ? Qt::Key_Up : Qt::Key_Down);
    while (!painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    period.up = !period.up;
    return painted();
}

// The program's commit, until the waveform's graph (and the spectrum's, when shown) has painted.
bool Commit(bool both, bool collect = false)
{
    return CommitOn(programPeriod, graphPaints, both ? &spectrumPaints : nullptr, collect);
}

// The hand-written commit with both views, until its plot and its spectrum have painted, or without.
bool FloorCommit(bool both, bool collect = false)
{
    return both ? CommitOn(floorPeriod, floorPaints, &floorSpectrumPaints, collect)
                : CommitOn(plainFloorPeriod, plainFloorPaints, nullptr, collect);
}

// The hand-written window about to be committed is made the active one, as a user's is while typing
// into it, outside the time measured. One the display does not activate in time is committed all the
// same.
void ActivateFloor(bool both)
{
    QWidget *window = both ? viewsFloor.commit.window : plainFloor.window;
    if (QGuiApplication::focusWindow() != window->windowHandle()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            fprintf(stderr, "  %s was not activated\n", qPrintable(window->windowTitle()));
    }
    QTest::qWait(50); // as after the program's views are shown or hidden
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
    TimeEachStep(
        state, [both] { return Commit(both); }, "the commit did not repaint every graph shown");
}

void FloorCommitToRepaint(benchmark::State &state, bool both)
{
    if (!floorsUp) {
        state.SkipWithError(viewsFloor.error ? viewsFloor.error : "the hand-written windows did not come up");
        return;
    }
    ActivateFloor(both);
    TimeEachStep(
        state, [both] { return FloorCommit(both); }, "the hand-written commit did not repaint every graph shown");
}

// Under callgrind: `count` commits with both shown, a dump, then as many with neither, a dump; then the
// hand-written commit's, with both views and without.
enum Dump { BothShown, NeitherShown, FloorBoth, FloorPlain, Dumps };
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
    for (const bool both : {true, false}) {
        ActivateFloor(both);
        for (int i = 0; i < 20; i++)
            counted &= FloorCommit(both);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < count; i++)
            counted &= FloorCommit(both, true);
        CALLGRIND_DUMP_STATS_AT(both ? "hand-written commits with both views" : "hand-written commits");
    }
    return counted;
}

// Makes the two hand-written windows beside the program's, their plots as large as its graph: with the
// dock shown (and the spectrum's as large as its spectrum's), and without. False if either is not up.
bool MakeFloors()
{
    runtime::Panel *panel = runtime::FindPanel(panelHandle);
    QWidget *graph = runtime::FindControl(panelHandle, PANEL_GRAPH);
    plainFloor = MakeCommitFloor(graph->size());
    plainFloor.window->resize(panel->window->size());
    plainFloor.window->move(panel->window->geometry().topRight());
    plainFloor.plot->installEventFilter(&plainFloorPaints);
    plainFloor.window->show();
    if (!ShowBoth(true))
        return false;
    viewsFloor = MakeViewsFloor(graph->size(), runtime::FindControl(spectrumHandle, SPECTRUM_GRAPH)->size());
    if (viewsFloor.error)
        return false;
    viewsFloor.commit.window->resize(panel->window->size());
    viewsFloor.commit.window->move(panel->window->geometry().bottomLeft());
    viewsFloor.commit.plot->installEventFilter(&floorPaints);
    viewsFloor.commit.window->show();
    QWidget *spectrum = runtime::FindPanel(spectrumHandle)->window.get();
    viewsFloor.spectrum->resize(spectrum->size());
    viewsFloor.spectrum->move(spectrum->geometry().bottomLeft());
    viewsFloor.spectrumPlot->installEventFilter(&floorSpectrumPaints);
    viewsFloor.spectrum->show();
    floorPeriod.field = viewsFloor.commit.period;
    plainFloorPeriod.field = plainFloor.period;
    floorPeriod.field->setFocus();
    plainFloorPeriod.field->setFocus();
    programPeriod.field->setFocus();
    return QTest::qWaitForWindowExposed(plainFloor.window) && QTest::qWaitForWindowExposed(viewsFloor.commit.window)
           && QTest::qWaitForWindowExposed(viewsFloor.spectrum);
}

std::string Instructions(double count)
{
    return QString::asprintf("%.2f M", count / 1e6).toStdString();
}

std::string Ratio(double ours, double theirs)
{
    return QString::asprintf("%.2f×", ours / theirs).toStdString();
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
                        benchmark::RegisterBenchmark("commit, neither shown", CommitToRepaint, false),
                        benchmark::RegisterBenchmark("hand-written commit, both views", FloorCommitToRepaint, true),
                        benchmark::RegisterBenchmark("hand-written commit", FloorCommitToRepaint, false)})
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
        programPeriod.field = runtime::FindControl(panelHandle, PANEL_NUMT);
        if (panel && graph && programPeriod.field && QTest::qWaitForWindowExposed(panel->window.get())) {
            graph->installEventFilter(&graphPaints);
            floorsUp = MakeFloors();
            QTest::qWait(200); // the first frames settle
            if (counting)
                counted = floorsUp && CountEach(counts);
            else
                RunBenchmarks(results);
        }
        delete plainFloor.window;
        delete viewsFloor.commit.window;
        delete viewsFloor.spectrum;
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
    // What the goal's 1.2× would have to allow the drawing itself, and how far the program is above it.
    const std::string floorWhat =
        "the same commit written by hand in plain Qt with both views (seven labels, the "
        "period by crossings, no fit; the spectrum's line and peak over its kept axes)";
    const std::string againstWhat = "the commit with Measurements and Spectrum shown against the hand-written one";
    const std::string error = !both.error.empty() ? both.error : neither.error;
    if (!error.empty()) {
        PrintRow("commit, measured", measured, "", "", "", "≤ 1.2×", "failed: " + error);
        return 1;
    }
    const Summary ratio = Summarise(Ratios(both.seconds, neither.seconds));
    PrintRow("commit, measured", measured + ", with Measurements and Spectrum shown", Seconds(Summarise(both.seconds)),
             "the same commit with neither shown: " + Seconds(Summarise(neither.seconds)), Times(ratio), "≤ 1.2×",
             AtMost(ratio.median, 1.2));
    const Measured &floorBoth = results["hand-written commit, both views"];
    const Measured &floorPlain = results["hand-written commit"];
    const std::string floorError = !floorBoth.error.empty() ? floorBoth.error : floorPlain.error;
    if (!floorError.empty()) {
        PrintRow("commit, measured, hand-written", floorWhat, "", "", "", "—", "failed: " + floorError);
        return 1;
    }
    PrintRow("commit, measured, hand-written", floorWhat, Seconds(Summarise(floorBoth.seconds)),
             "the hand-written commit without them: " + Seconds(Summarise(floorPlain.seconds)),
             Times(Summarise(Ratios(floorBoth.seconds, floorPlain.seconds))), "—", "—");
    PrintRow("commit, measured, against the hand-written", againstWhat, Seconds(Summarise(both.seconds)),
             "the hand-written commit with both views: " + Seconds(Summarise(floorBoth.seconds)),
             Times(Summarise(Ratios(both.seconds, floorBoth.seconds))), "—", "—");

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
             Ratio(per[BothShown], per[NeitherShown]), "≤ 1.2×", AtMost(per[BothShown] / per[NeitherShown], 1.2));
    PrintRow("commit, instructions, hand-written", "instructions of " + floorWhat, Instructions(per[FloorBoth]),
             "the hand-written commit without them: " + Instructions(per[FloorPlain]),
             Ratio(per[FloorBoth], per[FloorPlain]), "—", "—");
    PrintRow("commit, instructions, against the hand-written", "instructions of " + againstWhat,
             Instructions(per[BothShown]), "the hand-written commit with both views: " + Instructions(per[FloorBoth]),
             Ratio(per[BothShown], per[FloorBoth]), "—", "—");
    return 0;
}
