// Data files: the exact bytes written, what loads and what is refused, and saves that fail without
// losing the file that was there. The cases here hold on every system; test_data_file_posix.cpp has
// the ones that need POSIX calls (modes, links, pipes, limits, other users, signals).
#include <errno.h>
#include <string.h>

#include "data_file_test_support.h"

namespace data_file_test {
namespace {

// ---------------------------------------------------------------------------------------------------
// Writing

TEST_F(DataFileTest, SavesTheStartingWaveformAsFiveHundredLines)
{
    std::string path = Path("wave.dat");
    std::vector<std::string> lines = SaveExactly(path);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0.0251301");
    EXPECT_EQ(lines[2], "0.0502443");
    EXPECT_EQ(lines[3], "0.0753268");
    EXPECT_EQ(lines[499], "-0.0251301");
    EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + path).c_str());
}

struct Written {
    double value;
    const char *text;
};

const Written kAwkward[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {-2.5, "-2.5"},
    {-0.000123456789, "-0.000123457"},
    {1.0 / 3, "0.333333"},
    {1e-300, "1e-300"},
    {4.9406564584124654e-324, "4.94066e-324"}, // smallest denormal
    {2.2250738585072014e-308, "2.22507e-308"},
    {1e300, "1e+300"},
    {1.7976931348623157e308, "1.79769e+308"},
    {1.5e-05, "1.5e-05"},
    {0.0001, "0.0001"},
    {9.9999999e-05, "0.0001"}, // rounds up into fixed notation
    {1e6, "1e+06"},
    {999999.7, "1e+06"}, // rounds up into exponent notation
    {123456, "123456"},
    {1234567, "1.23457e+06"},
    {kInf, "inf"},
    {-kInf, "-inf"},
    {kNaN, "nan"},
    {std::copysign(kNaN, -1.0), "-nan"},
};
const int kAwkwardCount = sizeof kAwkward / sizeof kAwkward[0];

// Saves the awkward values and loads them back, in whatever locale the process has now.
void SaveAndLoadAwkwardValues(DataFileTest &test)
{
    FillPattern();
    for (int i = 0; i < kAwkwardCount; i++)
        data[i] = kAwkward[i].value;
    std::string path = test.Path("awkward.dat");
    std::vector<std::string> lines = test.SaveExactly(path);
    for (int i = 0; i < kAwkwardCount; i++)
        EXPECT_EQ(lines[i], kAwkward[i].text) << "slot " << i;

    std::vector<double> expected;
    for (const std::string &line : lines)
        expected.push_back(CRead(line));
    std::fill(data, data + SAMPLE_COUNT, 7.0);
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectBuffer(expected);
    EXPECT_TRUE(std::isnan(data[kAwkwardCount - 1]) && std::signbit(data[kAwkwardCount - 1]));
}

TEST_F(DataFileTest, WritesAndReadsBackAwkwardValues)
{
    SaveAndLoadAwkwardValues(*this);
}

TEST_F(DataFileTest, WritesAndReadsPointsUnderADecimalCommaLocale)
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.active())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale does not write decimal commas";

    SaveAndLoadAwkwardValues(*this);

    Generate_sin_data();
    EXPECT_EQ(SaveExactly(Path("wave.dat"))[1], "0.0251301");
}

TEST_F(DataFileTest, FormatsLikeCAcrossEveryMagnitude)
{
    // Mantissas just either side of a rounding carry, at every decimal exponent from -50 to 49.
    const double mantissas[] = {1.0, 9.9999951, 9.9999949, 5.5555555, 1.0000005};
    for (int i = 0; i < SAMPLE_COUNT; i++)
        data[i] = (i % 2 ? -1 : 1) * mantissas[i % 5] * std::pow(10.0, i / 5 - 50);
    SaveExactly(Path("magnitudes.dat"));
}

TEST_F(DataFileTest, SavesAllSamplesAfterLoadingAShortFile)
{
    std::vector<double> waveform(data, data + SAMPLE_COUNT);
    std::string shortFile = Path("short.dat");
    Spit(shortFile, "1.5\n-2\n300\n");
    ASSERT_EQ(OpenData(shortFile.c_str()), 1);

    std::string path = Path("spliced.dat");
    ASSERT_EQ(SaveData(path.c_str()), 1);
    std::string expected = "1.5\n-2\n300\n";
    for (int i = 3; i < SAMPLE_COUNT; i++)
        expected += CFormat(waveform[i]);
    EXPECT_EQ(Slurp(path), expected);
}

// ---------------------------------------------------------------------------------------------------
// Saves that fail

