/*
 * Reduces repeated measurements to a median with its range, formats them as text and prints them
 * as rows of a table, and counts instructions by running a program under callgrind. Ratios are
 * taken between raw measurements before they are summarised, because a summary no longer knows
 * which values belonged together. The callgrind side runs a child to its end, reads one total from
 * each numbered dump, then removes the temporary files whether or not the run succeeded.
 */
#include "table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

Summary Summarise(std::vector<double> values)
{
    Summary s;
    // An empty input returns the default Summary, since front(), back() and the median's indexing
    // need at least one value.
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

// Pairs by index and stops at the shorter list, so both must hold their repetitions in the same
// order.
std::vector<double> Ratios(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < baseline.size(); i++)
        ratios.push_back(ours[i] / baseline[i]);
    return ratios;
}

namespace {

// Three significant digits, never an exponent: "0.827", "12.1", "925", "1280".
std::string Number(double value)
{
    // From 999.5 up, %.3g would round to 1e+03, so %.0f takes over there.
    char text[32];
    std::snprintf(text, sizeof text, value < 999.5 ? "%.3g" : "%.0f", value);
    return text;
}

std::string Format(double median, double min, double max, const char *unit)
{
    return Number(median) + " " + unit + " (" + Number(min) + "–" + Number(max) + ")";
}

} // namespace

std::string Seconds(const Summary &s)
{
    struct Unit {
        double scale;
        const char *name;
    };
    static const Unit units[] = {{1e-6, "ns"}, {1e-3, "µs"}, {1.0, "ms"}};
    // Milliseconds unless the median is well under one, then the unit that gives it 1 to 999.
    double ms = s.median * 1e3;
    const Unit *unit = &units[2];
    if (ms < 1e-3)
        unit = &units[0];
    else if (ms < 1.0)
        unit = &units[1];
    // Converts seconds to the chosen unit: a median of 0.00025 s is 0.25 ms, so µs is picked, f is
    // 1e6 and it prints as 250. The range uses the median's unit too.
    const double f = 1e3 / unit->scale;
    return Format(s.median * f, s.min * f, s.max * f, unit->name);
}

std::string Mebibytes(const Summary &bytes)
{
    const double f = 1.0 / (1024 * 1024);
    char text[96];
    std::snprintf(text, sizeof text, "%.1f MiB (%.1f–%.1f)", bytes.median * f, bytes.min * f, bytes.max * f);
    return text;
}

std::string Times(const Summary &ratio)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f× (%.2f–%.2f)", ratio.median, ratio.min, ratio.max);
    return text;
}

std::string AtMost(double median, double goal)
{
    // Compares the unrounded median: 1.104 prints as 1.10× but misses a goal of 1.1.
    return median <= goal ? "met" : "MISSED";
}

void PrintRow(const std::string &row, const std::string &measured, const std::string &ours, const std::string &baseline,
              const std::string &ratio, const std::string &goal, const std::string &verdict)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.c_str(), measured.c_str(), ours.c_str(), baseline.c_str(),
                ratio.c_str(), goal.c_str(), verdict.c_str());
    std::fflush(stdout);
}

std::vector<double> CountUnderCallgrind(const char *self, int count, int dumps, std::string *error)
{
    std::vector<double> per;
    char directory[] = "/tmp/ondavel-callgrind.XXXXXX";
    if (!mkdtemp(directory)) {
        *error = "no directory for callgrind's files";
        return per;
    }
    const std::string out = std::string(directory) + "/out";
    const std::string outFlag = "--callgrind-out-file=" + out;
    const std::string countText = std::to_string(count);
    pid_t pid = fork();
    if (pid == 0) {
        execlp("valgrind", "valgrind", "--tool=callgrind", "--collect-atstart=no", outFlag.c_str(), "-q", self,
               "--count", countText.c_str(), (char *)nullptr);
        // Reached only if execlp fails; _exit keeps the child from flushing output buffers copied
        // from the parent.
        _exit(127);
    }
    // Stays 0 if fork fails, which selects the general message below.
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "valgrind is not installed"
                                                                 : "the run under callgrind failed";
    } else {
        for (int dump = 0; dump < dumps; dump++) {
            const double instructions = CallgrindCount(out + "." + std::to_string(dump + 1));
            if (instructions < 0) {
                *error = "callgrind wrote no counts";
                // One unreadable dump discards the earlier ones too, so the caller gets every
                // count or none.
                per.clear();
                break;
            }
            per.push_back(instructions / count);
        }
    }
    unlink(out.c_str());
    for (int dump = 0; dump < dumps; dump++)
        unlink((out + "." + std::to_string(dump + 1)).c_str());
    // rmdir needs an empty directory, so the files go first.
    rmdir(directory);
    return per;
}

double CallgrindCount(const std::string &file)
{
    FILE *in = std::fopen(file.c_str(), "r");
    if (!in)
        return -1;
    char line[512];
    double total = -1;
    // The last matching line wins, and atof takes only its first number; -1 remains if none
    // matches.
    while (std::fgets(line, sizeof line, in))
        if (std::strncmp(line, "summary:", 8) == 0 || std::strncmp(line, "totals:", 7) == 0)
            total = std::atof(std::strchr(line, ':') + 1);
    std::fclose(in);
    return total;
}

std::string ThemesSaid(const std::string &said)
{
    const size_t line = said.find('\n');
    // Returns the second line: "a\nb\nc" gives "b". Without a second line feed the length is huge
    // and substr stops at the end.
    return line == std::string::npos ? std::string() : said.substr(line + 1, said.find('\n', line + 1) - line - 1);
}
