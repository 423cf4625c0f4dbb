// The panel loader: reads a panel file, checks it, makes its window and binds it, wiring each room.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace runtime {

// LoadPanel's work: the new panel's handle, or a negative status told in one line on standard error.
int LoadPanelFile(int parent, const char *fileName, int panelNumber);

// Reads a panel file once, at most a little more than the largest allowed, and checks it against the
// one list of what a panel may hold: 0 with the file's text in `text`, or a negative status with
// `why` naming the file, the line and what is wrong (top_panel_file_check.cpp).
int ReadPanelFile(QFile &file, QByteArray *text, QString *why);

} // namespace runtime
