// The signal routines against the plain C loops that do the same work: generating the waveform,
// saving it and loading it back, loading the front of a very large file, and loading a file that is
// a gibibyte of white space before its numbers. Each ratio comes from
// pairs: in every iteration both sides run once, in turns, so that they share whatever else the
// machine is doing at that moment.
#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>
#include <string>

#include "collector.h"
#include "data_file.h"
#include "table.h"
#include "waveform.h"

namespace {

using Clock = std::chrono::steady_clock;

// One side of a pair: does its work once; false (with the reason in stepError) if it could not.
using Step = std::function<bool()>;
std::string stepError;

double Elapsed(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs ours and the baseline once each per iteration, the first of them by turns, and reports the
// mean time of each as the counters "ours" and "baseline".
void Pair(benchmark::State &state, const Step &ours, const Step &baseline)
{
    double oursTotal = 0, baselineTotal = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime = 0, baselineTime = 0;
        for (int side = 0; side < 2; side++) {
            const bool runOurs = (side == 0) == oursFirst;
            const Clock::time_point start = Clock::now();
            const bool ok = runOurs ? ours() : baseline();
            (runOurs ? oursTime : baselineTime) = Elapsed(start);
            if (!ok) {
                state.SkipWithError(stepError.c_str());
                return;
            }
        }
        oursTotal += oursTime;
        baselineTotal += baselineTime;
        state.SetIterationTime(oursTime + baselineTime);
        oursFirst = !oursFirst;
    }
    state.counters["ours"] = oursTotal / double(state.iterations());
    state.counters["baseline"] = baselineTotal / double(state.iterations());
}

[[noreturn]] void Die(const char *what, const std::string &path)
{
    fprintf(stderr, "bench_signal: %s %s: %s\n", what, path.c_str(), strerror(errno));
    exit(1);
}

// ---------------------------------------------------------------------------------------------------
// Generating

double plainData[SAMPLE_COUNT];

// The parameters as the plain loop finds them: read afresh on every run, never folded into constants.
volatile double plainPeriod = 250.0;
volatile double plainAmplitude = 1.0;

// The same formula and the same 15-bit generator, written out in one loop.
void PlainLoop(double *out, int noise, unsigned long *randomState)
{
    const double period = plainPeriod, amplitude = plainAmplitude;
    double offset = 0.0;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        if (noise) {
            *randomState = (*randomState * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
            offset = int((*randomState / 65536UL) % 32768UL) / 32767.0;
        }
        double x = (6.283185307179586 * i) / period;
        out[i] = sin(x) * amplitude + offset;
    }
}

void GeneratePair(benchmark::State &state, int noise)
{
    T = 250.0;
    Amp = 1.0;
    chkNoise = noise;
    unsigned long randomState = 1;
    Pair(
        state,
        [] {
            Generate_sin_data();
            benchmark::ClobberMemory();
            return true;
        },
        [&] {
            PlainLoop(plainData, noise, &randomState);
            benchmark::ClobberMemory();
            return true;
        });
}

// ---------------------------------------------------------------------------------------------------
// Saving

// SaveData or OpenData on path, failing with the routine's own report.
Step FileStep(int (*routine)(const char *), const std::string &path)
{
    return [routine, path] {
        if (routine(path.c_str()))
            return true;
        stepError = dataFileReport;
        return false;
    };
}

Step FprintfStep(const std::string &path)
{
    return [path] {
        FILE *file = fopen(path.c_str(), "w");
        if (!file) {
            stepError = "cannot write " + path;
            return false;
        }
        for (int k = 0; k < SAMPLE_COUNT; k++)
            fprintf(file, "%lg\n", data[k]);
        fclose(file);
        return true;
    };
}

void SavePair(benchmark::State &state, const std::string &dir)
{
    Pair(state, FileStep(SaveData, dir + "/save.dat"), FprintfStep(dir + "/plain.dat"));
}

// SaveData on the disk, and what its flush costs: the same steps (a new file beside the target,
// written, flushed, renamed over it, then the directory flushed) with only the two fsyncs timed.
void FlushPair(benchmark::State &state, const std::string &dir)
{
    const std::string path = dir + "/flush.dat";
    const std::string temp = dir + "/.flush.dat.new";
    char text[SAMPLE_COUNT * 16];
    size_t length = 0;
    for (int k = 0; k < SAMPLE_COUNT; k++)
        length += (size_t)snprintf(text + length, sizeof text - length, "%lg\n", data[k]);
    double flushing = 0;
    const Step flushes = [&] {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || write(fd, text, length) != (ssize_t)length)
            Die("cannot write", temp);
        Clock::time_point start = Clock::now();
        fsync(fd);
        flushing += Elapsed(start);
        close(fd);
        if (rename(temp.c_str(), path.c_str()) != 0)
            Die("cannot rename", temp);
        int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        start = Clock::now();
        fsync(dirFd);
        flushing += Elapsed(start);
        close(dirFd);
        return true;
    };
    Pair(state, FileStep(SaveData, dir + "/save.dat"), flushes);
    if (state.iterations() > 0)
        state.counters["baseline"] = flushing / double(state.iterations());
}

