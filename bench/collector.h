// Runs the registered Google Benchmarks and keeps every repetition's time per iteration and counters,
// so that rows can pair them (ours against the plain loop) instead of comparing two averages.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct Measured {
    std::vector<double> seconds;                         // per iteration, one entry per repetition, in the order run
    std::map<std::string, std::vector<double>> counters; // each counter, one entry per repetition
    std::string error;                                   // why the benchmark could not run, if it could not
};

class Collector : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override;

    // The benchmark registered under `name`; empty (with an error) if it never ran.
    const Measured &operator[](const std::string &name);

private:
    std::map<std::string, Measured> measured;
};

// benchmark::Initialize with these defaults ahead of the command line, which can override them:
// several repetitions, interleaved at random so that the two sides of a ratio share the machine's
// ups and downs.
void InitializeBenchmarks(int *argc, char **argv, int repetitions, const char *minTime);

// Runs everything registered; progress goes to standard error, one line per benchmark.
void RunBenchmarks(Collector &collector);

// Each iteration times one `step`, by the wall clock; the row ends, saying `failed`, at the first step
// that fails.
void TimeEachStep(benchmark::State &state, const std::function<bool()> &step, const char *failed);
