// The program as a user drives it: real Qt events on its panel, the buffer and the plot they produce,
// and what main returns.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

// Runs the program; `act` works on the running panel once it is shown and active.
int runWithPanel(const std::function<void()> &act)
{
    return runProgram([&] {
        QMainWindow *window = panelWindow(panelHandle);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        act();
    });
}

TEST(Program, StartsWithTwoPeriodsOfAUnitSineAsARedLine)
{
    runWithPanel([] {
        runtime::GraphControl *graph = panelGraph(panelHandle);
        const std::vector<double> samples = plottedSamples(graph);
        ASSERT_EQ(samples.size(), size_t(SAMPLE_COUNT));
        EXPECT_EQ(risingCrossings(samples), 1);
        EXPECT_NEAR(samples[62], 0.999921, 1e-6);
        EXPECT_NEAR(samples[499], -0.0251301, 1e-7);
        EXPECT_EQ(graph->graph(0)->pen().color(), QColor(255, 0, 0));
        EXPECT_EQ(periodControl()->value(), 250.0);
        EXPECT_EQ(amplitudeControl()->value(), 1.0);
        EXPECT_FALSE(noiseControl()->isChecked());
        QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton);
    });
}

TEST(Program, CommittingAPeriodOf125RedrawsFourPeriods)
{
    runWithPanel([] {
        typeInto(periodControl(), "125");
        EXPECT_EQ(T, 125.0);
        const std::vector<double> samples = plottedSamples(panelGraph(panelHandle));
        ASSERT_EQ(samples.size(), size_t(SAMPLE_COUNT));
        EXPECT_EQ(risingCrossings(samples), 3);
        expectKnownSamples(samples, sineOfPeriod125);
    });
}

TEST(Program, TypingWithoutCommittingChangesNothing)
{
    runWithPanel([] {
        const std::vector<double> before = buffer();
        const int plot = plotHandle;
        QDoubleSpinBox *period = periodControl();
        period->setFocus();
        QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(period, "125");
        EXPECT_EQ(T, 250.0);
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plotHandle, plot);
    });
}

// Runs `act` in an event loop of its own and lets the program run on for a moment: false when the
// program was told to quit meanwhile, which stops every running loop.
bool stillRunningAfter(const std::function<void()> &act)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        act();
        QTimer::singleShot(20, &loop, [&] { loop.exit(1); });
    });
    return loop.exec() == 1;
}

TEST(Program, EventsOtherThanCommitRegenerateNothing)
{
    runWithPanel([] {
        chkNoise = 1; // a regeneration would show as a new noise pattern
        Generate_sin_data();
        Refresh_Graph();
        const std::vector<double> before = buffer();
        const int plot = plotHandle;
        // Focus moving in and out of each parameter control, by keyboard.
        for (QWidget *control : {static_cast<QWidget *>(periodControl()), static_cast<QWidget *>(amplitudeControl()),
                                 static_cast<QWidget *>(noiseControl())}) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Tab);
        }
        // And the callbacks themselves, handed every event but commit (the panel's: but close): none
        // regenerates, opens a dialog or quits.
        QStringList dialogs;
        QTimer watch; // a dialog opened would wait for an answer: it is noted and closed
        QObject::connect(&watch, &QTimer::timeout, [&dialogs] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->reject();
            }
        });
        watch.start(5);
        const bool running = stillRunningAfter([] {
            for (int event : {EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_CLOSE, 2, 3, 99}) {
                numT(panelHandle, PANEL_NUMT, event, nullptr, 0, 0);
                numAmplitude(panelHandle, PANEL_NUMAMPLITUDE, event, nullptr, 0, 0);
                chkAddNoise(panelHandle, PANEL_CHKNOISE, event, nullptr, 0, 0);
                cmdOpen(panelHandle, 0, event, nullptr, 0, 0);
                cmdSave(panelHandle, 0, event, nullptr, 0, 0);
                cmdExit(panelHandle, 0, event, nullptr, 0, 0);
            }
            for (int event : {EVENT_COMMIT, EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, 2, 99})
                Panel_Proc(panelHandle, event, nullptr, 0, 0);
        });
        EXPECT_TRUE(running) << "an event other than commit or close quit the program";
        EXPECT_EQ(dialogs, QStringList()) << "an event other than commit opened a dialog";
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plotHandle, plot);
    });
}

