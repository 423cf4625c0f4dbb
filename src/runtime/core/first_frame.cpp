// The first frame's time, for the bench.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/first_frame.h"

namespace runtime {

bool FirstFrameProbeWanted()
{
    return qEnvironmentVariableIntValue("ONDAVEL_BENCH_FIRST_FRAME") == 1;
}

void ReportFirstFrameThenExit(QObject *context)
{
    // Runs once this paint has been flushed to the window.
    QTimer::singleShot(0, context, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        std::fflush(stdout);
        std::_Exit(0);
    });
}

} // namespace runtime
