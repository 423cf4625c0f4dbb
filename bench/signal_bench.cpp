// The signal routines against the plain C loops that do the same work: generating the waveform,
// saving it and loading it back, and loading the front of a very large file.
#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>

#include "collector.h"
#include "data_file.h"
#include "table.h"
#include "waveform.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// Generating

double plainData[SAMPLE_COUNT];

void GenerateWith(benchmark::State &state, int noise)
{
    T = 250.0;
    Amp = 1.0;
    chkNoise = noise;
    for (auto _ : state) {
        Generate_sin_data();
        benchmark::ClobberMemory();
    }
}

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

void PlainLoopWith(benchmark::State &state, int noise)
{
    unsigned long randomState = 1;
    for (auto _ : state) {
        PlainLoop(plainData, noise, &randomState);
        benchmark::ClobberMemory();
    }
}

// ---------------------------------------------------------------------------------------------------
// Saving

void Die(const char *what, const std::string &path)
{
    fprintf(stderr, "bench_signal: %s %s: %s\n", what, path.c_str(), strerror(errno));
    exit(1);
}

void Save(benchmark::State &state, const std::string &path)
{
    for (auto _ : state)
        if (!SaveData(path.c_str())) {
            state.SkipWithError(dataFileReport);
            break;
        }
}

void FprintfLoop(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        FILE *file = fopen(path.c_str(), "w");
        if (!file) {
            state.SkipWithError("cannot write the file");
            break;
        }
        for (int k = 0; k < SAMPLE_COUNT; k++)
            fprintf(file, "%lg\n", data[k]);
        fclose(file);
    }
}

// What SaveData's flush to disk costs: the same steps (a new file beside the target, written, flushed,
// renamed over it, then the directory flushed), with only the two fsyncs timed.
void Flush(benchmark::State &state, const std::string &dir)
{
    const std::string path = dir + "/flush.dat";
    const std::string temp = dir + "/.flush.dat.new";
    char text[SAMPLE_COUNT * 16];
    size_t length = 0;
    for (int k = 0; k < SAMPLE_COUNT; k++)
        length += (size_t)snprintf(text + length, sizeof text - length, "%lg\n", data[k]);
    for (auto _ : state) {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || write(fd, text, length) != (ssize_t)length)
            Die("cannot write", temp);
        auto start = std::chrono::steady_clock::now();
        fsync(fd);
        auto flushed = std::chrono::steady_clock::now();
        close(fd);
        if (rename(temp.c_str(), path.c_str()) != 0)
            Die("cannot rename", temp);
        int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        auto dirStart = std::chrono::steady_clock::now();
        fsync(dirFd);
        auto end = std::chrono::steady_clock::now();
        close(dirFd);
        state.SetIterationTime(std::chrono::duration<double>((flushed - start) + (end - dirStart)).count());
    }
}

// ---------------------------------------------------------------------------------------------------
// Loading

void Load(benchmark::State &state, const std::string &path)
{
    for (auto _ : state)
        if (!OpenData(path.c_str())) {
            state.SkipWithError(dataFileReport);
            break;
        }
}

void FscanfLoop(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        FILE *file = fopen(path.c_str(), "r");
        if (!file) {
            state.SkipWithError("cannot read the file");
            break;
        }
        double value;
        for (int k = 0; k < SAMPLE_COUNT && fscanf(file, "%lf", &value) == 1; k++)
            data[k] = value;
        fclose(file);
    }
}

const double GIB = 1024.0 * 1024 * 1024;

