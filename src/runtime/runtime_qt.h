// The run-time's inside: what its files share with one another, and what its own tests may look at.
// The program never includes this; it sees panel_runtime.h only, whose functions stay global; all
// else is in namespace runtime.
//
// How its objects live and die:
// - The QApplication (application.cpp) and the panel table (panels.cpp) are made once and never
//   destroyed: they last until the process ends. The program's main returns without a word to the
//   run-time, and Qt may end the process with exit() when the display goes away; a QApplication or a
//   window destroyed among the static destructors needs Qt state that is already gone, and would crash
//   the process as it ends.
// - The table owns each Panel, and a Panel owns its window. The window owns everything else through
//   Qt's parent ownership: every control, menu, action, status bar widget, event filter and the undo
//   history are its children, so nothing is deleted by hand. Panel::controls only looks them up
//   (QPointer, never owning).
// - DiscardPanel takes a panel out of the table before its window is destroyed: destroying it moves
//   the focus, a numeric control holding a typed value commits on losing it, and that callback must
//   find no panel rather than a half-destroyed one.
// - A callback may discard its own panel. Callbacks are given handles, never pointers, and after one
//   returns the run-time reaches its panel only by looking the handle up again. A callback runs
//   inside an event that one of the panel's widgets is still handling, so while one runs
//   (CallbackRunning), DiscardPanel hides the window and leaves its destruction to the event loop
//   (deleteLater); otherwise the window is destroyed at once.
#pragma once

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include <qcustomplot.h>

#include "panel_runtime.h"

class QFile;

namespace runtime {

// A numeric control commits once per user action: a step (arrow, wheel, key), Enter (even with the
// value unchanged), or leaving the control after typing a changed value. Typing alone does not commit.
// A typed value outside the range is refused with a message on the window's status line and commits
// nothing. '.' and ',' are both the decimal point, in every locale; the field shows no group separators.
// While its text is not being edited, the undo keys go to the window's Undo and Redo.
class NumericControl : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumericControl(QWidget *parent = nullptr);
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void committed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refuseTypedValue();
};

// The graph control: plots added by PlotY, each under a handle of its own. The wheel zooms about the
// cursor (over an axis, that axis alone), dragging pans, Shift+drag or a right-drag zooms to a
// rectangle, double-click or Home shows all the data again. A view the user chose is kept over new
// plots until then; otherwise every plot brings all the data into view. Every view the user chooses
// is a step in a history that Back and Forward go through. Hovering reads out the newest plot's sample
// nearest the cursor. Its colours are the palette's, but for the plots' own.
class GraphControl : public QCustomPlot
{
    Q_OBJECT
public:
    explicit GraphControl(QWidget *parent = nullptr);

    int addPlot(const double *values, int count, int colour); // the new plot's handle
    bool removePlot(int plotHandle);
    QCPGraph *plot(int plotHandle) const;
    int plotCount() const { return int(plots.size()); }

    void showAllData(); // and forget the user's view
    bool userChoseView() const { return userView; }

    // The history of views: all the data at first, then each view the user chose.
    void goBack();
    void goForward();
    bool canGoBack() const { return historyAt > 0; }
    bool canGoForward() const { return historyAt + 1 < history.size(); }

    // What a left-drag does: pan (Shift: zoom to a rectangle), or, in a mode, only pan or only zoom.
    enum class DragMode { Default, Pan, ZoomToRectangle };
    void setDragMode(DragMode mode);
    DragMode dragMode() const { return currentDragMode; }

signals:
    // "sample 62: 0.999921"; empty once the cursor has left the plotting area.
    void readoutChanged(const QString &text);
    // The history or the drag mode changed.
    void navigationChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Plot {
        QPointer<QCPGraph> graph;
        std::vector<double> values; // as given, non-finite ones included, for the readout
    };

    struct HistoryView {
        bool allData; // follows the data, whatever it is
        QCPRange x, y;
    };

    void rescaleToData();
    void applyPalette();
    void viewChanged();
    void recordView(int mergeKey);
    void showHistoryView(size_t at);
    void updateReadout(QPoint at);
    void hideReadout();
    void clearReadout();
    void setMarker(bool shown, double sample = 0, double value = 0);
    QPointF markerCentre() const;
    QRect markerRect() const; // where the marker is drawn, empty when it is not

    std::map<int, Plot> plots;
    // The sample read out, drawn over the plot by paintEvent.
    bool markerShown = false;
    QPointF markerAt; // sample, value
    bool userView = false;
    bool settingView = false;
    bool viewTouched = false; // by the user, since the history last took the view
    std::vector<HistoryView> history{{true, {}, {}}};
    size_t historyAt = 0;
    int lastMergeKey = 0; // the last step's, when steps of one wheel turn or key make one view
    QElapsedTimer lastStep;
    DragMode currentDragMode = DragMode::Default;
    bool hovering = false;
    QPoint hoverAt;
};

// A loaded panel: its window owns every control.
struct Panel {
    int handle = 0;
    std::unique_ptr<QWidget> window;
    PanelCallbackPtr callback = nullptr;
    std::map<int, QPointer<QWidget>> controls; // control number -> widget
    QString droppedFile; // while EVENT_FILES_DROPPED is being delivered
    bool shown = false;  // once displayed: placed on the screen, and remembered when discarded
};

