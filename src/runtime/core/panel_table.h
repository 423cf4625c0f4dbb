// The table of loaded panels: every other room looks panels and controls up here, by handle, and
// calls nothing above it.
//
// How its objects live and die:
// - The table is made once and never destroyed: it lasts until the process ends, as the application
//   object does. The program's main returns without a word to the run-time, and Qt may end the
//   process with exit() when the display goes away; a window destroyed among the static destructors
//   needs Qt state that is already gone, and would crash the process as it ends.
// - The table owns each Panel, and a Panel owns its window. The window owns everything else through
//   Qt's parent ownership: every control, menu, action, status bar widget, event filter and the undo
//   history are its children, so nothing is deleted by hand. Panel::controls only looks them up
//   (QPointer, never owning).
// - A panel is taken out of the table before its window is destroyed: destroying it moves the focus,
//   a numeric control holding a typed value commits on losing it, and that callback must find no panel
//   rather than a half-destroyed one.
// - A callback may discard its own panel. Callbacks are given handles, never pointers, and after one
//   returns the run-time reaches its panel only by looking the handle up again. A callback runs
//   inside an event that one of the panel's widgets is still handling, so while one runs
//   (CallbackRunning), a discarded window is hidden and left to the event loop to destroy
//   (deleteLater); otherwise it is destroyed at once.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

#include "panel_runtime.h"

namespace runtime {

// A loaded panel: its window owns every control.
struct Panel {
    int handle = 0;
    std::unique_ptr<QWidget> window;
    PanelCallbackPtr callback = nullptr;
    std::map<int, QPointer<QWidget>> controls; // control number -> widget
    QByteArray droppedFile; // the system's bytes of its name, while EVENT_FILES_DROPPED is being delivered
    bool shown = false;     // once displayed: placed on the screen, and remembered when discarded
};

// Held while something of one kind is under way, however deeply nested: any() says whether it is.
template <typename Kind> class HeldWhile
{
public:
    HeldWhile() { depth++; }
    ~HeldWhile() { depth--; }
    Q_DISABLE_COPY_MOVE(HeldWhile)
    static bool any() { return depth > 0; }

private:
    static inline int depth = 0;
};

// Held while a callback of the program runs, so that a discarded panel's window is known to be in the
// middle of one of its own events.
using CallbackRunning = HeldWhile<struct CallbackRunningKind>;
// Held while the run-time itself puts values into controls (Undo and Redo bringing a state back): those
// changes are not the user's, and commit nothing.
using RunTimeSettingControls = HeldWhile<struct RunTimeSettingControlsKind>;

// The handle the next panel added will get.
int NextPanelHandle();
// Puts a bound panel in the table under NextPanelHandle(), and returns that handle.
int AddPanel(std::unique_ptr<Panel> panel);
// Takes a panel out of the table, its window still alive; null when there is no such panel.
std::unique_ptr<Panel> TakePanel(int panelHandle);
// Destroys a panel taken out of the table, now or, inside a callback, once the event loop is back.
void DestroyPanel(std::unique_ptr<Panel> panel);

Panel *FindPanel(int panelHandle);
QWidget *FindControl(int panelHandle, int control);
// The same, or null with *status saying why: no such panel, or no such control on it.
QWidget *FindControl(int panelHandle, int control, int *status);
// The first panel shown that has a panel callback, or null.
Panel *FirstShownPanel();
void DiscardAllPanels();

} // namespace runtime
