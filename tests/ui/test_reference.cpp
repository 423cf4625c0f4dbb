// A reference over the signal, as a user compares them: its dashed trace beside the red one, the
// legend, the readout of both values, the summary on the status line and Undo of each reference step.
#include <QDoubleSpinBox>
#include <QLabel>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "plot_window_support.h"

namespace {

// -0.5 for every sample: where the sine is near 1 (around sample 62) the two traces lie far apart.
void writeConstantReference(const QString &file, int count, const char *value = "-0.5")
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(value) + "\n";
    writeFile(file, text);
}

QString number(double v)
{
    return QLocale().toString(v, 'g', 6).replace('-', QChar(0x2212));
}

void compareWith(const QString &file)
{
    answerFileDialog(file);
    chooseMenuItem("fileMenu", "compareAction");
    settle();
}

bool red(QRgb pixel)
{
    return partOfRedLine(pixel);
}

class Reference : public PlotWindow
{
};

// For as long as it lives, standard output is a terminal (a pseudo-terminal of its own), as when a
// person starts the program from a shell.
class OutputAtATerminal
{
public:
    OutputAtATerminal()
    {
        std::fflush(stdout);
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        saved = dup(STDOUT_FILENO);
        if (terminal >= 0 && saved >= 0)
            dup2(terminal, STDOUT_FILENO);
    }
    ~OutputAtATerminal()
    {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
        for (int fd : {terminal, master})
            if (fd >= 0)
                close(fd);
    }
    Q_DISABLE_COPY_MOVE(OutputAtATerminal)

private:
    int master = -1, terminal = -1, saved = -1;
};

TEST_F(Reference, TheReferenceIsADashedTraceOfItsOwnBesideTheRedSignalAndTheLegendNamesBoth)
{
    writeConstantReference(path("captured.dat"), 500);
    run([&] {
        compareWith(path("captured.dat"));
        ASSERT_EQ(graph()->plotCount(), 2);
        const QImage shown = shownGraph();
        EXPECT_TRUE(seenNear(shown, 55, 70, -0.5, teal)) << "the reference where it is";
        EXPECT_FALSE(seenNear(shown, 55, 70, -0.5, red)) << "no signal there";
        EXPECT_TRUE(seenNear(shown, 60, 64, data[62], red)) << "the signal where it is";
        EXPECT_FALSE(seenNear(shown, 60, 64, data[62], teal));
        // Dashed: along the reference's row, some columns show no trace.
        int gaps = 0;
        const int row = pixelOf(0, -0.5).y();
        for (int x = pixelOf(150, 0).x(); x < pixelOf(200, 0).x(); x++) {
            bool any = false;
            for (int y = row - 1; y <= row + 1; y++)
                any = any || teal(shown.pixel(x, y));
            gaps += !any;
        }
        EXPECT_GT(gaps, 0) << "a dashed line";
        EXPECT_TRUE(graph()->legend->visible());
        ASSERT_EQ(graph()->legend->itemCount(), 3);
        QStringList names;
        for (int i = 0; i < 3; i++)
            names << qobject_cast<QCPPlottableLegendItem *>(graph()->legend->item(i))->plottable()->name();
        names.sort();
        EXPECT_EQ(names, (QStringList{"Beyond tolerance", "Reference: captured.dat", "Signal"}));
    });
}