// Held while a callback of the program runs (control_events.cpp, undo.cpp), so that DiscardPanel
// knows when the panel's own widgets are in the middle of an event.
class CallbackRunning
{
public:
    CallbackRunning() { depth++; }
    ~CallbackRunning() { depth--; }
    Q_DISABLE_COPY_MOVE(CallbackRunning)
    static bool any() { return depth > 0; }

private:
    static inline int depth = 0;
};

// Panels by handle (panels.cpp).
Panel *FindPanel(int panelHandle);
QWidget *FindControl(int panelHandle, int control);
// The same, or null with *status saying why: no such panel, or no such control on it.
QWidget *FindControl(int panelHandle, int control, int *status);
void DiscardAllPanels();

// The graph control with that number on that panel, or null with *status saying why (graph.cpp).
GraphControl *FindGraph(int panelHandle, int control, int *status);
// Shows the readout of each of the panel's graphs on the panel's status line (graph.cpp).
void AttachGraphReadouts(Panel &panel);
// Gives the panel's graph a navigation toolbar, its actions and their shortcuts, and fills the
// panel's View menu (graph_toolbar.cpp).
void AttachGraphToolBar(Panel &panel);

// Reads a panel file once, at most a little more than the largest allowed, and checks it against the
// one list of what a panel may hold: 0 with the file's text in `text`, or a negative status with
// `why` naming the file, the line and what is wrong (panel_file_check.cpp).
int ReadPanelFile(QFile &file, QByteArray *text, QString *why);

// Binding the program's callbacks by name (panels.cpp).
const CallbackName *FindCallbackName(const QString &name);

// Wiring a loaded panel's window, controls and menu items to their callbacks (control_events.cpp).
void ConnectPanelEvents(Panel &panel);
void ConnectControlEvents(Panel &panel, int control, QWidget *widget, CtrlCallbackPtr callback);
void ConnectMenuItem(Panel &panel, int menuItem, QAction *action, MenuCallbackPtr callback);

// True once InitRunTime has brought up the application (application.cpp).
bool RunTimeReady();
// Says on standard error, in one line after the program's name, why the run-time cannot go on
// (application.cpp).
void ReportFailure(const QString &why);
// The application's icon in its sizes up to `largest` pixels (application.cpp).
QIcon ApplicationIcon(int largest);

// Qt's plug-ins out of reach while it lives: what is made meanwhile uses only what Qt has built in.
// Asked for an image, Qt otherwise loads every image-format plug-in to learn which one reads it, and
// a plug-in loader that has once seen a plug-in keeps it.
class PluginsOutOfReach
{
public:
    PluginsOutOfReach() : libraryPaths(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({}); }
    ~PluginsOutOfReach() { QCoreApplication::setLibraryPaths(libraryPaths); }
    Q_DISABLE_COPY_MOVE(PluginsOutOfReach)

private:
    const QStringList libraryPaths;
};

// The message on the window's status line, when it has one (panels.cpp). Everything the run-time says
// there goes through ShowStatusMessage, SetPanelStatusText included. Beside the message, the graph's
// readout is a permanent widget of the status line, not a message; and Qt itself shows an action's
// status tip in the message's place while the pointer is on it.
void ShowStatusMessage(QWidget *window, const QString &text);
QString StatusMessage(QWidget *window);
// The title naming that file and the application with a place for the modified mark; the panel
// definition's own title when path is empty (panels.cpp).
void ShowFileInTitle(QWidget *window, const QString &path);
// The first panel shown that has a panel callback, or null (panels.cpp).
Panel *FirstShownPanel();

// Delivers a file to the panel callback as EVENT_FILES_DROPPED (control_events.cpp).
void DeliverFileToPanel(int panelHandle, const QString &file);

// The command line (command_line.cpp): false, with usage on standard error, when it is not one the
// program takes; --help and --version end the process. A FILE it names goes to the first panel shown
// once the event loop runs (DeliverCommandLineFile, called as it starts).
bool ReadCommandLine(char **argv);
void DeliverCommandLineFile();

// The user's settings in the standard place (settings.cpp). A settings file that cannot be read or is
// corrupt is ignored: nothing is read from it and nothing written over it.
QVariant ReadSetting(const QString &key);
void WriteSetting(const QString &key, const QVariant &value);
// The window's size and place as the user left them, else its own size fitted to the screen's
// available area; and remembered when the panel is discarded.
void PlacePanelWindow(Panel &panel);
void RememberPanelWindow(Panel &panel);
// File > Open Recent: the menu the definition marks with role "recentFiles", kept filled from the
// settings; and a file put first in it.
void AttachRecentFiles(Panel &panel);
void AddRecentFile(const QString &path);

// Undo and Redo of a panel's states (undo.cpp): the actions the definition marks with role "undo" and
// "redo", and the title's modified mark. PanelFileNamed tells the history that the title now names a
// file whose contents the buffer holds.
void AttachUndo(Panel &panel);
void PanelFileNamed(Panel &panel);

// Copies a path the user gave into the program's buffer, or refuses one that does not fit with a
// message on the window's status line: RT_ERR_PATH_TOO_LONG, never a cut name (file_dialog.cpp).
int CopyPathForProgram(QWidget *window, const QString &path, char pathName[FILE_PATH_SIZE]);

} // namespace runtime
