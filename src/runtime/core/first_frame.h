// For bench/ only: with ONDAVEL_BENCH_FIRST_FRAME=1 a process writes the steady (monotonic) clock's
// time in nanoseconds to standard output and exits with 0 once its first frame worth timing has been
// painted, so start-up can be timed from outside; on a second line, the themes it ran with. The program
// and the bench's bare windows share it.
#pragma once

class QObject;
class QString;

namespace runtime {

bool FirstFrameProbeWanted();
// Called from the paint of that frame: the time is taken once the paint has been flushed to the
// window, and the process ends.
void ReportFirstFrameThenExit(QObject *context);
// The themes this process runs with, as Qt has them now: the platform theme asked for, the platform
// theme plug-in loaded (none: Qt's own, built in), the widget style and the icon theme.
// "platform theme gnome asked (plug-in: none), style fusion, icon theme Adwaita".
QString ThemesInEffect();

} // namespace runtime
