// For bench/ only: with ONDAVEL_BENCH_FIRST_FRAME=1 a process writes the steady (monotonic) clock's
// time in nanoseconds to standard output and exits with 0 once its first frame worth timing has been
// painted, so start-up can be timed from outside. The program and the bench's bare windows share it.
#pragma once

class QObject;

namespace runtime {

bool FirstFrameProbeWanted();
// Called from the paint of that frame: the time is taken once the paint has been flushed to the
// window, and the process ends.
void ReportFirstFrameThenExit(QObject *context);

} // namespace runtime
