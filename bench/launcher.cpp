// Start-up and memory of the whole process: starts the program and the window it is measured against
// (the same window written by hand: Qt, QCustomPlot and nothing else) by turns, each with
// ONDAVEL_BENCH_FIRST_FRAME=1, and takes the wall time from just before fork to the moment the child
// says its first frame is painted, and its peak resident memory from wait4. More programs are
// references against the same window, each named by what it is. With --instructions, each runs under
// callgrind instead and the rows are the instructions it executed to its first frame. --label names
// the setting of the run in each row (a desktop's icon theme, say); each row says which platform
// theme, style and icon theme its programs ran with, as each read them back from Qt.
//
//   bench_launcher [--instructions] [--label TEXT] RUNS PROGRAM ANCHOR [WHAT=REFERENCE...]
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

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "table.h"

namespace {

const int WARM_UP_RUNS = 3;
const int TIMEOUT_MS = 30000;

struct Start {
    double seconds = 0;      // fork to first painted frame
    double peakBytes = 0;    // peak resident memory
    double instructions = 0; // to the first frame, under callgrind
    std::string themes;      // as the program read them back from Qt at its first frame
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

bool underCallgrind = false;
std::string callgrindDirectory;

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
        if (underCallgrind) {
            // Only the process started: a child it may fork and exec (a D-Bus launcher) is not counted.
            const std::string file = "--callgrind-out-file=" + callgrindDirectory + "/callgrind.%p";
            execlp("valgrind", "valgrind", "-q", "--tool=callgrind", file.c_str(), program, (char *)nullptr);
        }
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
    start.themes = ThemesSaid(said);
    if (underCallgrind) {
        const std::string file = callgrindDirectory + "/callgrind." + std::to_string(pid);
        start.instructions = CallgrindCount(file);
        unlink(file.c_str());
        if (start.instructions < 0)
            Fail(program, "callgrind counted nothing");
    }
    return start;
}

std::vector<double> Field(const std::vector<Start> &starts, double Start::*field)
{
    std::vector<double> values;
    for (const Start &start : starts)
        values.push_back(start.*field);
    return values;
}

std::string Millions(const Summary &s)
{
    char text[96];
    snprintf(text, sizeof text, "%.1f M (%.1f–%.1f)", s.median / 1e6, s.min / 1e6, s.max / 1e6);
    return text;
}

const char *const ANCHOR = "the hand-written window";

// The themes the runs had, as the programs read them back: one text, or each that differed.
std::string Themes(const std::vector<Start> &starts)
{
    std::vector<std::string> seen;
    for (const Start &start : starts)
        if (std::find(seen.begin(), seen.end(), start.themes) == seen.end())
            seen.push_back(start.themes);
    std::string text;
    for (const std::string &themes : seen)
        text += (text.empty() ? "" : " / ") + (themes.empty() ? std::string("themes not told") : themes);
    return text;
}

// The anchor's name, with its themes where they are not the program's.
std::string Against(const std::vector<Start> &ours, const std::vector<Start> &anchor)
{
    const std::string themes = Themes(anchor);
    return std::string(ANCHOR) + (themes == Themes(ours) ? "" : " (" + themes + ")") + ": ";
}
std::string label; // before each row's name: the setting the rows were measured in

std::string Row(const char *name)
{
    return label.empty() ? name : std::string(name) + ", " + label;
}

void Rows(const std::string &what, const std::vector<Start> &ours, const std::vector<Start> &anchor, bool reference)
{
    const std::vector<double> ourTimes = Field(ours, &Start::seconds), anchorTimes = Field(anchor, &Start::seconds);
    const std::vector<double> ourPeaks = Field(ours, &Start::peakBytes), anchorPeaks = Field(anchor, &Start::peakBytes);
    const std::string runs = std::to_string(ours.size()) + " runs; " + Themes(ours);
    const Summary time = Summarise(Ratios(ourTimes, anchorTimes));
    const Summary memory = Summarise(Ratios(ourPeaks, anchorPeaks));
    const std::string against = Against(ours, anchor);
    if (reference) {
        PrintRow(Row("start-up, reference"), what + ", " + runs, Seconds(Summarise(ourTimes)),
                 against + Seconds(Summarise(anchorTimes)), Times(time), "—", "—");
        PrintRow(Row("memory, reference"), what + ", the same runs", Mebibytes(Summarise(ourPeaks)),
                 against + Mebibytes(Summarise(anchorPeaks)), Times(memory), "—", "—");
        return;
    }
    PrintRow(Row("start-up"), what + ", " + runs, Seconds(Summarise(ourTimes)),
             against + Seconds(Summarise(anchorTimes)), Times(time), "≤ 1.05×", AtMost(time.median, 1.05));
    PrintRow(Row("memory"), "peak resident memory of the same runs", Mebibytes(Summarise(ourPeaks)),
             against + Mebibytes(Summarise(anchorPeaks)), Times(memory), "≤ 1.00×", AtMost(memory.median, 1.0));
}

void InstructionRows(const std::string &what, const std::vector<Start> &ours, const std::vector<Start> &anchor,
                     bool reference)
{
    const std::vector<double> mine = Field(ours, &Start::instructions), theirs = Field(anchor, &Start::instructions);
    const Summary ratio = Summarise(Ratios(mine, theirs));
    PrintRow(Row(reference ? "instructions, reference" : "instructions to the first frame"),
             what + ", callgrind, " + std::to_string(ours.size()) + " runs; " + Themes(ours), Millions(Summarise(mine)),
             Against(ours, anchor) + Millions(Summarise(theirs)), Times(ratio), reference ? "—" : "≤ 1.00×",
             reference ? "—" : AtMost(ratio.median, 1.0));
}

} // namespace

