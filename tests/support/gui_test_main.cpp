#include "gui_test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

int runProgram(const std::function<void()> &whileRunning)
{
    // Owned here, so a watchdog left over from a run that did quit never fires in the next run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QuitUserInterface(99); });
    QTimer::singleShot(0, &watchdog, [&] {
        whileRunning();
        watchdog.start(0);
    });
    char name[] = "ondavel";
    char *argv[] = {name, nullptr};
    return program_main(1, argv);
}

QMainWindow *panelWindow(int panel)
{
    Panel *found = FindPanel(panel);
    return found ? qobject_cast<QMainWindow *>(found->window.get()) : nullptr;
}

GraphControl *panelGraph(int panel)
{
    return panelControl<GraphControl>(panel, PANEL_GRAPH);
}

QAction *menuAction(int panel, const char *objectName)
{
    QMainWindow *window = panelWindow(panel);
    return window ? window->findChild<QAction *>(QLatin1String(objectName)) : nullptr;
}

QPushButton *panelButton(int panel, const char *objectName)
{
    QMainWindow *window = panelWindow(panel);
    return window ? window->findChild<QPushButton *>(QLatin1String(objectName)) : nullptr;
}

std::vector<double> plottedSamples(GraphControl *graph)
{
    std::vector<double> samples;
    if (!graph || graph->graphCount() != 1)
        return samples;
    for (const QCPGraphData &point : *graph->graph(0)->data())
        samples.push_back(point.value);
    return samples;
}

int risingCrossings(const std::vector<double> &samples)
{
    int count = 0;
    for (size_t i = 1; i < samples.size(); i++)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            count++;
    return count;
}

void typeInto(QWidget *control, const QString &text, Qt::Key then)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(control, text);
    QTest::keyClick(control, then);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    if (!InitRunTime(0, argv, 0))
        return 1;
    const int result = RUN_ALL_TESTS();
    DiscardAllPanels(); // while Qt is still whole; a failed test may have left one
    return result;
}
