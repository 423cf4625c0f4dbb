// Control events: user actions on a panel, its controls and its menu items turned into the program's
// callbacks. The panel loader wires a bound panel with these; files given to the panel arrive here.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/panel_table.h"

class QAction;

namespace runtime {

// The panel's close box, activation and files dropped on it, to the panel callback.
void ConnectPanelEvents(Panel &panel);
// A control's commits and focus changes to its callback (none: nothing is wired).
void ConnectControlEvents(Panel &panel, int control, QWidget *widget, CtrlCallbackPtr callback);
// A menu item's trigger to its callback, as item number menuItem.
void ConnectMenuItem(Panel &panel, int menuItem, QAction *action, MenuCallbackPtr callback);
// Delivers a file to the panel callback as EVENT_FILES_DROPPED: by the system's bytes of its name
// (which need not be UTF-8), or by its name as Qt has it; `how` is the event's eventData1.
void DeliverFileToPanel(int panelHandle, const QByteArray &file, int how = 0);
void DeliverFileToPanel(int panelHandle, const QString &file);

} // namespace runtime
