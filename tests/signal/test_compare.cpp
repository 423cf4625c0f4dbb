// The comparison against numbers numpy worked out for the same files (fixtures/compare/make_expected.py),
// and the tolerance rule at its edges.
#include <math.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare.h"
#include "data_file.h"
#include "table_file.h"
#include "test_support.h"
#include "waveform.h"

namespace {

const std::string fixtures = SIGNAL_FIXTURES "/compare/";

struct Expected {
    std::string name, signal, reference;
    int column;
    double atol, rtol;
    Comparison comparison;
};

std::vector<Expected> ReadExpected()
{
    std::vector<Expected> cases;
    for (const std::string &line : fixtureRows(fixtures + "expected.txt")) {
        std::istringstream fields(line);
        Expected e;
        Comparison &c = e.comparison;
        fields >> e.name >> e.signal >> e.reference >> e.column >> e.atol >> e.rtol >> c.compared >> c.notCompared
            >> c.mismatched >> c.largestAbsolute >> c.largestAbsoluteSample >> c.largestRelative
            >> c.largestRelativeSample >> c.rms;
        if (fields)
            cases.push_back(e);
    }
    return cases;
}

// The file's values as the program loads them: the count loaded.
int Load(const std::string &name, int column, std::vector<double> &into)
{
    into.assign(SAMPLE_COUNT, 0.0);
    Load_Report report;
    std::string path = fixtures + name;
    int loaded;
    if (column) {
        EXPECT_EQ(Find_Table_Layout(path.c_str()), 1) << name;
        loaded = Load_Table_Column(path.c_str(), &tableLayout, column, 0, into.data(), SAMPLE_COUNT, &report);
    } else
        loaded = Load_Data(path.c_str(), into.data(), SAMPLE_COUNT, &report);
    EXPECT_EQ(loaded, 1) << report.text;
    return report.valuesLoaded;
}

TEST(Compare, FindsWhatNumpyFindsForEachReference)
{
    std::vector<Expected> cases = ReadExpected();
    ASSERT_EQ(cases.size(), 6u);
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.name);
        std::vector<double> signal, reference;
        int signalCount = Load(e.signal, 0, signal);
        int referenceCount = Load(e.reference, e.column, reference);
        Comparison got;
        Compare_Buffers(signal.data(), signalCount, reference.data(), referenceCount, e.atol, e.rtol, &got);
        const Comparison &want = e.comparison;
        EXPECT_EQ(got.compared, want.compared);
        EXPECT_EQ(got.notCompared, want.notCompared);
        EXPECT_EQ(got.mismatched, want.mismatched);
        EXPECT_DOUBLE_EQ(got.largestAbsolute, want.largestAbsolute);
        EXPECT_EQ(got.largestAbsoluteSample, want.largestAbsoluteSample);
        EXPECT_DOUBLE_EQ(got.largestRelative, want.largestRelative);
        EXPECT_EQ(got.largestRelativeSample, want.largestRelativeSample);
        EXPECT_NEAR(got.rms, want.rms, 1e-12 * (1 + want.rms));
    }
}

TEST(Compare, TheRuleAtItsEdges)
{
    const double nan = NAN, inf = INFINITY;
    // Values whose differences and bounds are exact in binary, so that "at the bound" is exact too.
    struct Case {
        double a, b, atol, rtol;
        int within;
    } cases[] = {
        {1.75, 1.0, 0.25, 0.5, 1},                 // |a - b| = atol + rtol |b|: within
        {nextafter(1.75, 2.0), 1.0, 0.25, 0.5, 0}, // just beyond
        {0.25, 1.0, 0.0, 0.75, 1},                 // the bound is of the reference's |b| only:
        {1.0, 0.25, 0.0, 0.75, 0},                 // the same two the other way round are not
        {0.25, -1.0, 0.25, 1.0, 1},                // signs: |0.25 + 1| = 0.25 + 1
        {3.0, 3.0, 0.0, 0.0, 1},                   // no tolerance: equal only
        {nan, nan, 0.0, 0.0, 1},                   // NaN against NaN is equal
        {nan, 1.0, 1e9, 1e9, 0},                   // NaN against a number is not, however wide
        {1.0, nan, 1e9, 1e9, 0},
        {inf, inf, 0.0, 0.0, 1},
        {1.0, inf, 1e9, 1e9, 0}, // an infinite bound takes no finite value
        {inf, -inf, 1e9, 1e9, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Within_Tolerance(c.a, c.b, c.atol, c.rtol), c.within)
            << c.a << " against " << c.b << ", atol " << c.atol << ", rtol " << c.rtol;
}

TEST(Compare, TheLineNamesTheSamplesNotCompared)
{
    double signal[4] = {1, 2, 3, 4}, reference[2] = {1, 2.5};
    Comparison c;
    Compare_Buffers(signal, 4, reference, 2, 0.0, 0.0, &c);
    char text[512];
    Format_Comparison(text, sizeof text, &c);
    EXPECT_STREQ(text,
                 "2 samples compared (samples 2 to 3 not compared): 1 beyond tolerance (50%), largest absolute "
                 "difference 0.5 at sample 1, largest relative difference 0.2, RMS 0.3535534");
}

// What the graph marks: the samples beyond tolerance over the shorter of the two, a NaN against a
// number among them, NaN against NaN not.
TEST(Compare, NamesTheSamplesBeyondTolerance)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double signal[6] = {1, 2, nan, nan, 5, 6}, reference[5] = {1, 2.1, nan, 4, 5 + 1e-9};
    int samples[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(Samples_Beyond_Tolerance(signal, 6, reference, 5, 1e-8, 0.0, samples), 2);
    EXPECT_EQ(samples[0], 1);
    EXPECT_EQ(samples[1], 3);
    EXPECT_EQ(samples[2], -1) << "nothing written past the count";
}

} // namespace
