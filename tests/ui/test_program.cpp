// The program as a user drives it: real Qt events on its panel, the buffer and the plot they produce,
// and what main returns.
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

std::vector<double> buffer()
{
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

// Chooses a menu item as a user does: open its menu from the menu bar, click the item.
void chooseMenuItem(const char *menuName, const char *actionName)
{
    QMainWindow *window = panelWindow(panelHandle);
    auto *menu = window->findChild<QMenu *>(QLatin1String(menuName));
    QAction *action = menuAction(panelHandle, actionName);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action, nullptr);
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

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
        GraphControl *graph = panelGraph(panelHandle);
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
        for (int i = 0; i < SAMPLE_COUNT; i++)
            ASSERT_EQ(samples[i], std::sin(6.283185307179586 * i / 125.0)) << "sample " << i;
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
        // And the callbacks themselves, handed every event but commit.
        for (int event : {EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_CLOSE, 2, 3, 99}) {
            numT(panelHandle, PANEL_NUMT, event, nullptr, 0, 0);
            numAmplitude(panelHandle, PANEL_NUMAMPLITUDE, event, nullptr, 0, 0);
            chkAddNoise(panelHandle, PANEL_CHKNOISE, event, nullptr, 0, 0);
        }
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plotHandle, plot);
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
            EXPECT_TRUE(window) << "the window lives until main discards it";
        });
        EXPECT_EQ(result, 0) << way.way;
        EXPECT_TRUE(window.isNull()) << way.way << ": main discarded the panel";
    }
}

} // namespace
