// A commit on the period control until the graph has painted its new frame, in the running program:
// its own main, panel and callbacks, with real key events, on the display it is given; beside it the
// same commit written by hand (commit_floor.h), its floor, in a window of its own in the same
// process, and the commit with a reference shown. Then the soak: the process's memory over many
// commits and over many loads and saves through the file dialogs. The instructions per commit are
// counted by running this program again under callgrind.
//
//   bench_commit [BENCHMARK FLAGS]     the rows of the table
//   bench_commit --count N              (under callgrind) N commits, then N replots alone
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMainWindow>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QWheelEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "collector.h"
#include "commit_floor.h"
#include "core/first_frame.h"
#include "core/panel_table.h"
#include "graph/graph_control.h"
#include "ondavel_panel.h"
#include "paint_counter.h"
#include "reference_floor.h"
#include "table.h"

int program_main(int argc, char *argv[]); // the program's main, renamed for this harness

namespace {

PaintCounter graphPaints;
PaintCounter floorPaints;
CommitFloor handWritten;
QString referencePath;    // a data file the commits with a reference compare with
double drawnPenWidth = 0; // the program's own, as found on its plot
QSize frameSize;          // of the fill and copy

runtime::GraphControl *Graph()
{
    return qobject_cast<runtime::GraphControl *>(runtime::FindControl(panelHandle, PANEL_GRAPH));
}

// The window of the commit about to be made is the active one, as a user's is while typing into it:
// its keys' shortcut events go to its focus widget. Before the commit is measured. A window the
// display does not activate in time (just after a dialog, on a busy machine) is committed in all the
// same: the commit's row would rather have one commit less like the others than none.
bool Activate(QWidget *window)
{
    if (QGuiApplication::focusWindow() != window->windowHandle()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            fprintf(stderr, "  %s was not activated\n", qPrintable(window->windowTitle()));
    }
    return true;
}

// One commit: Up or Down on the period control, until the graph has painted the new plot. False if
// it never did.
// With `full`, the graph is told first that its look changed, so that the commit replots everything
// as every commit did before a commit redrew only the plots: the same commit, measured side by side.
bool Commit(bool collect = false, bool full = false)
{
    static bool up = true;
    QWidget *period = runtime::FindControl(panelHandle, PANEL_NUMT);
    if (!Activate(period->window()))
        return false;
    if (full) {
        QEvent changed(QEvent::ModifiedChange);
        QCoreApplication::sendEvent(Graph(), &changed);
    }
    // Whatever the previous commit left to do is done first.
    QCoreApplication::processEvents();
    const int paints = graphPaints.paints;
    const int plot = plotHandle;
    const auto start = std::chrono::steady_clock::now();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    QTest::keyClick(period, up ? Qt::Key_Up : Qt::Key_Down);
    while (graphPaints.paints == paints && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    up = !up;
    return graphPaints.paints != paints && plotHandle != plot;
}

// The same commit on the hand-written window: Up or Down on its period spin box until its plot has painted.
bool FloorCommit(bool collect = false)
{
    static bool up = true;
    if (!Activate(handWritten.window))
        return false;
    QCoreApplication::processEvents();
    const int paints = floorPaints.paints;
    const auto start = std::chrono::steady_clock::now();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    QTest::keyClick(handWritten.period, up ? Qt::Key_Up : Qt::Key_Down);
    while (floorPaints.paints == paints && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    up = !up;
    return floorPaints.paints != paints;
}

// A period typed over the field's text, then Enter, until `paints` has grown: the program's commit or
// the hand-written one's.
bool TypedCommit(QAbstractSpinBox *field, PaintCounter &paints, bool collect)
{
    if (!Activate(field->window()))
        return false;
    QCoreApplication::processEvents();
    auto *spinBox = qobject_cast<QDoubleSpinBox *>(field);
    field->selectAll();
    QTest::keyClicks(field, spinBox && spinBox->value() == 125 ? QStringLiteral("250") : QStringLiteral("125"));
    QCoreApplication::processEvents();
    const int before = paints.paints;
    const auto start = std::chrono::steady_clock::now();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    QTest::keyClick(field, Qt::Key_Return);
    while (paints.paints == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    return paints.paints != before;
}

// A view change on the graph with whatever it shows, until the graph has painted: a pan step (a left
// drag of a few pixels, left and right in turn) or a wheel zoom step (in and out in turn) over the
// middle of the plotting area.
bool ViewStep(bool wheel, bool collect)
{
    static bool forth = true;
    runtime::GraphControl *graph = Graph();
    if (!Activate(graph->window()))
        return false;
    QCoreApplication::processEvents();
    const QPoint middle = graph->axisRect()->rect().center();
    const int paints = graphPaints.paints;
    const auto start = std::chrono::steady_clock::now();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    if (wheel) {
        QWheelEvent step(middle, graph->mapToGlobal(middle), QPoint(), QPoint(0, forth ? 120 : -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(graph, &step);
    } else {
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseMove(graph, middle + QPoint(forth ? 12 : -12, 0));
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, middle + QPoint(forth ? 12 : -12, 0));
    }
    while (graphPaints.paints == paints && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    forth = !forth;
    return graphPaints.paints != paints;
}

void CommitToRepaint(benchmark::State &state, bool full)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Commit(false, full)) {
            state.SkipWithError("the commit did not repaint the graph with a new plot");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void FloorCommitToRepaint(benchmark::State &state)
{
    TimeEachStep(
        state, [] { return FloorCommit(); }, "the hand-written commit did not repaint its plot");
}

bool ShowReference();
bool ClearReference();

// With the reference shown (File > Compare With), kept over the commit: the comparison recomputed, the
// summary on the status line. Shown and cleared around each measured commit, with commits between
// that are not measured, so that each commit measured, here and in the other rows, finds the graph as
// a run of commits leaves it.
void ReferenceCommitToRepaint(benchmark::State &state)
{
    for (auto _ : state) {
        if (!ShowReference() || !Commit() || !Commit()) {
            state.SkipWithError("the reference was not shown");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!Commit()) {
            state.SkipWithError("the commit did not repaint the graph with a new plot");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ClearReference() || !Commit() || !Commit()) {
            state.SkipWithError("the reference was not cleared");
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The floor of the commit with a reference: the hand-written commit with the same reference drawn by
// hand (reference_floor.h), in a window of its own.

ReferenceFloor referenceFloor;

// The hand-written commit on that window. Its plot's paints are counted with the other's: one window
// commits at a time.
bool ReferenceFloorCommit(bool collect = false)
{
    const CommitFloor plain = handWritten;
    handWritten = referenceFloor.commit;
    const bool painted = FloorCommit(collect);
    handWritten = plain;
    return painted;
}

void ReferenceFloorCommitToRepaint(benchmark::State &state)
{
    TimeEachStep(
        state, [] { return ReferenceFloorCommit(); },
        "the hand-written commit with a reference did not repaint its plot");
}

// Made and shown below the program's window, its plot as large as the program's graph; false if it
// was not shown.
bool ShowReferenceFloor(QWidget *window, QSize plotSize)
{
    referenceFloor = MakeReferenceFloor(plotSize, referencePath);
    if (referenceFloor.error) {
        fprintf(stderr, "  %s\n", referenceFloor.error);
        return false;
    }
    referenceFloor.commit.window->resize(window->size());
    referenceFloor.commit.window->move(window->geometry().bottomLeft());
    referenceFloor.commit.window->show();
    referenceFloor.commit.plot->installEventFilter(&floorPaints);
    referenceFloor.commit.period->setFocus();
    return QTest::qWaitForWindowExposed(referenceFloor.commit.window);
}

// The graph's own share: QCustomPlot replotting everything and painting it, the plot already there,
// nothing else (a commit redraws only the plot over what the axes and grid left).
void ReplotOnce(bool collect = false)
{
    QCoreApplication::processEvents();
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    Graph()->replotFully(QCustomPlot::rpImmediateRefresh); // paints and flushes before it returns
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
}

// With a pen width, the plot is drawn that wide meanwhile.
void ReplotAlone(benchmark::State &state, double penWidth)
{
    runtime::GraphControl *graph = Graph();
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
        ReplotOnce();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    plot->setPen(pen);
}

// What filling the graph's frame and copying it out costs this machine from warm caches, as the
// replot clears its buffer and the paint copies it to the window. Nothing of the program's runs.
void FillAndCopy(benchmark::State &state)
{
    QWidget *graph = Graph();
    const QSize size = graph ? graph->size() * graph->devicePixelRatioF() : QSize(800, 450);
    QImage buffer(size, QImage::Format_RGB32), window(size, QImage::Format_RGB32);
    window.fill(Qt::black);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        buffer.fill(Qt::white);
        QPainter painter(&window);
        painter.drawImage(QPointF(0, 0), buffer);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    frameSize = size;
}

// ---------------------------------------------------------------------------------------------------
// The soak

double ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Runs `open`, which opens a file dialog, and answers it with `path`, as a user would: the name typed
// into the dialog, then its accept button. False if no dialog came.
template <typename Open> bool AnswerDialog(Open open, const QString &path)
{
    bool answered = false; // the dialog runs its own event loop, in which this timer fires
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        answered = true;
        dialog->selectFile(path);
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
            for (QAbstractButton *accept : buttons->buttons())
                if (buttons->buttonRole(accept) == QDialogButtonBox::AcceptRole)
                    QTest::mouseClick(accept, Qt::LeftButton);
    });
    poll.start(0);
    open();
    return answered;
}

// Clicks `button` and answers the file dialog it opens with `path`.
bool ThroughDialog(const char *button, const QString &path)
{
    runtime::Panel *panel = runtime::FindPanel(panelHandle);
    auto *push = panel ? panel->window->findChild<QPushButton *>(QString::fromLatin1(button)) : nullptr;
    return push && AnswerDialog([push] { QTest::mouseClick(push, Qt::LeftButton); }, path);
}

// File > Compare With, the reference file chosen in its dialog; false if no reference came.
bool ShowReference()
{
    return AnswerDialog([] { mnuCompare_with(0, 0, nullptr, panelHandle); }, referencePath) && reference.count > 0;
}

// Edit > Clear Reference.
bool ClearReference()
{
    mnuClear_reference(0, 0, nullptr, panelHandle);
    return reference.count == 0;
}

// A reference of the program's length to compare with: a sine of another period.
QString WriteReference(const QString &directory)
{
    const QString path = directory + QStringLiteral("/reference.dat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    for (int i = 0; i < SAMPLE_COUNT; i++)
        file.write(QByteArray::number(std::sin(2 * M_PI * i / 200.0), 'g', 17) + '\n');
    return file.error() == QFileDevice::NoError ? path : QString();
}

struct Soak {
    // Before the first commit (the undo history empty), after 1,000 (when its 1,000 steps are full), after 10,000.
    double commitsStart = 0, commitsBase = 0, commitsEnd = 0;
    double cyclesBase = 0, cyclesEnd = 0; // after the first 100 saves and loads (the dialog's first use), after 1,000
    int commits = 0, cycles = 0;
    std::string error;
};

Soak RunSoak(const QString &directory)
{
    Soak soak;
    soak.commitsStart = ResidentBytes();
    for (; soak.commits < 10000; soak.commits++) {
        if (soak.commits == 1000)
            soak.commitsBase = ResidentBytes();
        if (!Commit()) {
            soak.error = "a commit did not repaint the graph";
            return soak;
        }
    }
    soak.commitsEnd = ResidentBytes();
    const QString path = directory + QStringLiteral("/soak.dat");
    for (; soak.cycles < 1000; soak.cycles++) {
        if (soak.cycles == 100)
            soak.cyclesBase = ResidentBytes();
        QFile::remove(path); // a new file each time: no question whether to replace it
        if (!ThroughDialog("saveButton", path) || !QFile::exists(path) || !ThroughDialog("openButton", path)) {
            soak.error = "a save or load through the dialog did not happen";
            return soak;
        }
        if (soak.cycles % 200 == 199)
            fprintf(stderr, "  %d saves and loads\n", soak.cycles + 1);
    }
    soak.cyclesEnd = ResidentBytes();
    QFile::remove(path);
    return soak;
}

std::string Growth(double base, double end)
{
    return QString::asprintf("%+.2f MiB (%.1f → %.1f MiB)", (end - base) / 1048576, base / 1048576, end / 1048576)
        .toStdString();
}

// ---------------------------------------------------------------------------------------------------
// Instructions, counted by callgrind in a run of this program of its own

// The dumps callgrind writes, in the order taken: what each counted.
enum Dump {
    Commits,
    FullCommits,
    Replots,
    FloorCommits,
    ReferenceCommits,
    TypedCommits,
    FloorTypedCommits,
    ReferenceFloorCommits, // the hand-written commit with a reference
    FloorCommitsAgain,     // and without, beside it
    PanSteps,              // a drag's pan step with the reference shown
    WheelSteps,            // and a wheel's zoom step
    Dumps
};

struct Counted {
    double per[Dumps] = {}; // instructions per commit (or replot) of each dump
    std::string error;
};

Counted CountInstructions(const char *self, int count)
{
    Counted counted;
    const std::vector<double> per = CountUnderCallgrind(self, count, Dumps, &counted.error);
    for (size_t dump = 0; dump < per.size(); dump++)
        counted.per[dump] = per[dump];
    return counted;
}

// Under callgrind: each kind of commit `count` times, each kind a dump of its own (Dump's order).
bool CountEachKind(int count)
{
    bool counted = true;
    for (int i = 0; i < 20; i++) // warm
        counted &= Commit() && FloorCommit();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < count; i++)
        counted &= Commit(true);
    CALLGRIND_DUMP_STATS_AT("commits");
    for (int i = 0; i < count; i++)
        counted &= Commit(true, true);
    CALLGRIND_DUMP_STATS_AT("full commits");
    for (int i = 0; i < count; i++)
        ReplotOnce(true);
    CALLGRIND_DUMP_STATS_AT("replots");
    for (int i = 0; i < count; i++)
        counted &= FloorCommit(true);
    CALLGRIND_DUMP_STATS_AT("hand-written commits");
    counted &= ShowReference();
    for (int i = 0; i < 20; i++)
        counted &= Commit();
    for (int i = 0; i < count; i++)
        counted &= Commit(true);
    CALLGRIND_DUMP_STATS_AT("commits with a reference");
    counted &= ClearReference();
    auto *period = qobject_cast<QAbstractSpinBox *>(runtime::FindControl(panelHandle, PANEL_NUMT));
    auto *floorPeriod = qobject_cast<QAbstractSpinBox *>(handWritten.period);
    for (int i = 0; i < 20; i++)
        counted &= TypedCommit(period, graphPaints, false) && TypedCommit(floorPeriod, floorPaints, false);
    for (int i = 0; i < count; i++)
        counted &= TypedCommit(period, graphPaints, true);
    CALLGRIND_DUMP_STATS_AT("typed commits");
    for (int i = 0; i < count; i++)
        counted &= TypedCommit(floorPeriod, floorPaints, true);
    CALLGRIND_DUMP_STATS_AT("typed hand-written commits");
    for (int i = 0; i < 20; i++)
        counted &= ReferenceFloorCommit() && FloorCommit();
    for (int i = 0; i < count; i++)
        counted &= ReferenceFloorCommit(true);
    CALLGRIND_DUMP_STATS_AT("hand-written commits with a reference");
    for (int i = 0; i < count; i++)
        counted &= FloorCommit(true);
    CALLGRIND_DUMP_STATS_AT("hand-written commits, again");
    counted &= ShowReference();
    for (int i = 0; i < 10; i++)
        counted &= Commit() && ViewStep(false, false) && ViewStep(true, false);
    for (int i = 0; i < count; i++)
        counted &= ViewStep(false, true);
    CALLGRIND_DUMP_STATS_AT("pan steps with a reference");
    for (int i = 0; i < count; i++)
        counted &= ViewStep(true, true);
    CALLGRIND_DUMP_STATS_AT("wheel steps with a reference");
    counted &= ClearReference();
    return counted;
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
    const int commits = 200;
    if (!counting) {
        InitializeBenchmarks(&argc, argv, 1, "0");
        for (auto *b :
             {benchmark::RegisterBenchmark("commit to repaint", CommitToRepaint, false),
              benchmark::RegisterBenchmark("commit replotting everything", CommitToRepaint, true),
              benchmark::RegisterBenchmark("hand-written commit", FloorCommitToRepaint),
              benchmark::RegisterBenchmark("commit with a reference", ReferenceCommitToRepaint),
              benchmark::RegisterBenchmark("hand-written commit with a reference", ReferenceFloorCommitToRepaint),
              benchmark::RegisterBenchmark("replot alone", ReplotAlone, 0.0),
              benchmark::RegisterBenchmark("replot alone, 1.5 px line", ReplotAlone, 1.5),
              benchmark::RegisterBenchmark("fill and copy", FillAndCopy)})
            b->Iterations(1)->Repetitions(commits)->UseManualTime();
    }

    char *programArgv[] = {argv[0], nullptr};
    if (!InitRunTime(0, programArgv, 0))
        return 1;
    Collector results;
    Soak soak;
    bool counted = false;
    QString themes;
    const QString soakDirectory = QString::fromLocal8Bit(qgetenv("ONDAVEL_BENCH_DIR"));
    const QString directory = soakDirectory.isEmpty() ? QDir::tempPath() : soakDirectory;
    QTimer::singleShot(0, [&] {
        runtime::Panel *panel = runtime::FindPanel(panelHandle);
        QWidget *graph = runtime::FindControl(panelHandle, PANEL_GRAPH);
        referencePath = WriteReference(directory);
        if (panel && graph && !referencePath.isEmpty() && QTest::qWaitForWindowExposed(panel->window.get())) {
            graph->installEventFilter(&graphPaints);
            // The hand-written window beside the program's, its plot as large as the program's graph.
            handWritten = MakeCommitFloor(graph->size());
            handWritten.window->resize(panel->window->size());
            handWritten.window->move(panel->window->geometry().topRight());
            handWritten.window->show();
            handWritten.plot->installEventFilter(&floorPaints);
            handWritten.period->setFocus();
            runtime::FindControl(panelHandle, PANEL_NUMT)->setFocus();
            if (QTest::qWaitForWindowExposed(handWritten.window)
                && ShowReferenceFloor(panel->window.get(), graph->size())) {
                QTest::qWait(200); // the first frames settle
                themes = runtime::ThemesInEffect();
                if (counting) {
                    counted = CountEachKind(counts);
                } else {
                    // The soak first, so that it starts with the undo history empty.
                    fprintf(stderr, "  soak: 10,000 commits, 1,000 saves and loads through the dialogs\n");
                    soak = RunSoak(directory);
                    RunBenchmarks(results);
                }
            }
            delete handWritten.window;
            delete referenceFloor.commit.window;
        }
        QuitUserInterface(0);
    });
    if (program_main(1, programArgv) != 0)
        return 1;
    QFile::remove(referencePath);
    if (counting)
        return counted ? 0 : 1;

    const Measured &commit = results["commit to repaint"];
    const Measured &fullCommit = results["commit replotting everything"];
    const Measured &floorCommit = results["hand-written commit"];
    const Measured &referenceCommit = results["commit with a reference"];
    const Measured &referenceFloorCommit = results["hand-written commit with a reference"];
    const Measured &replot = results["replot alone"];
    const Measured &wide = results["replot alone, 1.5 px line"];
    const Measured &fill = results["fill and copy"];
    const std::string setting = ", " + QGuiApplication::platformName().toStdString() + "; " + themes.toStdString();
    const std::string measured = "Up/Down key on the period control until the graph is painted, "
                                 + std::to_string(commits) + " commits" + setting;
    std::string error;
    for (const Measured *measuredRow :
         {&commit, &fullCommit, &floorCommit, &referenceCommit, &referenceFloorCommit, &replot, &wide, &fill})
        if (error.empty())
            error = measuredRow->error;
    if (themes.isEmpty())
        error = "the windows were not shown";
    if (!error.empty()) {
        PrintRow("commit to repaint", measured, "", "", "", "≤ 1.05×", "failed: " + error);
        return 1;
    }
    const Summary latency = Summarise(commit.seconds);
    const Summary floorRatio = Summarise(Ratios(commit.seconds, floorCommit.seconds));
    const Summary ratio = Summarise(Ratios(commit.seconds, fullCommit.seconds));
    const Summary referenceRatio = Summarise(Ratios(referenceCommit.seconds, commit.seconds));
    const std::string replotText = "the graph's full replot and paint alone: " + Seconds(Summarise(replot.seconds));
    PrintRow("commit to repaint", measured, Seconds(latency),
             "the hand-written commit: " + Seconds(Summarise(floorCommit.seconds)), Times(floorRatio), "≤ 1.05×",
             AtMost(floorRatio.median, 1.05));
    PrintRow("commit, reference", "the same commit replotting everything", Seconds(Summarise(fullCommit.seconds)),
             "the commit: " + Seconds(latency), Times(Summarise(Ratios(fullCommit.seconds, commit.seconds))), "—", "—");
    PrintRow("commit, old goal", "the commit against the same commit replotting everything", Seconds(latency),
             "replotting everything: " + Seconds(Summarise(fullCommit.seconds)), Times(ratio), "≤ 0.75×",
             AtMost(ratio.median, 0.75));
    PrintRow("commit with a reference",
             "the same with File > Compare With's reference shown and kept, the comparison recomputed",
             Seconds(Summarise(referenceCommit.seconds)), "the commit without: " + Seconds(latency),
             Times(referenceRatio), "≤ 1.2×", AtMost(referenceRatio.median, 1.2));
    PrintRow("commit with a reference, floor", "the program's commit with a reference against it written by hand",
             Seconds(Summarise(referenceCommit.seconds)),
             "the hand-written commit with a reference: " + Seconds(Summarise(referenceFloorCommit.seconds)),
             Times(Summarise(Ratios(referenceCommit.seconds, referenceFloorCommit.seconds))), "—", "—");
    PrintRow("floor with a reference",
             "the hand-written commit with the reference, its rings and the summary, against the one without",
             Seconds(Summarise(referenceFloorCommit.seconds)),
             "the hand-written commit: " + Seconds(Summarise(floorCommit.seconds)),
             Times(Summarise(Ratios(referenceFloorCommit.seconds, floorCommit.seconds))), "≤ 1.2×",
             AtMost(Summarise(Ratios(referenceFloorCommit.seconds, floorCommit.seconds)).median, 1.2));
    PrintRow("commit, reference", "the graph's full replot and paint alone", Seconds(Summarise(replot.seconds)),
             "the commit: " + Seconds(latency), Times(Summarise(Ratios(replot.seconds, commit.seconds))), "—", "—");

    fprintf(stderr, "  instructions: %d commits of each kind and replots under callgrind\n", counts);
    const Counted instructions = CountInstructions(argv[0], counts);
    const std::string countedWhat = "instructions per commit, callgrind, " + std::to_string(counts) + " commits";
    if (!instructions.error.empty()) {
        PrintRow("commit, instructions", countedWhat, "", "", "", "≤ 1.00×", "failed: " + instructions.error);
    } else {
        const double *per = instructions.per;
        PrintRow("commit, instructions", countedWhat + setting, Instructions(per[Commits]),
                 "the hand-written commit: " + Instructions(per[FloorCommits]), Ratio(per[Commits], per[FloorCommits]),
                 "≤ 1.00×", AtMost(per[Commits] / per[FloorCommits], 1.0));
        PrintRow("commit, instructions, typed", "a period typed, then Enter: instructions of the Enter's commit",
                 Instructions(per[TypedCommits]), "the hand-written commit: " + Instructions(per[FloorTypedCommits]),
                 Ratio(per[TypedCommits], per[FloorTypedCommits]), "≤ 1.00×",
                 AtMost(per[TypedCommits] / per[FloorTypedCommits], 1.0));
        PrintRow("commit with a reference, instructions", "the same with the reference shown and kept",
                 Instructions(per[ReferenceCommits]), "the commit without: " + Instructions(per[Commits]),
                 Ratio(per[ReferenceCommits], per[Commits]), "≤ 1.2×",
                 AtMost(per[ReferenceCommits] / per[Commits], 1.2));
        PrintRow("commit with a reference, floor, instructions", "the program's against the hand-written",
                 Instructions(per[ReferenceCommits]),
                 "the hand-written commit with a reference: " + Instructions(per[ReferenceFloorCommits]),
                 Ratio(per[ReferenceCommits], per[ReferenceFloorCommits]), "—", "—");
        PrintRow("floor with a reference, instructions", "the hand-written commit with a reference against without",
                 Instructions(per[ReferenceFloorCommits]),
                 "the hand-written commit: " + Instructions(per[FloorCommitsAgain]),
                 Ratio(per[ReferenceFloorCommits], per[FloorCommitsAgain]), "≤ 1.2×",
                 AtMost(per[ReferenceFloorCommits] / per[FloorCommitsAgain], 1.2));
        PrintRow("commit, reference", "instructions of the same commit replotting everything",
                 Instructions(per[FullCommits]), "the commit: " + Instructions(per[Commits]),
                 Ratio(per[FullCommits], per[Commits]), "—", "—");
        PrintRow("commit, reference", "instructions of the full replot and paint alone", Instructions(per[Replots]),
                 "the commit: " + Instructions(per[Commits]), Ratio(per[Replots], per[Commits]), "—", "—");
        PrintRow("view change with a reference, instructions", "a pan step (a drag) with the reference shown",
                 Instructions(per[PanSteps]), "a wheel zoom step: " + Instructions(per[WheelSteps]),
                 Ratio(per[PanSteps], per[WheelSteps]), "—", "—");
    }

    PrintRow("commit, reference", "the same replot and paint with the line 1.5 px wide",
             Seconds(Summarise(wide.seconds)),
             QString::asprintf("as drawn, %g px: ", drawnPenWidth).toStdString() + Seconds(Summarise(replot.seconds)),
             Times(Summarise(Ratios(wide.seconds, replot.seconds))), "—", "—");
    PrintRow("commit, reference",
             QString::asprintf("a fill and a copy of the graph's %d×%d frame, warm caches", frameSize.width(),
                               frameSize.height())
                 .toStdString(),
             Seconds(Summarise(fill.seconds)), replotText, Times(Summarise(Ratios(fill.seconds, replot.seconds))), "—",
             "—");

    if (!soak.error.empty()) {
        PrintRow("soak", "memory over commits and loads and saves", "", "", "", "≤ +1 MiB", "failed: " + soak.error);
        return 1;
    }
    PrintRow("soak, commits", "resident memory after 10,000 commits", Growth(soak.commitsStart, soak.commitsEnd),
             "before the first, the undo history empty", "—", "≤ +1 MiB past the full history",
             AtMost((soak.commitsEnd - soak.commitsBase) / 1048576, 1.0));
    PrintRow("soak, the history's cap", "resident memory after the first 1,000 commits, the 1,000-step history full",
             Growth(soak.commitsStart, soak.commitsBase), "before the first", "—", "named", "—");
    PrintRow("soak, loads and saves", "resident memory after 1,000 saves and loads through the file dialogs",
             Growth(soak.cyclesBase, soak.cyclesEnd), "after the first 100", "—", "≤ +1 MiB",
             AtMost((soak.cyclesEnd - soak.cyclesBase) / 1048576, 1.0));
    return 0;
}
