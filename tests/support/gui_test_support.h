// What the GUI tests share: the program's panel, its controls and its graph, found through the run-time.
#pragma once

#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ondavel_panel.h"
#include "runtime_qt.h"

int program_main(int argc, char *argv[]); // the program's own main, renamed for the harness

// Runs the program's main with `whileRunning` called once its event loop has started; returns main's
// result. If `whileRunning` leaves the program running, the harness quits it with 99 so a test fails
// instead of hanging.
int runProgram(const std::function<void()> &whileRunning);

QMainWindow *panelWindow(int panel);
GraphControl *panelGraph(int panel);
template <typename Widget> Widget *panelControl(int panel, int control)
{
    return qobject_cast<Widget *>(FindControl(panel, control));
}
QAction *menuAction(int panel, const char *objectName);
QPushButton *panelButton(int panel, const char *objectName);

// A test with the program's panel loaded as panelHandle (not shown yet) and the starting waveform in
// the buffer, not yet plotted.
class ProgramPanelTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { DiscardPanel(panelHandle); }
};

// The samples of the one plot on the graph, or empty when there is not exactly one.
std::vector<double> plottedSamples(GraphControl *graph);
// Rising zero crossings: a buffer of N full periods starting at 0 has N - 1 of them.
int risingCrossings(const std::vector<double> &samples);

// The file dialog, answered as a user would once it opens (it is modal, so the answer is set up before
// the click that opens it). `name` is typed into the file name field and Enter pressed; an empty
// name cancels. When the dialog asks whether to replace an existing file, `replace` answers it (and
// after a no, the user cancels the dialog).
// `seenTitle`, when given, receives the dialog's title.
void answerFileDialog(const QString &name, bool replace = true, QString *seenTitle = nullptr);

// The text on the panel's status line.
QString statusText(int panel);

// Types text into a numeric control and presses a key (Enter commits; Tab leaves the control).
void typeInto(QWidget *control, const QString &text, Qt::Key then = Qt::Key_Return);