// ---------------------------------------------------------------------------------------------------
// Loading

Step FscanfStep(const std::string &path)
{
    return [path] {
        FILE *file = fopen(path.c_str(), "r");
        if (!file) {
            stepError = "cannot read " + path;
            return false;
        }
        double value;
        for (int k = 0; k < SAMPLE_COUNT && fscanf(file, "%lf", &value) == 1; k++)
            data[k] = value;
        fclose(file);
        return true;
    };
}

void LoadPair(benchmark::State &state, const std::string &small)
{
    Pair(state, FileStep(OpenData, small), FscanfStep(small));
}

void LargeLoadPair(benchmark::State &state, const std::string &large, const std::string &small)
{
    Pair(state, FileStep(OpenData, large), FileStep(OpenData, small));
}

// The first `bytes` of the file read and thrown away, in reads as large as the reader's.
Step ReadPrefixStep(const std::string &path, size_t bytes)
{
    return [path, bytes] {
        static std::vector<char> buffer(1 << 18);
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            stepError = "cannot read " + path;
            return false;
        }
        for (size_t left = bytes; left > 0;) {
            const ssize_t n = read(fd, buffer.data(), std::min(left, buffer.size()));
            if (n <= 0)
                break;
            benchmark::DoNotOptimize(buffer.data());
            left -= (size_t)n;
        }
        close(fd);
        return true;
    };
}

// The floor of a big load: the bytes it reads (up to the 500th value's end and 1 MiB more), read.
void LargeLoadFloorPair(benchmark::State &state, const std::string &large, size_t bytes)
{
    Pair(state, FileStep(OpenData, large), ReadPrefixStep(large, bytes));
}

// Every byte of the file read and thrown away, in large reads: what no reader of it can beat.
Step ReadStep(const std::string &path)
{
    return [path] {
        static std::vector<char> buffer(1 << 17);
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            stepError = "cannot read " + path;
            return false;
        }
        while (read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::DoNotOptimize(buffer.data());
        close(fd);
        return true;
    };
}

void WhiteSpaceLoadPair(benchmark::State &state, const std::string &spaces)
{
    Pair(state, FileStep(OpenData, spaces), ReadStep(spaces));
}

const double GIB = 1024.0 * 1024 * 1024;

// The 500-value file's text, then more numbers up to 1 GiB, written in large blocks.
void MakeLargeFile(const std::string &small, const std::string &large)
{
    const Clock::time_point start = Clock::now();
    std::string text;
    FILE *in = fopen(small.c_str(), "r");
    if (!in)
        Die("cannot read", small);
    char buffer[8192];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
        text.append(buffer, n);
    fclose(in);
    std::string block;
    while (block.size() < (1 << 20))
        block += text;
    int fd = open(large.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, text.data(), text.size()) != (ssize_t)text.size())
        Die("cannot write", large);
    double size = double(text.size());
    for (; size < GIB; size += double(block.size()))
        if (write(fd, block.data(), block.size()) != (ssize_t)block.size())
            Die("cannot write", large);
    if (close(fd) != 0)
        Die("cannot write", large);
    fprintf(stderr, "  made a %.2f GiB file of numbers in %.1f s\n", size / GIB, Elapsed(start));
}

