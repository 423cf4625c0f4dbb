// The file dialog's share with the other rooms: a path the user gave, into the program's buffer.
#pragma once

#include <QByteArray>
#include <QString>

#include "panel_runtime.h"

class QWidget;

namespace runtime {

// Copies a path into the program's buffer, or refuses one that does not fit with a message on the
// window's status line: RT_ERR_PATH_TOO_LONG, never a cut name.
int CopyPathForProgram(QWidget *window, const QString &path, char pathName[FILE_PATH_SIZE]);
// The same for a path as the system's bytes (a name that is not UTF-8 keeps them).
int CopyPathForProgram(QWidget *window, const QByteArray &path, char pathName[FILE_PATH_SIZE]);
// Whether the window's buffer holds only a part of that file (a table's column), or all it holds: a
// save never offers to write over a file the buffer holds a part of.
void MarkFileImported(QWidget *window, const QString &path, bool imported);

} // namespace runtime