// The 500-value file's text, then more numbers up to 1 GiB, written in large blocks.
void MakeLargeFile(const std::string &small, const std::string &large)
{
    auto start = std::chrono::steady_clock::now();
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
    fprintf(stderr, "  made a %.2f GiB file of numbers in %.1f s\n", size / GIB,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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

void Ratio(const char *row, Collector &results, const char *ours, const char *against,
           const char *baselineName, double goal, const char *goalText)
{
    const Measured &a = results[ours];
    const Measured &b = results[against];
    if (!a.error.empty() || !b.error.empty()) {
        PrintRow(row, "skipped", "", "", "", goalText, a.error.empty() ? b.error : a.error);
        return;
    }
    const Summary ratio = Summarise(Ratios(a.seconds, b.seconds));
    PrintRow(row, ours, Seconds(Summarise(a.seconds)),
             std::string(baselineName) + ": " + Seconds(Summarise(b.seconds)), Times(ratio), goalText,
             AtMost(ratio.median, goal));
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

    T = 250.0;
    Amp = 1.0;
    chkNoise = 0;
    Generate_sin_data();
    const std::string small = disk + "/small.dat";
    const std::string large = disk + "/large.dat";
    if (!SaveData(small.c_str()))
        Die("cannot save", small);
    // scripts/bench asks for the large file once it has seen the disk has room for it.
    const char *largeAsked = getenv("ONDAVEL_BENCH_LARGE_FILE");
    std::string largeSkipped;
    if (largeAsked && strcmp(largeAsked, "yes") == 0)
        MakeLargeFile(small, large);
    else
        largeSkipped = largeAsked && *largeAsked ? largeAsked : "not asked for (scripts/bench checks the free disk first)";

    // The plain loop must compute exactly what the generator does, or the ratio means nothing.
    unsigned long checkState = 1;
    PlainLoop(plainData, 0, &checkState);
    Generate_sin_data();
    if (memcmp(plainData, data, sizeof data) != 0) {
        fprintf(stderr, "bench_signal: the plain loop and Generate_sin_data disagree\n");
        return 1;
    }

    benchmark::RegisterBenchmark("Generate_sin_data, noise off", GenerateWith, 0);
    benchmark::RegisterBenchmark("plain loop, noise off", PlainLoopWith, 0);
    benchmark::RegisterBenchmark("Generate_sin_data, noise on", GenerateWith, 1);
    benchmark::RegisterBenchmark("plain loop, noise on", PlainLoopWith, 1);
    benchmark::RegisterBenchmark("SaveData, tmpfs", Save, memory + "/save.dat");
    benchmark::RegisterBenchmark("fprintf loop, tmpfs", FprintfLoop, memory + "/plain.dat");
    benchmark::RegisterBenchmark("SaveData, disk", Save, disk + "/save.dat");
    benchmark::RegisterBenchmark("fsync of file and directory, disk", Flush, disk)->UseManualTime();
    benchmark::RegisterBenchmark("OpenData, 500 values", Load, small);
    benchmark::RegisterBenchmark("fscanf loop, 500 values", FscanfLoop, small);
    if (largeSkipped.empty())
        benchmark::RegisterBenchmark("OpenData, 1 GiB file", Load, large);

    Collector results;
    RunBenchmarks(results);

    Ratio("generate, noise off", results, "Generate_sin_data, noise off", "plain loop, noise off",
          "plain loop", 1.1, "≤ 1.1×");
    Ratio("generate, noise on", results, "Generate_sin_data, noise on", "plain loop, noise on",
          "plain loop", 1.1, "≤ 1.1×");
    Ratio(haveTmpfs ? "save, on tmpfs (all but the flush)" : "save (no tmpfs here: with the flush)", results,
          "SaveData, tmpfs", "fprintf loop, tmpfs", "fprintf loop", 1.0, "≤ 1.0×");
    {
        const Measured &save = results["SaveData, disk"];
        const Measured &flush = results["fsync of file and directory, disk"];
        if (save.error.empty() && flush.error.empty())
            PrintRow("save, on disk: the flush", "SaveData, disk", Seconds(Summarise(save.seconds)),
                     "its two fsyncs: " + Seconds(Summarise(flush.seconds)),
                     Times(Summarise(Ratios(flush.seconds, save.seconds))) + " of the save", "named",
                     "—");
        else
            PrintRow("save, on disk: the flush", "skipped", "", "", "", "named", save.error + flush.error);
    }
    Ratio("load, 500 values", results, "OpenData, 500 values", "fscanf loop, 500 values", "fscanf loop",
          1.0, "≤ 1.0×");
    if (largeSkipped.empty())
        Ratio("load, 1 GiB file", results, "OpenData, 1 GiB file", "OpenData, 500 values", "500-value load",
              1.2, "≤ 1.2×");
    else
        PrintRow("load, 1 GiB file", "skipped", "", "", "", "≤ 1.2×", "skipped: " + largeSkipped);

    unlink(large.c_str());
    for (const std::string &dir : {disk, memory}) {
        for (const char *name : {"small.dat", "save.dat", "plain.dat", "flush.dat"})
            unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
    return 0;
}