// The reference is drawn from a picture of it kept over the commits: after each change that moves it
// on the screen, or gives a reference of the same length other values, it shows where it is now
// and nowhere else.
TEST_F(Reference, TheKeptReferenceFollowsEveryChangeThatMovesIt)
{
    writeConstantReference(path("low.dat"), 500);
    writeConstantReference(path("high.dat"), 500, "0.5");
    run([&] {
        auto *period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        QWidget *window = graph()->window();
        const auto commit = [period](Qt::Key key) {
            period->setFocus(Qt::TabFocusReason);
            QTest::keyClick(period, key);
        };
        struct Step {
            const char *name;
            std::function<void()> act;
            double at, notAt; // where the reference is, and where it was
        };
        const std::vector<Step> steps = {
            {"a reference", [&] { compareWith(path("low.dat")); }, -0.5, 0.5},
            {"a commit", [=] { commit(Qt::Key_Up); }, -0.5, 0.5},
            {"another of the same length", [&] { compareWith(path("high.dat")); }, 0.5, -0.5},
            {"the window taller", [=] { window->resize(window->width(), window->height() + 120); }, 0.5, -0.5},
            {"a zoom", [=] { wheel(graph()->axisRect()->rect().center(), 2); }, 0.5, -0.5},
            {"a commit in the zoomed view", [=] { commit(Qt::Key_Down); }, 0.5, -0.5},
            {"a pan",
             [=] {
                 const QPoint middle = graph()->axisRect()->rect().center();
                 drag(Qt::LeftButton, Qt::NoModifier, middle, middle + QPoint(40, 25));
             },
             0.5, -0.5},
        };
        for (const Step &step : steps) {
            step.act();
            settle();
            const QImage shown = shownGraph();
            int first = 0, last = 0;
            ASSERT_TRUE(graph()->shownSamples(&first, &last)) << step.name;
            // Sample 62 and on: the sine is near 1 there, away from both places of the reference.
            const int from = std::max(first, 50), to = std::min(last, from + 30);
            EXPECT_TRUE(seenNear(shown, from, to, step.at, teal)) << step.name;
            EXPECT_FALSE(seenNear(shown, from, to, step.notAt, teal)) << step.name;
        }
    });
}

// At a terminal, --compare REF with no output to write is the window with REF shown as Compare With
// shows it: its trace, the legend, the summary, and no step to undo (a script's run is the batch one,
// tests/ui/compare_batch.py).
TEST_F(Reference, CompareOnTheCommandLineAtATerminalOpensTheWindowWithTheReferenceShown)
{
    writeConstantReference(path("captured.dat"), 500);
    const OutputAtATerminal terminal;
    ASSERT_TRUE(isatty(STDOUT_FILENO));
    bool windowShown = false;
    run(
        [&] {
            windowShown = true;
            ASSERT_EQ(graph()->plotCount(), 2);
            const QImage shown = shownGraph();
            EXPECT_TRUE(seenNear(shown, 55, 70, -0.5, teal)) << "the reference where it is";
            EXPECT_TRUE(seenNear(shown, 60, 64, data[62], red)) << "the signal where it is";
            EXPECT_TRUE(graph()->legend->visible());
            QStringList names;
            for (int i = 0; i < graph()->legend->itemCount(); i++)
                names << qobject_cast<QCPPlottableLegendItem *>(graph()->legend->item(i))->plottable()->name();
            names.sort();
            EXPECT_EQ(names, (QStringList{"Beyond tolerance", "Reference: captured.dat", "Signal"}));
            const QString summary = statusText(panelHandle);
            EXPECT_TRUE(summary.startsWith("500 samples compared: 500 beyond tolerance (100%)"))
                << summary.toStdString();
            EXPECT_FALSE(menuAction(panelHandle, "undoAction")->isEnabled()) << "the reference is the first state";
        },
        {"--compare", path("captured.dat").toStdString()});
    EXPECT_TRUE(windowShown);
}

TEST_F(Reference, TheReadoutGivesBothValuesAndTheirDifference)
{
    writeConstantReference(path("captured.dat"), 100);
    run([&] {
        compareWith(path("captured.dat"));
        QTest::mouseMove(graph(), pixelOf(62, 0));
        EXPECT_EQ(readout(), "sample 62: " + number(data[62]) + ", reference " + number(-0.5) + ", difference "
                                 + number(data[62] + 0.5));
        // Past a shorter reference's end only the signal.
        QTest::mouseMove(graph(), pixelOf(300, 0));
        EXPECT_EQ(readout(), "sample 300: " + number(data[300]));
    });
}

