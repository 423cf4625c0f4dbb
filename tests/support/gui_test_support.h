// What the GUI tests share: the program's panel, its controls and its graph, found through the run-time.
#pragma once

#include <QCheckBox>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/panel_table.h"
#include "graph/graph_control.h"
#include "ondavel_panel.h"
#include "test_support.h"
#include "window/control_events.h"

int program_main(int argc, char *argv[]); // the program's own main, renamed for the harness

// Runs the program's main with `whileRunning` called once its event loop has started; returns main's
// result. If `whileRunning` leaves the program running, the harness quits it, so a test never hangs.
// `arguments` follow the program's name on its command line.
int runProgram(const std::function<void()> &whileRunning, const std::vector<std::string> &arguments = {});

QMainWindow *panelWindow(int panel);
runtime::GraphControl *panelGraph(int panel);
template <typename Widget> Widget *panelControl(int panel, int control)
{
    return qobject_cast<Widget *>(runtime::FindControl(panel, control));
}
QAction *menuAction(int panel, const char *objectName);
// The program's parameter controls on its panel (panelHandle).
QDoubleSpinBox *periodControl();
QDoubleSpinBox *amplitudeControl();
QCheckBox *noiseControl();
QPushButton *panelButton(int panel, const char *objectName);

// The parameters as the program starts with them, and the waveform generated from them.
void generateStartingWaveform();

// A test with the program's panel loaded as panelHandle (not shown yet) and the starting waveform in
// the buffer, not yet plotted.
class ProgramPanelTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { DiscardPanel(panelHandle); }
};

// The samples of the one plot on the graph, or empty when there is not exactly one.
std::vector<double> plottedSamples(runtime::GraphControl *graph);

// A pixel of the plot's red line: the line is one pixel wide and antialiased, so where it runs between
// two rows each shows it at half strength or more, pink on the white ground, never grey or black.
bool partOfRedLine(unsigned int argb);

// The file dialog, answered as a user would once it opens (it is modal, so the answer is set up before
// the click that opens it). `name` is typed into the file name field and Enter pressed; an empty
// name cancels. When the dialog asks whether to replace an existing file, `replace` answers it (and
// after a no, the user cancels the dialog).
// `seenTitle` and `seenButton`, when given, receive the dialog's title and the text of its accept button.
void answerFileDialog(const QString &name, bool replace = true, QString *seenTitle = nullptr,
                      QString *seenButton = nullptr);

// Calls `answer` with the first message box to appear (it is modal: set up before the action that
// opens it).
class QMessageBox;
void whenMessageBoxOpens(const std::function<void(QMessageBox *)> &answer);

// Calls `act` with the first dialog of that object name to appear ("importDialog"): set up before the
// action that opens it, since it is modal.
class QDialog;
void whenNamedDialogOpens(const QString &objectName, const std::function<void(QDialog *)> &act);

// Calls `act` with the file dialog as soon as it opens, before any answer: an answerFileDialog called
// from `act` then answers this dialog.
class QFileDialog;
void whenFileDialogOpens(const std::function<void(QFileDialog *)> &act);
// The button of Qt's own file dialog that accepts the name (Open, Save, or as the dialog was told).
QPushButton *acceptButton(QFileDialog *dialog);

// Gives the focus back to the panel, as a window manager does when a dialog closes (the offscreen
// platform has none); false when the panel did not become active.
bool refocusPanel();

// A test that runs the program in a temporary directory of its own, the current directory while the
// test runs: the file dialogs start there.
class ProgramInDirectoryTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString &name) const { return directory.filePath(name); }
    // A file's path in the test's directory that the file system takes (each name under 255 bytes)
    // but the program's 260-byte path buffer cannot hold; its folder made.
    QString pathTooLongForTheProgram() const;
    // Runs the program with `act` on its active panel, then quits with Ctrl+Q; main must return 0.
    void run(const std::function<void()> &act, const std::vector<std::string> &arguments = {});

    QTemporaryDir directory;
    QString previousDirectory;
};

// The panel's message on its status line (the description of the graph or the last report).
QString statusText(int panel);
// What the status line shows now: a status tip while one is shown, else the message.
QString shownStatusLine(int panel);
// The window's title as the window system shows it: "wave.dat* — Ondavel" once modified.
QString shownTitle(int panel);
// Where this test run keeps the program's settings (a folder of its own for each test process; each
// test starts with none).
QString settingsFile();

// Chooses a menu item as a user does: open its menu from the menu bar, click the item.
void chooseMenuItem(const char *menuName, const char *actionName);
// Chooses the item at `index` of File > Open Recent with the mouse.
void chooseRecent(int index);

// The three ways to ask for each file dialog: its button, its File menu item, its shortcut.
struct Way {
    const char *name;
    std::function<void()> ask;
};
std::vector<Way> waysToOpen();
std::vector<Way> waysToSave();

// Drags `urls` over the panel to `at` (window coordinates) and drops them there, delivered as the window
// system delivers them: to the widget under the point that accepts drops, or its nearest parent that
// does, with `modifiers` held. Returns whether the panel took the drop; a drop that is not a copy fails
// the test.
class QUrl;
bool dropOnPanel(const QList<QUrl> &urls, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The centre of `widget` in the panel window's coordinates.
QPoint centreOf(QWidget *widget);

// Types text into a numeric control and presses a key (Enter commits; Tab leaves the control).
void typeInto(QWidget *control, const QString &text, Qt::Key then = Qt::Key_Return);

// Turns the mouse wheel by whole notches (up when positive) over `widget`, at its centre unless told.
void wheel(QWidget *widget, int notches);
void wheel(QWidget *widget, int notches, QPointF at);
// Clicks the spin box's up or down arrow.
class QAbstractSpinBox;
void clickArrow(QAbstractSpinBox *spinBox, bool up);

inline std::string readFile(const QString &path)
{
    return readFile(QFile::encodeName(path).toStdString());
}

inline void writeFile(const QString &path, const std::string &bytes)
{
    writeFile(QFile::encodeName(path).toStdString(), bytes);
}
