// A panel docked in another's window: the window's dock widget holds it beside the window's controls.
#pragma once

#include <QDockWidget>

class QLabel;

#include "core/panel_table.h"

namespace runtime {

// Docks the panel's window in the main window `into` (hidden until shown), titled as the panel is.
// The panel keeps its window: the dock gives it back before the main window's children go, and goes
// itself when the panel's window does.
void DockPanel(Panel &panel, QMainWindow *into);
// The dock holding the panel's window, or null for a window of its own.
QDockWidget *PanelDock(const Panel &panel);
// Shows `text` in a docked panel's label at a fixed size, so that a new value lays nothing out: the
// main window's graph keeps its size (a graph resized is drawn again in full). The size is the widest
// the label has been asked for, each text measured with its digits as the font's widest digit: a
// value whose digits alone differ from one measured before is not measured again.
void ShowInDockedLabel(QLabel *label, const QString &text);

} // namespace runtime