TEST(Program, TabbingPastExitLeavesTheProgramRunning)
{
    runWithPanel([] {
        QPushButton *exitButton = panelButton(panelHandle, "exitButton");
        ASSERT_NE(exitButton, nullptr);
        const bool running = stillRunningAfter([exitButton] {
            panelButton(panelHandle, "saveButton")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(exitButton->hasFocus());
            QTest::keyClick(exitButton, Qt::Key_Tab);
            EXPECT_FALSE(exitButton->hasFocus());
        });
        EXPECT_TRUE(running) << "tabbing past Exit ends the program";
    });
}

TEST(Program, AmplitudeAndNoiseReshapeTheWaveformOnEveryCommit)
{
    runWithPanel([] {
        typeInto(amplitudeControl(), "2");
        EXPECT_EQ(Amp, 2.0);
        EXPECT_NEAR(plottedSamples(panelGraph(panelHandle))[62], 2 * 0.999921, 1e-6);

        typeInto(amplitudeControl(), "1");
        const std::vector<double> clean = buffer();
        QTest::mouseClick(noiseControl(), Qt::LeftButton);
        EXPECT_EQ(chkNoise, 1);
        std::vector<double> noisy = buffer();
        for (int i = 0; i < SAMPLE_COUNT; i++) {
            const double offset = noisy[i] - clean[i];
            ASSERT_GE(offset, -1e-12) << "sample " << i;
            ASSERT_LE(offset, 1.0 + 1e-12) << "sample " << i;
        }
        EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), noisy);

        // Each commit on any of the three controls draws a new pattern, even with the value unchanged.
        for (QWidget *control : {static_cast<QWidget *>(periodControl()), static_cast<QWidget *>(amplitudeControl())}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            EXPECT_NE(buffer(), noisy);
            noisy = buffer();
        }
        QTest::mouseClick(noiseControl(), Qt::LeftButton);
        EXPECT_EQ(chkNoise, 0);
        EXPECT_EQ(buffer(), clean);
    });
}

TEST(Program, TheSignalMenuRegeneratesAndRedraws)
{
    runWithPanel([] {
        // A loaded splice is replaced by a fresh waveform.
        data[0] = 5.0;
        const int plot = plotHandle;
        chooseMenuItem("signalMenu", "generateAction");
        EXPECT_EQ(data[0], 0.0);
        EXPECT_GT(plotHandle, plot);

        // New Noise re-reads the check box: a clean sine while it is off, a new pattern while on.
        chooseMenuItem("signalMenu", "addNoiseAction");
        const std::vector<double> clean = buffer();
        chooseMenuItem("signalMenu", "generateAction");
        EXPECT_EQ(buffer(), clean);
        noiseControl()->setChecked(true); // shown ticked without a commit of its own
        chooseMenuItem("signalMenu", "addNoiseAction");
        EXPECT_EQ(chkNoise, 1);
        const std::vector<double> noisy = buffer();
        EXPECT_NE(noisy, clean);
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_R, Qt::ControlModifier);
        EXPECT_NE(buffer(), noisy);
        EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), buffer());
    });
}

TEST(Program, EveryWayOutQuitsAndMainReturnsZero)
{
    const struct {
        const char *way;
        std::function<void()> quit;
    } ways[] = {
        {"close box", [] { panelWindow(panelHandle)->close(); }},
        {"Exit button", [] { QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton); }},
        {"Exit menu item", [] { chooseMenuItem("fileMenu", "exitAction"); }},
        {"Ctrl+Q", [] { QTest::keyClick(panelWindow(panelHandle), Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const auto &way : ways) {
        QPointer<QMainWindow> window;
        const int result = runWithPanel([&] {
            window = panelWindow(panelHandle);
            way.quit();
            EXPECT_TRUE(window && window->isVisible()) << way.way << ": the window vanishes before DiscardPanel";
        });
        EXPECT_EQ(result, 0) << way.way;
        EXPECT_TRUE(window.isNull()) << way.way << ": main discarded the panel";
    }
}

} // namespace