TEST_P(SaveFailureTest, ReturnsZeroAndLeavesEverythingAsItWas)
{
    const SaveFailure &c = GetParam();
    const std::string old = Path("old.dat");
    Spit(old, "old contents\n");
    if (c.setup)
        c.setup(dir_);
    std::vector<std::string> before = Listing(dir_);
    std::string path = Replace(c.path, "DIR", dir_);

    EXPECT_EQ(SaveData(path.c_str()), 0);

    const std::string said = dataFileReport;
    if (c.reason || c.error) {
        std::string reason = c.reason ? c.reason : strerror(c.error);
        EXPECT_EQ(said, "Could not save " + path + ": " + reason);
    } else {
        EXPECT_EQ(said.rfind("Could not save " + path + ": ", 0), 0u) << said;
    }
    EXPECT_EQ(Slurp(old), "old contents\n");
    EXPECT_EQ(Listing(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(
    , SaveFailureTest,
    testing::Values(
        SaveFailure{"missing_directory", "DIR/nowhere/wave.dat", nullptr, ENOENT, nullptr},
        SaveFailure{"path_is_a_directory", "DIR/folder", "it is a directory", 0,
                    [](const std::string &dir) { std::filesystem::create_directory(dir + "/folder"); }},
        SaveFailure{"parent_is_a_regular_file", "DIR/old.dat/wave.dat", nullptr, ENOTDIR, nullptr}),
    [](const testing::TestParamInfo<SaveFailure> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// Reading

enum Kind { kFile, kDirectory, kMissing };

struct LoadCase {
    const char *name;
    Kind kind;
    std::string content;
    int result;
    std::vector<double> loaded; // the front of the buffer after the load
    std::string report;         // "PATH" stands for the file's path
};

std::string NoSuchFile()
{
    return std::string("Could not load PATH: ") + strerror(ENOENT);
}

const LoadCase kLoadCases[] = {
    {"empty", kFile, "", 1, {}, "Loaded 0 values from PATH"},
    {"three_values", kFile, "1.5\n-2\n300\n", 1, {1.5, -2, 300}, "Loaded 3 values from PATH"},
    {"seven_hundred_values", kFile, Numbers(700, "\n", nullptr), 1, FirstNumbers(500),
     "Loaded 500 values from PATH"},
    {"one_line", kFile, "1 2\t3  4\f5\v6\r7", 1, {1, 2, 3, 4, 5, 6, 7}, "Loaded 7 values from PATH"},
    {"crlf", kFile, "0.5\r\n-0.25\r\n1e-3\r\n", 1, {0.5, -0.25, 0.001}, "Loaded 3 values from PATH"},
    {"byte_order_mark", kFile, "\xEF\xBB\xBF" "4\n5\n", 1, {4, 5}, "Loaded 2 values from PATH"},
    {"every_form_of_number", kFile,
     "+1 -2 .5 5. 1e3 1E-3 0x1p4 -0X1.8P1 inf -Infinity nan 1e400 4.9406564584124654e-324", 1,
     {1, -2, 0.5, 5, 1000, 0.001, 16, -3, kInf, -kInf, kNaN, kInf, 4.9406564584124654e-324},
     "Loaded 13 values from PATH"},
    {"token_of_1024_characters", kFile, std::string(1023, '0') + "1\n2", 1, {1, 2}, "Loaded 2 values from PATH"},
    {"bad_token_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "junk\n", 1, FirstNumbers(500),
     "Loaded 500 values from PATH"},

    {"bad_token_first", kFile, "abc\n1\n", 0, {}, "Could not load PATH: line 1 is not a number: \"abc\""},
    {"decimal_comma", kFile, "1\n2\n3,5\n4\n", 0, {}, "Could not load PATH: line 3 is not a number: \"3,5\""},
    {"number_with_a_tail", kFile, "1 2x 3", 0, {}, "Could not load PATH: line 1 is not a number: \"2x\""},
    {"byte_order_mark_later", kFile, "4\n\xEF\xBB\xBF" "5\n", 0, {},
     "Could not load PATH: line 2 is not a number: \"???5\""},
    {"bad_token_as_the_last_sample", kFile, Numbers(499, "\n", nullptr) + "junk\n", 0, {},
     "Could not load PATH: line 500 is not a number: \"junk\""},
    {"bad_token_after_many_lines", kFile, "1" + std::string(20000, '\n') + "oops", 0, {},
     "Could not load PATH: line 20001 is not a number: \"oops\""},
    {"long_bad_token", kFile, "1 2\n\nabcdefghijklmnopqrstuvwxyz", 0, {},
     "Could not load PATH: line 3 is not a number: \"abcdefghijklmnopqrst\xE2\x80\xA6\""},
    {"control_bytes", kFile, std::string("1\n\x1b[2J\x7f\0x\xC3\xA9\n", 12), 0, {},
     "Could not load PATH: line 2 is not a number: \"?[2J??x??\""},
    {"binary", kFile, "\x89PNG\r\n\x1a\n", 0, {}, "Could not load PATH: line 1 is not a number: \"?PNG\""},
    {"token_over_1024_characters", kFile, "1\n" + std::string(1025, '1'), 0, {},
     "Could not load PATH: line 2 is not a number: \"11111111111111111111\xE2\x80\xA6\" (over 1024 characters)"},
    {"directory", kDirectory, "", 0, {}, "Could not load PATH: it is a directory"},
    {"missing_file", kMissing, "", 0, {}, NoSuchFile()},
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadTest : public DataFileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, ReplacesTheFrontOfTheBufferOrNothing)
{
    const LoadCase &c = GetParam();
    std::string path = Path("load.dat");
    if (c.kind == kFile)
        Spit(path, c.content);
    if (c.kind == kDirectory)
        ASSERT_TRUE(std::filesystem::create_directory(path));
    std::vector<double> expected = FillPattern();
    std::copy(c.loaded.begin(), c.loaded.end(), expected.begin());

    EXPECT_EQ(OpenData(path.c_str()), c.result);

    ExpectBuffer(expected);
    EXPECT_EQ(dataFileReport, Replace(c.report, "PATH", path));
}

INSTANTIATE_TEST_SUITE_P(, LoadTest, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase> &p) { return p.param.name; });

TEST_F(DataFileTest, ReportStaysWithinItsBuffer)
{
    std::string path = "/nonexistent/" + std::string(200, 'a');
    for (int i = 0; i < 10; i++)
        path += "/" + std::string(200, 'b');
    EXPECT_EQ(OpenData(path.c_str()), 0);
    EXPECT_EQ(strlen(dataFileReport), (size_t)DATA_FILE_REPORT_SIZE - 1);
    EXPECT_EQ(std::string(dataFileReport).rfind("Could not load /nonexistent/aaa", 0), 0u);
}

} // namespace
} // namespace data_file_test
