// A panel docked in another's window: the window's dock widget holds it beside the window's controls.
#pragma once

#include <QDockWidget>

#include "core/panel_table.h"

namespace runtime {

// Docks the panel's window in the main window `into` (hidden until shown), titled as the panel is.
// The panel keeps its window: the dock gives it back before the main window's children go, and goes
// itself when the panel's window does.
void DockPanel(Panel &panel, QMainWindow *into);
// The dock holding the panel's window, or null for a window of its own.
QDockWidget *PanelDock(const Panel &panel);

} // namespace runtime
