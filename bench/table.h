// What the benchmarks share: summing up repeated measurements, and printing them as rows of the one
// table that scripts/bench lays out.
#pragma once

#include <string>
#include <vector>

struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
};

Summary Summarise(std::vector<double> values);

// ours[i] / baseline[i]: runs paired as they were taken, side by side.
std::vector<double> Ratios(const std::vector<double> &ours, const std::vector<double> &baseline);

// "63.1 ms (60.2–70.4)", "41.2 MiB (41.0–41.5)", "0.93× (0.88–0.97)"
std::string Seconds(const Summary &s);
std::string Mebibytes(const Summary &bytes);
std::string Times(const Summary &ratio);

// One row of the table, as a tab-separated line starting with "row" on standard output.
void PrintRow(const std::string &row, const std::string &measured, const std::string &ours, const std::string &baseline,
              const std::string &ratio, const std::string &goal, const std::string &verdict);

// The instructions in one of callgrind's output files (its "summary:" or "totals:" line); -1 if none.
double CallgrindCount(const std::string &file);

// Runs `self --count N` under callgrind, collecting only where the program turns it on, and gives each
// of the `dumps` dumps it takes as instructions per one of the N, in the order taken; empty, with
// `error` said, when it could not.
std::vector<double> CountUnderCallgrind(const char *self, int count, int dumps, std::string *error);

// The verdict on a goal "at most `goal`", judged on the median.
std::string AtMost(double median, double goal);

// What a program started with ONDAVEL_BENCH_FIRST_FRAME=1 printed: the themes it ran with, from the
// line below its first frame's time ("" when it printed none).
std::string ThemesSaid(const std::string &said);
