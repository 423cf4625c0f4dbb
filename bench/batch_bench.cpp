// The batch command line against its floor (batch_floor.cpp, the signal's code alone doing the same
// work): `--period 125 --save o.dat`, `--period 125 --export o.wav` and `--compare REF`, each run by
// turns with its floor; and `--compare REF` by turns with `--save` of the same signal. Each timed from
// just before fork to the end of wait4, the peak resident memory from wait4; then each counted under
// callgrind, which counts from the first instruction, the dynamic linker's included.
//
//   bench_batch ONDAVEL FLOOR [RUNS]     RUNS: runs of each program (default 21)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "table.h"

namespace {

struct Run {
    double seconds = 0, peakBytes = 0, instructions = 0;
};

[[noreturn]] void Fail(const std::string &what, const std::string &why)
{
    std::fprintf(stderr, "bench_batch: %s: %s\n", what.c_str(), why.c_str());
    std::exit(1);
}

long long Now()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

std::string Shown(const std::vector<std::string> &command)
{
    std::string text;
    for (const std::string &word : command)
        text += (text.empty() ? "" : " ") + word.substr(word.rfind('/') + 1);
    return text;
}

// Runs command (its standard output to /dev/null) and waits for it; under callgrind when told.
Run Once(const std::vector<std::string> &command, int expected, const std::string &callgrindFile)
{
    std::vector<std::string> words;
    if (!callgrindFile.empty())
        words = {"valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + callgrindFile};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const long long started = Now();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(Shown(command), std::strerror(errno));
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail(Shown(command), std::strerror(errno));
    Run run;
    run.seconds = double(Now() - started) * 1e-9;
    run.peakBytes = double(usage.ru_maxrss) * 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected)
        Fail(Shown(command), "exit status " + std::to_string(WEXITSTATUS(status)) + ", not " + std::to_string(expected));
    if (!callgrindFile.empty()) {
        run.instructions = CallgrindCount(callgrindFile);
        unlink(callgrindFile.c_str());
        if (run.instructions < 0)
            Fail(Shown(command), "callgrind counted nothing");
    }
    return run;
}

std::vector<double> Field(const std::vector<Run> &runs, double Run::*field)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(run.*field);
    return values;
}

std::string Millions(const Summary &s)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f M (%.2f–%.2f)", s.median / 1e6, s.min / 1e6, s.max / 1e6);
    return text;
}

const char *const FLOOR = "the signal's code alone";

// Runs ours and floor by turns, then under callgrind; `against` names floor in the rows.
void Job(const std::string &name, const std::vector<std::string> &ours, const std::vector<std::string> &floor,
         int expected, int runs, const std::string &against = FLOOR)
{
    std::vector<Run> mine, theirs;
    Once(ours, expected, ""); // the files and the libraries in the page cache for both
    Once(floor, expected, "");
    for (int i = 0; i < runs; i++) {
        mine.push_back(Once(ours, expected, ""));
        theirs.push_back(Once(floor, expected, ""));
    }
    const std::string what = Shown(ours);
    const std::vector<double> ratio = Ratios(Field(mine, &Run::seconds), Field(theirs, &Run::seconds));
    PrintRow("batch " + name, what + ", by turns, " + std::to_string(runs) + " runs",
             Seconds(Summarise(Field(mine, &Run::seconds))),
             against + ": " + Seconds(Summarise(Field(theirs, &Run::seconds))), Times(Summarise(ratio)), "≤ 1.2×",
             AtMost(Summarise(ratio).median, 1.2));
    const std::vector<double> peaks = Ratios(Field(mine, &Run::peakBytes), Field(theirs, &Run::peakBytes));
    PrintRow("batch " + name + ", memory", "peak resident memory of the same runs",
             Mebibytes(Summarise(Field(mine, &Run::peakBytes))),
             against + ": " + Mebibytes(Summarise(Field(theirs, &Run::peakBytes))), Times(Summarise(peaks)), "—", "—");
    mine.clear();
    theirs.clear();
    char directory[] = "/tmp/ondavel-batch-callgrind.XXXXXX";
    if (!mkdtemp(directory))
        Fail("callgrind", std::strerror(errno));
    const std::string file = std::string(directory) + "/callgrind.out";
    for (int i = 0; i < 3; i++) {
        mine.push_back(Once(ours, expected, file));
        theirs.push_back(Once(floor, expected, file));
    }
    rmdir(directory);
    const std::vector<double> counted = Ratios(Field(mine, &Run::instructions), Field(theirs, &Run::instructions));
    PrintRow("batch " + name + ", instructions", what + ", callgrind, 3 runs",
             Millions(Summarise(Field(mine, &Run::instructions))),
             against + ": " + Millions(Summarise(Field(theirs, &Run::instructions))), Times(Summarise(counted)),
             "≤ 1.2×", AtMost(Summarise(counted).median, 1.2));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_batch ONDAVEL FLOOR [RUNS]\n");
        return 2;
    }
    const std::string ondavel = argv[1], floor = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    // The reference: the start-up sine, so that --compare finds every sample within tolerance.
    Once({floor, "save", "reference.dat"}, 0, "");
    Job("--save", {ondavel, "--period", "125", "--save", "o.dat"}, {floor, "save", "floor.dat", "125"}, 0, runs);
    Job("--export .wav", {ondavel, "--period", "125", "--export", "o.wav"}, {floor, "export", "floor.wav", "125"}, 0,
        runs);
    Job("--compare", {ondavel, "--compare", "reference.dat"}, {floor, "compare", "reference.dat"}, 0, runs);
    // Reading the reference and comparing against writing the same signal: the comparison costs no more
    // than the save.
    Job("--compare against --save", {ondavel, "--compare", "reference.dat"}, {ondavel, "--save", "o.dat"}, 0, runs,
        "ondavel --save o.dat");
    return 0;
}
