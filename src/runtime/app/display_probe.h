// Whether the display a platform plug-in would use answers, asked before Qt is: Qt aborts the process
// when its platform plug-in cannot reach a display, and waits without end for one that does not
// answer. One file per kind of system, chosen by the build.
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {

// The platforms Qt itself would try, in its order, when none is named; empty for the system's own.
QByteArray DefaultPlatforms();
// True when that platform needs no display or its display answered in time; if not, `why` says so.
bool DisplayAnswers(const QByteArray &platform, QString *why);

} // namespace runtime
