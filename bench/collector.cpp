/*
 * Gathers Google Benchmark's raw measurements by benchmark name, to be compared once everything
 * has run. InitializeBenchmarks comes first, then RunBenchmarks, which passes the collector to the
 * library; the library reports finished runs through ReportRuns, and operator[] reads them back.
 * Benchmark bodies can use TimeEachStep to supply their own times.
 */
#include "collector.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

void Collector::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // With repetitions the library also reports aggregates such as the mean, which would pass
        // for extra repetitions.
        if (run.run_type != Run::RT_Iteration)
            continue;
        // The function name lacks suffixes such as the repetition count, so the registered name
        // finds it.
        Measured &m = measured[run.run_name.function_name];
        if (run.error_occurred) {
            m.error = run.error_message;
            continue;
        }
        // With manual timing this is the time the benchmark itself measured.
        m.seconds.push_back(run.real_accumulated_time / double(run.iterations));
        for (const auto &[counter, value] : run.counters)
            m.counters[counter].push_back(value.value);
    }
    if (!runs.empty() && runs.front().run_type == Run::RT_Iteration)
        std::fprintf(stderr, "  %s: %zu runs\n", runs.front().run_name.function_name.c_str(),
                     measured[runs.front().run_name.function_name].seconds.size());
}

const Measured &Collector::operator[](const std::string &name)
{
    // An unknown name gains an entry; map insertions leave references from earlier lookups valid.
    Measured &m = measured[name];
    if (m.seconds.empty() && m.error.empty())
        m.error = "did not run";
    return m;
}

void InitializeBenchmarks(int *argc, char **argv, int repetitions, const char *minTime)
{
    // Static, so that the pointers kept in args outlive this call.
    static std::vector<std::string> defaults;
    static std::vector<char *> args;
    defaults = {
        "--benchmark_repetitions=" + std::to_string(repetitions),
        std::string("--benchmark_min_time=") + minTime,
        "--benchmark_enable_random_interleaving=true",
    };
    args.assign(argv, argv + 1);
    for (std::string &flag : defaults)
        args.push_back(flag.data());
    args.insert(args.end(), argv + 1, argv + *argc);
    args.push_back(nullptr);
    // The closing null is not counted: two user flags give 1 + 3 + 2 = 6.
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        std::exit(2);
}

void RunBenchmarks(Collector &collector)
{
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
}

void TimeEachStep(benchmark::State &state, const std::function<bool()> &step, const char *failed)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!step()) {
            state.SkipWithError(failed);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