int main(int argc, char **argv)
{
    const char *self = argv[0];
    for (;;) {
        if (argc > 1 && strcmp(argv[1], "--instructions") == 0) {
            underCallgrind = true;
            argc--;
            argv++;
        } else if (argc > 2 && strcmp(argv[1], "--label") == 0) {
            label = argv[2];
            argc -= 2;
            argv += 2;
        } else {
            break;
        }
    }
    if (argc < 4 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: %s [--instructions] [--label TEXT] RUNS PROGRAM ANCHOR [WHAT=REFERENCE...]\n", self);
        return 2;
    }
    if (underCallgrind) {
        char directory[] = "/tmp/ondavel-callgrind.XXXXXX";
        if (!mkdtemp(directory))
            Fail(self, strerror(errno));
        callgrindDirectory = directory;
    }
    const int runs = atoi(argv[1]);
    std::vector<const char *> programs = {argv[2], argv[3]};
    std::vector<std::string> references;
    for (int i = 4; i < argc; i++) {
        const char *equals = strchr(argv[i], '=');
        if (!equals)
            Fail(self, "a reference is WHAT=PROGRAM");
        references.emplace_back(static_cast<const char *>(argv[i]), equals);
        programs.push_back(equals + 1);
    }
    setenv("ONDAVEL_BENCH_FIRST_FRAME", "1", 1);

    std::vector<std::vector<Start>> starts(programs.size());
    const int warmUp = underCallgrind ? 1 : WARM_UP_RUNS;
    for (int i = 0; i < warmUp + runs; i++) {
        // By turns, each one first in its turn, so that none gains from another's warm caches.
        std::vector<Start> round(programs.size());
        for (size_t k = 0; k < programs.size(); k++) {
            const size_t which = (k + size_t(i)) % programs.size();
            round[which] = Launch(programs[which]);
        }
        if (i >= warmUp)
            for (size_t k = 0; k < programs.size(); k++)
                starts[k].push_back(round[k]);
    }
    // The platform theme decides the icon theme and much of the start: each row names the themes its
    // programs said they ran with (Themes), not only the one asked for.
    const std::string ondavel = "process start to first painted frame with the plot";
    if (underCallgrind) {
        InstructionRows(ondavel, starts[0], starts[1], false);
        for (size_t k = 2; k < programs.size(); k++)
            InstructionRows(references[k - 2], starts[k], starts[1], true);
        rmdir(callgrindDirectory.c_str());
        return 0;
    }
    Rows(ondavel, starts[0], starts[1], false);
    for (size_t k = 2; k < programs.size(); k++)
        Rows(references[k - 2], starts[k], starts[1], true);
    return 0;
}
