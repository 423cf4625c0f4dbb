#include "table.h"

#include <algorithm>
#include <cstdio>

Summary Summarise(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::vector<double> Ratios(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < baseline.size(); i++)
        ratios.push_back(ours[i] / baseline[i]);
    return ratios;
}

namespace {

std::string Format(const char *format, double median, double min, double max, const char *unit)
{
    char text[128];
    std::snprintf(text, sizeof text, format, median, unit, min, max);
    return text;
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
    const double f = 1e3 / unit->scale;
    return Format("%.3g %s (%.3g–%.3g)", s.median * f, s.min * f, s.max * f, unit->name);
}

std::string Mebibytes(const Summary &bytes)
{
    const double f = 1.0 / (1024 * 1024);
    return Format("%.1f %s (%.1f–%.1f)", bytes.median * f, bytes.min * f, bytes.max * f, "MiB");
}

std::string Times(const Summary &ratio)
{
    return Format("%.2f%s (%.2f–%.2f)", ratio.median, ratio.min, ratio.max, "×");
}

std::string AtMost(double median, double goal)
{
    return median <= goal ? "met" : "MISSED";
}

void PrintRow(const std::string &row, const std::string &measured, const std::string &ours,
              const std::string &baseline, const std::string &ratio, const std::string &goal,
              const std::string &verdict)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.c_str(), measured.c_str(), ours.c_str(),
                baseline.c_str(), ratio.c_str(), goal.c_str(), verdict.c_str());
    std::fflush(stdout);
}
