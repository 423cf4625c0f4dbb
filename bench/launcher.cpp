// Start-up and memory of the whole process: starts the program and the bare window by turns, each
// with ONDAVEL_BENCH_FIRST_FRAME=1, and takes the wall time from just before fork to the moment the
// child says its first frame is painted, and its peak resident memory from wait4. Two more programs
// are references: the bare window with one label shows what text alone costs, and a window with the
// Qt widgets of Ondavel's panel made in code what Qt itself costs such a window.
//
//   bench_launcher RUNS PROGRAM BARE_WINDOW [LABEL_WINDOW [WIDGETS_WINDOW]]
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "table.h"

namespace {

const int WARM_UP_RUNS = 3;
const int TIMEOUT_MS = 30000;

struct Start {
    double seconds = 0;  // fork to first painted frame
    double peakBytes = 0; // peak resident memory
};

// The clock the children report in.
long long Now()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

[[noreturn]] void Fail(const char *program, const char *why)
{
    fprintf(stderr, "bench_launcher: %s: %s\n", program, why);
    exit(1);
}

Start Launch(const char *program)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        Fail(program, strerror(errno));
    const long long started = Now();
    pid_t pid = fork();
    if (pid < 0)
        Fail(program, strerror(errno));
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        execl(program, program, (char *)nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[256];
    pollfd wait = {out[0], POLLIN, 0};
    for (;;) {
        if (poll(&wait, 1, TIMEOUT_MS) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail(program, strerror(errno));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty())
        Fail(program, "did not report a painted frame and exit with 0");
    Start start;
    start.seconds = double(atoll(said.c_str()) - started) * 1e-9;
    start.peakBytes = double(usage.ru_maxrss) * 1024.0;
    return start;
}

void Rows(const char *what, const std::vector<Start> &ours, const std::vector<Start> &bare, bool reference)
{
    std::vector<double> ourTimes, bareTimes, ourPeaks, barePeaks;
    for (const Start &start : ours) {
        ourTimes.push_back(start.seconds);
        ourPeaks.push_back(start.peakBytes);
    }
    for (const Start &start : bare) {
        bareTimes.push_back(start.seconds);
        barePeaks.push_back(start.peakBytes);
    }
    const std::string runs = std::to_string(ours.size()) + " runs";
    const Summary time = Summarise(Ratios(ourTimes, bareTimes));
    const Summary memory = Summarise(Ratios(ourPeaks, barePeaks));
    if (reference) {
        PrintRow("start-up, reference", std::string(what) + ", " + runs, Seconds(Summarise(ourTimes)),
                 "bare Qt window: " + Seconds(Summarise(bareTimes)), Times(time), "—", "—");
        PrintRow("memory, reference", std::string(what) + ", the same runs", Mebibytes(Summarise(ourPeaks)),
                 "bare Qt window: " + Mebibytes(Summarise(barePeaks)), Times(memory), "—", "—");
        return;
    }
    PrintRow("start-up", std::string(what) + ", " + runs, Seconds(Summarise(ourTimes)),
             "bare Qt window: " + Seconds(Summarise(bareTimes)), Times(time), "≤ 1.2×", AtMost(time.median, 1.2));
    PrintRow("memory", "peak resident memory of the same runs", Mebibytes(Summarise(ourPeaks)),
             "bare Qt window: " + Mebibytes(Summarise(barePeaks)), Times(memory), "≤ 1.3×",
             AtMost(memory.median, 1.3));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 6 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: %s RUNS PROGRAM BARE_WINDOW [LABEL_WINDOW [WIDGETS_WINDOW]]\n", argv[0]);
        return 2;
    }
    const int runs = atoi(argv[1]);
    const std::vector<const char *> programs(argv + 2, argv + argc);
    setenv("ONDAVEL_BENCH_FIRST_FRAME", "1", 1);

    std::vector<std::vector<Start>> starts(programs.size());
    for (int i = 0; i < WARM_UP_RUNS + runs; i++) {
        // By turns, each one first in its turn, so that none gains from another's warm caches.
        std::vector<Start> round(programs.size());
        for (size_t k = 0; k < programs.size(); k++) {
            const size_t which = (k + size_t(i)) % programs.size();
            round[which] = Launch(programs[which]);
        }
        if (i >= WARM_UP_RUNS)
            for (size_t k = 0; k < programs.size(); k++)
                starts[k].push_back(round[k]);
    }
    Rows("process start to first painted frame with the plot", starts[0], starts[1], false);
    const char *references[] = {"the bare window with one label",
                                "the panel's Qt widgets made in code, no graph, no run-time"};
    for (size_t k = 2; k < programs.size(); k++)
        Rows(references[k - 2], starts[k], starts[1], true);
    return 0;
}