TEST_F(Reference, EveryReferenceStepIsUndoneAndRedoneWithItsSummary)
{
    writeConstantReference(path("captured.dat"), 500);
    writeFile(path("short.dat"), "0\n0.025130095443337479\n");
    run([&] {
        const QString signal = statusText(panelHandle);
        compareWith(path("captured.dat"));
        const QString summary = statusText(panelHandle);
        EXPECT_TRUE(summary.startsWith("500 samples compared: ")) << summary.toStdString();
        EXPECT_NE(summary.indexOf(": 500 beyond tolerance (100%)"), -1) << summary.toStdString();

        compareWith(path("short.dat")); // a new reference: the first two samples of the signal itself
        const QString shortSummary = statusText(panelHandle);
        EXPECT_TRUE(shortSummary.startsWith("2 samples compared (samples 2 to 499 not compared): 0 beyond"))
            << shortSummary.toStdString();

        // A commit recomputes it.
        typeInto(amplitudeControl(), "2");
        const QString afterCommit = statusText(panelHandle);
        EXPECT_TRUE(afterCommit.startsWith("2 samples compared (samples 2 to 499 not compared): 1 beyond"))
            << afterCommit.toStdString();

        chooseMenuItem("fileMenu", "clearReferenceAction");
        EXPECT_EQ(graph()->plotCount(), 1);
        EXPECT_FALSE(graph()->legend->visible());
        EXPECT_TRUE(statusText(panelHandle).startsWith("Sine: period 250, amplitude 2"));

        QAction *undo = menuAction(panelHandle, "undoAction");
        QAction *redo = menuAction(panelHandle, "redoAction");
        EXPECT_EQ(undo->text(), "&Undo Clear Reference");
        undo->trigger();
        EXPECT_EQ(graph()->plotCount(), 2);
        EXPECT_EQ(statusText(panelHandle), afterCommit);
        undo->trigger(); // the amplitude
        EXPECT_EQ(statusText(panelHandle), shortSummary);
        EXPECT_EQ(undo->text(), "&Undo Compare With");
        undo->trigger(); // the new reference
        EXPECT_EQ(statusText(panelHandle), summary);
        EXPECT_EQ(reference.count, 500);
        undo->trigger(); // the first reference
        EXPECT_EQ(graph()->plotCount(), 1);
        EXPECT_EQ(reference.count, 0);
        EXPECT_EQ(statusText(panelHandle), signal);

        redo->trigger();
        EXPECT_EQ(graph()->plotCount(), 2);
        EXPECT_EQ(statusText(panelHandle), summary);
        redo->trigger();
        redo->trigger();
        redo->trigger();
        EXPECT_EQ(graph()->plotCount(), 1);
        EXPECT_EQ(reference.count, 0);
    });
}

TEST_F(Reference, AReferenceThatCannotBeLoadedLeavesTheOneShownAndSaysWhy)
{
    writeConstantReference(path("captured.dat"), 500);
    writeFile(path("bad.dat"), "1\nthree\n");
    run([&] {
        compareWith(path("captured.dat"));
        compareWith(path("bad.dat"));
        EXPECT_EQ(reference.count, 500);
        EXPECT_EQ(graph()->plotCount(), 2);
        EXPECT_TRUE(statusText(panelHandle).startsWith("Could not load ")) << statusText(panelHandle).toStdString();

        // A signal's load that fails says why too; one that works gives the comparison with the new samples.
        answerFileDialog(path("bad.dat"));
        chooseMenuItem("fileMenu", "openAction");
        EXPECT_TRUE(statusText(panelHandle).startsWith("Could not load ")) << statusText(panelHandle).toStdString();
        writeFile(path("low.dat"), "-0.5\n-0.5\n");
        answerFileDialog(path("low.dat"));
        chooseMenuItem("fileMenu", "openAction");
        EXPECT_TRUE(statusText(panelHandle).startsWith("500 samples compared: 498 beyond tolerance"))
            << statusText(panelHandle).toStdString();
    });
}

} // namespace
