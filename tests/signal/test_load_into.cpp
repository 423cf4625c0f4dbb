// Loads into the caller's buffer and report: a second trace loaded beside the signal leaves the
// signal, its load count and its report as they were.
#include <string.h>

#include "data_file_test_support.h"
#include "table_file.h"

namespace data_file_test {
namespace {

// Mark plants a known count and report beside the signal's pattern and returns copies of the
// three; ExpectUnchanged compares the globals with those copies once the loads are done. In
// between, the tests load into a separate vector filled with 9.0 and a local Load_Report, so a
// stray write to the globals shows. The short-buffer test does without the globals and watches the
// element past the buffer's end instead.
struct Globals {
    std::vector<double> samples;
    int loaded;
    std::string report;
};

Globals Mark()
{
    // The loads in these tests give 3, 2 or 0 values, so a load that wrote its own count here
    // could not pass for this 7.
    dataFileValuesLoaded = 7;
    snprintf(dataFileReport, sizeof dataFileReport, "the signal's own report");
    return {FillPattern(), dataFileValuesLoaded, dataFileReport};
}

void ExpectUnchanged(const Globals &before)
{
    ExpectBuffer(before.samples);
    EXPECT_EQ(dataFileValuesLoaded, before.loaded);
    EXPECT_EQ(std::string(dataFileReport), before.report);
}

TEST_F(DataFileTest, ADataFileLoadsIntoTheCallersBufferOnly)
{
    const std::string path = Path("reference.dat");
    writeFile(path, "1.5\n-2\n3e2\n");
    const Globals before = Mark();
    std::vector<double> into(SAMPLE_COUNT, 9.0);
    Load_Report report;
    ASSERT_EQ(Load_Data(path.c_str(), into.data(), SAMPLE_COUNT, &report), 1);
    EXPECT_EQ(report.valuesLoaded, 3);
    // 3e2 is read as 300, and the fourth element still holding 9.0 shows that the load stopped
    // after its three values.
    EXPECT_EQ(std::vector<double>(into.begin(), into.begin() + 4), (std::vector<double>{1.5, -2, 300, 9.0}));
    EXPECT_EQ(std::string(report.text), "Loaded 3 values from " + path + " into samples 0–2; samples 3–499 kept");
    ExpectUnchanged(before);
}

TEST_F(DataFileTest, AShortBufferTakesTheFirstValuesAndNothingPastItsEnd)
{
    const std::string path = Path("reference.dat");
    writeFile(path, "1\n2\n3\n4\n");
    // The 42 lies one past the count of 2 handed to Load_Data, within the array, so an overrun can
    // be seen.
    double into[3] = {0, 0, 42};
    Load_Report report;
    ASSERT_EQ(Load_Data(path.c_str(), into, 2, &report), 1);
    EXPECT_EQ(report.valuesLoaded, 2);
    EXPECT_EQ(into[0], 1);
    EXPECT_EQ(into[1], 2);
    EXPECT_EQ(into[2], 42) << "written past the buffer's end";
}

TEST_F(DataFileTest, AFailedLoadReportsToTheCallerOnly)
{
    const Globals before = Mark();
    std::vector<double> into(SAMPLE_COUNT, 9.0);
    Load_Report report;
    const std::string gone = Path("gone.dat");
    EXPECT_EQ(Load_Data(gone.c_str(), into.data(), SAMPLE_COUNT, &report), 0);
    EXPECT_EQ(report.valuesLoaded, 0);
    EXPECT_NE(strstr(report.text, "Could not load"), nullptr) << report.text;
    const std::string bad = Path("bad.dat");
    writeFile(bad, "1\nx\n");
    EXPECT_EQ(Load_Data(bad.c_str(), into.data(), SAMPLE_COUNT, &report), 0);
    EXPECT_NE(strstr(report.text, "line 2"), nullptr) << report.text;
    // The first line of bad.dat is a good number, yet even into[0] is still 9.0: a load that fails
    // on a later line stores nothing.
    EXPECT_EQ(into, std::vector<double>(SAMPLE_COUNT, 9.0));
    ExpectUnchanged(before);
}

TEST_F(DataFileTest, ATableColumnLoadsIntoTheCallersBufferOnly)
{
    const std::string path = Path("sheet.csv");
    writeFile(path, "time,value\n0,1.5\n1,2.5\n");
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    const Table_Layout layout = tableLayout;
    // Taken after the look, so that what is compared is the work of Load_Table_Column alone.
    const Globals before = Mark();
    std::vector<double> into(SAMPLE_COUNT, 9.0);
    Load_Report report;
    ASSERT_EQ(Load_Table_Column(path.c_str(), &layout, 2, 0, into.data(), SAMPLE_COUNT, &report), 1);
    EXPECT_EQ(report.valuesLoaded, 2);
    EXPECT_EQ(std::vector<double>(into.begin(), into.begin() + 3), (std::vector<double>{1.5, 2.5, 9.0}));
    EXPECT_NE(strstr(report.text, "column 2 (value)"), nullptr) << report.text;
    EXPECT_EQ(Load_Table_Column(path.c_str(), &layout, 3, 0, into.data(), SAMPLE_COUNT, &report), 0);
    EXPECT_NE(strstr(report.text, "it has 2 columns"), nullptr) << report.text;
    ExpectUnchanged(before);
}

} // namespace
} // namespace data_file_test