// 1 GiB of white space (lines of blanks, tabs among them), then the 500-value file's text: the reader
// must go through all of it to find the numbers.
void MakeWhiteSpaceFile(const std::string &small, const std::string &spaces)
{
    const Clock::time_point start = Clock::now();
    std::string line(63, ' ');
    line[20] = line[41] = '\t';
    line += '\n';
    std::string block;
    while (block.size() < (1 << 20))
        block += line;
    int fd = open(spaces.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Die("cannot write", spaces);
    for (double size = 0; size < GIB; size += double(block.size()))
        if (write(fd, block.data(), block.size()) != (ssize_t)block.size())
            Die("cannot write", spaces);
    FILE *in = fopen(small.c_str(), "r");
    if (!in)
        Die("cannot read", small);
    char buffer[8192];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
        if (write(fd, buffer, n) != (ssize_t)n)
            Die("cannot write", spaces);
    fclose(in);
    if (close(fd) != 0)
        Die("cannot write", spaces);
    fprintf(stderr, "  made a 1 GiB file of white space in %.1f s\n", Elapsed(start));
}

// ---------------------------------------------------------------------------------------------------

std::string MakeTempDir(const std::string &parent)
{
    std::string path = parent + "/ondavel-bench.XXXXXX";
    if (!mkdtemp(path.data()))
        Die("cannot make a directory in", parent);
    return path;
}

bool IsTmpfs(const char *path)
{
    struct statfs fs;
    return statfs(path, &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

// The row of a pair: ours against the baseline, each repetition's ratio from its own pairs. A share
// is the baseline's part of ours instead.
void PairRow(Collector &results, const char *name, const std::string &row, const std::string &baselineName, double goal,
             const std::string &goalText, bool share = false)
{
    const Measured &m = results[name];
    const auto ours = m.counters.find("ours");
    const auto baseline = m.counters.find("baseline");
    if (!m.error.empty() || ours == m.counters.end() || baseline == m.counters.end()) {
        PrintRow(row, name, "", "", "", goalText, "failed: " + m.error);
        return;
    }
    const Summary ratio = share ? Summarise(Ratios(baseline->second, ours->second))
                                : Summarise(Ratios(ours->second, baseline->second));
    PrintRow(row, name, Seconds(Summarise(ours->second)), baselineName + ": " + Seconds(Summarise(baseline->second)),
             Times(ratio) + (share ? " of it" : ""), goalText, goal > 0 ? AtMost(ratio.median, goal) : "—");
}

} // namespace

int main(int argc, char **argv)
{
    InitializeBenchmarks(&argc, argv, 15, "0.05");

    // Files live on the disk (ONDAVEL_BENCH_DIR, made by scripts/bench) and on tmpfs, where a save's
    // fsync costs nothing and what is left is the formatting and the file's own steps.
    const char *diskParent = getenv("ONDAVEL_BENCH_DIR");
    const std::string disk = MakeTempDir(diskParent && *diskParent ? diskParent : "/var/tmp");
    const bool haveTmpfs = IsTmpfs("/dev/shm") && access("/dev/shm", W_OK) == 0;
    const std::string memory = haveTmpfs ? MakeTempDir("/dev/shm") : disk;

    // The plain loop must compute exactly what the generator does, or the ratio means nothing.
    T = 250.0;
    Amp = 1.0;
    chkNoise = 0;
    unsigned long checkState = 1;
    PlainLoop(plainData, 0, &checkState);
    Generate_sin_data();
    if (memcmp(plainData, data, sizeof data) != 0) {
        fprintf(stderr, "bench_signal: the plain loop and Generate_sin_data disagree\n");
        return 1;
    }

    const std::string small = disk + "/small.dat";
    const std::string large = disk + "/large.dat";
    const std::string spaces = disk + "/spaces.dat";
    if (!SaveData(small.c_str()))
        Die("cannot save", small);
    // scripts/bench asks for the large file once it has seen the disk has room for it.
    const char *largeAsked = getenv("ONDAVEL_BENCH_LARGE_FILE");
    std::string largeSkipped;
    if (largeAsked && strcmp(largeAsked, "yes") == 0) {
        MakeLargeFile(small, large);
        MakeWhiteSpaceFile(small, spaces);
    } else
        largeSkipped = largeAsked && *largeAsked ? largeAsked
                                                 : "not asked for (scripts/bench checks the free disk first)";

    for (auto *b : {benchmark::RegisterBenchmark("Generate_sin_data, noise off", GeneratePair, 0),
                    benchmark::RegisterBenchmark("Generate_sin_data, noise on", GeneratePair, 1),
                    benchmark::RegisterBenchmark("SaveData, tmpfs", SavePair, memory),
                    benchmark::RegisterBenchmark("SaveData, disk", FlushPair, disk),
                    benchmark::RegisterBenchmark("OpenData, 500 values", LoadPair, small)})
        b->UseManualTime();
    if (largeSkipped.empty()) {
        benchmark::RegisterBenchmark("OpenData, 1 GiB file", LargeLoadPair, large, small)->UseManualTime();
        // The small file ends in the line feed after its 500th value.
        struct stat smallFile;
        if (stat(small.c_str(), &smallFile) != 0)
            Die("cannot read", small);
        const size_t counted = (size_t)smallFile.st_size - 1 + DATA_FILE_REST_READ_MAX;
        benchmark::RegisterBenchmark("OpenData, 1 GiB file, its bytes", LargeLoadFloorPair, large, counted)
            ->UseManualTime();
        // Each run reads a gibibyte: fewer of them.
        benchmark::RegisterBenchmark("OpenData, 1 GiB of white space", WhiteSpaceLoadPair, spaces)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(7);
    }

    Collector results;
    RunBenchmarks(results);

    PairRow(results, "Generate_sin_data, noise off", "generate, noise off", "plain loop", 1.1, "≤ 1.1×");
    PairRow(results, "Generate_sin_data, noise on", "generate, noise on", "plain loop", 1.1, "≤ 1.1×");
    PairRow(results, "SaveData, tmpfs",
            haveTmpfs ? "save, on tmpfs (all but the flush)" : "save (no tmpfs here: with the flush)", "fprintf loop",
            1.0, "≤ 1.0×");
    PairRow(results, "SaveData, disk", "save, on disk: the flush", "its two fsyncs", 0, "named", true);
    PairRow(results, "OpenData, 500 values", "load, 500 values", "fscanf loop", 1.0, "≤ 1.0×");
    if (largeSkipped.empty())
        PairRow(results, "OpenData, 1 GiB file", "load, 1 GiB file", "500-value load", 1.2, "≤ 1.2×");
    if (largeSkipped.empty())
        PairRow(results, "OpenData, 1 GiB file, its bytes", "load, 1 GiB file, floor",
                "read() of the bytes it reads (to the 500th value, then 1 MiB)", 0, "—");
    else
        PrintRow("load, 1 GiB file", "skipped", "", "", "", "≤ 1.2×", "skipped: " + largeSkipped);
    if (largeSkipped.empty())
        PairRow(results, "OpenData, 1 GiB of white space", "load, 1 GiB of white space", "read() of the same bytes",
                2.0, "≤ 2×");
    else
        PrintRow("load, 1 GiB of white space", "skipped", "", "", "", "≤ 2×", "skipped: " + largeSkipped);

    unlink(large.c_str());
    unlink(spaces.c_str());
    for (const std::string &dir : {disk, memory}) {
        for (const char *name : {"small.dat", "save.dat", "plain.dat", "flush.dat"})
            unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
    return 0;
}
