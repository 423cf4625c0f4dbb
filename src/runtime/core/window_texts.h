// The texts of a panel's window: the message on its status line and the title.
#pragma once

#include <QString>

class QWidget;

namespace runtime {

// The message on the window's status line, when it has one. Everything the run-time says there goes
// through ShowStatusMessage. Beside the message, a graph's readout is a permanent widget of the status
// line, not a message; and Qt itself shows an action's status tip over the message while the pointer
// is on it, the message coming back when the tip ends.
void ShowStatusMessage(QWidget *window, const QString &text);
QString StatusMessage(QWidget *window);
// The title naming that file and the application with a place for the modified mark; the panel
// definition's own title when path is empty.
void ShowFileInTitle(QWidget *window, const QString &path);

} // namespace runtime
