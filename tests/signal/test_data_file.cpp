// Data files: the exact bytes written, what loads and what is refused, and saves that fail without
// losing the file that was there. The cases here hold on every system; test_data_file_posix.cpp has
// the ones that need POSIX calls (modes, links, pipes, limits, other users, signals).
#include <errno.h>
#include <string.h>

#include "data_file_test_support.h"
#include "load_oracle.h"

namespace data_file_test {
namespace {

// ---------------------------------------------------------------------------------------------------
// Writing

TEST_F(DataFileTest, SavesTheStartingWaveformAsFiveHundredLines)
{
    std::string path = Path("wave.dat");
    ExpectStartingWaveformLines(SaveExactly(path));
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
        expected.push_back(cRead(line));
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
#ifdef _WIN32
    const char *germanName = "German_Germany.1252";
#else
    const char *germanName = "de_DE.UTF-8";
#endif
    ScopedLocale german(germanName);
    if (!german.active())
        GTEST_SKIP() << "locale " << germanName << " is not installed";
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale does not write decimal commas";

    SaveAndLoadAwkwardValues(*this);

    Generate_sin_data();
    EXPECT_EQ(SaveExactly(Path("wave.dat"))[1], "0.0251301");

    // A comma is not a decimal point, whatever the locale.
    writeFile(Path("comma.dat"), "1\n3,5\n");
    std::vector<double> before = FillPattern();
    EXPECT_EQ(OpenData(Path("comma.dat").c_str()), 0);
    ExpectBuffer(before);

    // The locale the user chose is still the process's.
    snprintf(probe, sizeof probe, "%g", 0.5);
    EXPECT_STREQ(probe, "0,5");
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
    writeFile(shortFile, "1.5\n-2\n300\n");
    ASSERT_EQ(OpenData(shortFile.c_str()), 1);

    std::string path = Path("spliced.dat");
    ASSERT_EQ(SaveData(path.c_str()), 1);
    std::string expected = "1.5\n-2\n300\n";
    for (int i = 3; i < SAMPLE_COUNT; i++)
        expected += cFormat("%lg\n", waveform[i]);
    EXPECT_EQ(readFile(path), expected);
}

// ---------------------------------------------------------------------------------------------------
// Saves that fail

TEST_P(SaveFailureTest, ReturnsZeroAndLeavesEverythingAsItWas)
{
    const SaveFailure &c = GetParam();
    const std::string old = Path("old.dat");
    writeFile(old, "old contents\n");
    if (c.setup)
        c.setup(dir_);
    std::vector<std::string> before = listing(dir_);
    std::string path = Replace(c.path, "DIR", dir_);

    EXPECT_EQ(SaveData(path.c_str()), 0);

    const std::string said = dataFileReport;
    if (c.reason || c.error) {
        std::string reason = c.reason ? c.reason : strerror(c.error);
        EXPECT_EQ(said, "Could not save " + path + ": " + reason);
    } else {
        EXPECT_EQ(said.rfind("Could not save " + path + ": ", 0), 0u) << said;
    }
    EXPECT_EQ(readFile(old), "old contents\n");
    EXPECT_EQ(listing(dir_), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    , SaveFailureTest,
    testing::Values(
        SaveFailure{"missing_directory", "DIR/nowhere/wave.dat", nullptr, ENOENT, nullptr},
        SaveFailure{"path_is_a_directory", "DIR/folder", "it is a directory", 0,
                    [](const std::string &dir) { std::filesystem::create_directory(dir + "/folder"); }},
#ifdef _WIN32
        // Windows finds no such path (ERROR_PATH_NOT_FOUND), and its C run-time calls that ENOENT.
        SaveFailure{"parent_is_a_regular_file", "DIR/old.dat/wave.dat", nullptr, ENOENT, nullptr}),
#else
        SaveFailure{"parent_is_a_regular_file", "DIR/old.dat/wave.dat", nullptr, ENOTDIR, nullptr}),
#endif
    [](const testing::TestParamInfo<SaveFailure> &p) { return p.param.name; });
// clang-format on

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

// clang-format off
const LoadCase kLoadCases[] = {
    {"empty", kFile, "", 1, {}, "No numbers in PATH; nothing changed"},
    {"only_white_space", kFile, " \n\t\r\n" + std::string(100000, ' ') + "\n", 1, {}, "No numbers in PATH; nothing changed"},
    {"only_comments", kFile, "# a header\n  # and another\n", 1, {}, "No numbers in PATH; nothing changed"},
    {"three_values", kFile, "1.5\n-2\n300\n", 1, {1.5, -2, 300}, "Loaded 3 values from PATH into samples 0\u2013" "2; samples 3\u2013" "499 kept"},
    {"seven_hundred_values", kFile, Numbers(700, "\n", nullptr), 1, FirstNumbers(500),
     "Loaded the first 500 of 700 values from PATH"},
    {"five_hundred_values", kFile, Numbers(500, "\n", nullptr), 1, FirstNumbers(500),
     "Loaded 500 values from PATH into samples 0\u2013" "499"},
    {"four_hundred_ninety_nine_values", kFile, Numbers(499, "\n", nullptr), 1, FirstNumbers(499),
     "Loaded 499 values from PATH into samples 0\u2013" "498; sample 499 kept"},
    {"one_value", kFile, "  42  ", 1, {42}, "Loaded 1 value from PATH into sample 0; samples 1\u2013" "499 kept"},
    {"one_line", kFile, "1 2\t3  4\f5\v6\r7", 1, {1, 2, 3, 4, 5, 6, 7}, "Loaded 7 values from PATH into samples 0\u2013" "6; samples 7\u2013" "499 kept"},
    {"crlf", kFile, "0.5\r\n-0.25\r\n1e-3\r\n", 1, {0.5, -0.25, 0.001}, "Loaded 3 values from PATH into samples 0\u2013" "2; samples 3\u2013" "499 kept"},
    {"byte_order_mark", kFile, "\xEF\xBB\xBF" "4\n5\n", 1, {4, 5}, "Loaded 2 values from PATH into samples 0\u2013" "1; samples 2\u2013" "499 kept"},
    {"byte_order_mark_then_a_comment", kFile, "\xEF\xBB\xBF# made by hand\n4\n", 1, {4}, "Loaded 1 value from PATH into sample 0; samples 1\u2013" "499 kept"},
    // The comment lines gnuplot writes before its output, byte for byte, over one column (a table of
    // more is imported instead: test_table_file.cpp).
    {"gnuplot_comment_header", kFile, "\n# Curve 0 of 1, 3 points\n# Curve title: \"sin(x)\"\n# y\n 0\n 0.479426\n 0.841471\n\n", 1,
     {0, 0.479426, 0.841471}, "Loaded 3 values from PATH into samples 0\u2013" "2; samples 3\u2013" "499 kept"},
    {"comments_between_and_after", kFile, "1\n\t# two\n2 # not a number\n", 0, {},
     "Could not load PATH: line 3 is not a number: \"#\""},
    {"hash_inside_a_token", kFile, "1\n2#3\n", 0, {}, "Could not load PATH: line 2 is not a number: \"2#3\""},
    {"comment_line_with_crlf", kFile, "# header\r\n1\r\n# middle\r\n2\r\n", 1, {1, 2},
     "Loaded 2 values from PATH into samples 0\u2013" "1; samples 2\u2013" "499 kept"},
    {"every_form_of_number", kFile,
     "+1 -2 .5 5. 1e3 1E-3 0x1p4 -0X1.8P1 inf -Infinity nan 1e400 4.9406564584124654e-324", 1,
     {1, -2, 0.5, 5, 1000, 0.001, 16, -3, kInf, -kInf, kNaN, kInf, 4.9406564584124654e-324},
     "Loaded 13 values from PATH into samples 0\u2013" "12; samples 13\u2013" "499 kept"},
    {"token_of_1024_characters", kFile, std::string(1023, '0') + "1\n2", 1, {1, 2}, "Loaded 2 values from PATH into samples 0\u2013" "1; samples 2\u2013" "499 kept"},
    {"bad_token_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "7\njunk\n8\n", 1, FirstNumbers(500),
     "Loaded the first 500 values from PATH; the rest, from line 502, is not numbers and was ignored"},
    {"many_values_after_a_comment", kFile, "# two thousand\n" + Numbers(2000, " ", nullptr), 1, FirstNumbers(500),
     "Loaded the first 500 of 2000 values from PATH"},
    // Not read to its end: the junk at the end would otherwise be reported.
    {"more_than_1_MiB_after_the_last_sample", kFile,
     Numbers(500, "\n", nullptr) + [] { std::string ones; for (int i = 0; i < 1000000; i++) ones += "1\n"; return ones; }() + "junk\n",
     1, FirstNumbers(500), "Loaded the first 500 values from PATH; the rest, more than 1 MiB, was not read"},

    // Exactly 1 MiB after the last sample is read whole; a byte more and the rest is not read.
    {"junk_ending_1_MiB_after_the_last_sample", kFile,
     Numbers(500, "\n", nullptr) + std::string(DATA_FILE_REST_READ_MAX - 5, ' ') + "junk", 1, FirstNumbers(500),
     "Loaded the first 500 values from PATH; the rest, from line 501, is not numbers and was ignored"},
    {"junk_ending_a_byte_past_1_MiB_after_the_last_sample", kFile,
     Numbers(500, "\n", nullptr) + std::string(DATA_FILE_REST_READ_MAX - 4, ' ') + "junk", 1, FirstNumbers(500),
     "Loaded the first 500 values from PATH; the rest, more than 1 MiB, was not read"},
    // Past the last sample numbers are counted, not converted: every form still counts, and a half
    // number does not.
    {"every_form_of_number_after_the_last_sample", kFile,
     Numbers(500, "\n", nullptr) + "+1 -2 .5 5. 1e3 1E-3 0x1p4 -0X1.8P1 inf -Infinity nan 1e400 4.9406564584124654e-324\n", 1,
     FirstNumbers(500), "Loaded the first 500 of 513 values from PATH"},
    {"half_exponent_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "1 2e5\n3 1e\n", 1, FirstNumbers(500),
     "Loaded the first 500 values from PATH; the rest, from line 502, is not numbers and was ignored"},
    {"lone_point_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "-.5 .\n", 1, FirstNumbers(500),
     "Loaded the first 500 values from PATH; the rest, from line 501, is not numbers and was ignored"},

    {"bad_token_first", kFile, "abc\n1\n", 0, {}, "Could not load PATH: line 1 is not a number: \"abc\""},
    {"decimal_comma", kFile, "1\n2\n3,5\n4\n", 0, {}, "Could not load PATH: line 3 is not a number: \"3,5\""},
    {"number_with_a_tail", kFile, "1 2x 3", 0, {}, "Could not load PATH: line 1 is not a number: \"2x\""},
    {"byte_order_mark_later", kFile, "4\n\xEF\xBB\xBF" "5\n", 0, {},
     "Could not load PATH: line 2 is not a number: \"\\xEF\\xBB\\xBF5\""},
    {"bad_token_as_the_last_sample", kFile, Numbers(499, "\n", nullptr) + "junk\n", 0, {},
     "Could not load PATH: line 500 is not a number: \"junk\""},
    {"bad_token_after_many_lines", kFile, "1" + std::string(20000, '\n') + "oops", 0, {},
     "Could not load PATH: line 20001 is not a number: \"oops\""},
    {"long_bad_token", kFile, "1 2\n\nabcdefghijklmnopqrstuvwxyz", 0, {},
     "Could not load PATH: line 3 is not a number: \"abcdefghijklmnopqrst\xE2\x80\xA6\""},
    {"control_bytes", kFile, "1\n\x1b[2J\x7f\x01x\xC3\xA9\n", 0, {},
     "Could not load PATH: line 2 is not a number: \"\\x1B[2J\\x7F\\x01x\xC3\xA9\""},
    {"letters_kept_a_cut_one_left_out", kFile, "1\n\xC2\xB5\xE2\x80\xAE" + std::string(14, 'x') + "\xC3\xA4\n", 0, {},
     "Could not load PATH: line 2 is not a number: \"\xC2\xB5\\xE2\\x80\\xAE" + std::string(14, 'x') + "\xE2\x80\xA6\""},
    // A NUL byte, reached, means no text at all: where it is, wherever it is reached.
    {"nul_in_a_token", kFile, std::string("1\n\x1b[2J\x7f\0x\xC3\xA9\n", 12), 0, {},
     "Could not load PATH: it is not a text file (a NUL byte at offset 7)"},
    {"hole_after_a_hash", kFile, "#" + std::string(3 << 20, '\0'), 0, {},
     "Could not load PATH: it is not a text file (a NUL byte at offset 1)"},
    {"nul_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "7\n" + std::string(1, '\0'), 0, {},
     "Could not load PATH: it is not a text file (a NUL byte at offset " + std::to_string(Numbers(500, "\n", nullptr).size() + 2) + ")"},
    {"nul_past_a_bad_token_after_the_last_sample", kFile, Numbers(500, "\n", nullptr) + "junk\n" + std::string(1, '\0'), 1,
     FirstNumbers(500), "Loaded the first 500 values from PATH; the rest, from line 501, is not numbers and was ignored"},
    {"nul_after_a_bad_token", kFile, std::string("1\nabc\n\0", 8), 0, {}, "Could not load PATH: line 2 is not a number: \"abc\""},
    {"binary", kFile, "\x89PNG\r\n\x1a\n", 0, {}, "Could not load PATH: line 1 is not a number: \"\\x89PNG\""},
    {"token_over_1024_characters", kFile, "1\n" + std::string(1025, '1'), 0, {},
     "Could not load PATH: line 2 is not a number: \"11111111111111111111\xE2\x80\xA6\" (over 1024 characters)"},
    {"directory", kDirectory, "", 0, {}, "Could not load PATH: it is a directory"},
    {"missing_file", kMissing, "", 0, {}, NoSuchFile()},
};
// clang-format on

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadTest : public DataFileTest, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadTest, ReplacesTheFrontOfTheBufferOrNothing)
{
    const LoadCase &c = GetParam();
    std::string path = Path("load.dat");
    if (c.kind == kFile)
        writeFile(path, c.content);
    if (c.kind == kDirectory) {
        ASSERT_TRUE(std::filesystem::create_directory(path));
    }
    std::vector<double> expected = FillPattern();
    std::copy(c.loaded.begin(), c.loaded.end(), expected.begin());

    EXPECT_EQ(OpenData(path.c_str()), c.result);

    ExpectBuffer(expected);
    EXPECT_EQ(dataFileReport, Replace(c.report, "PATH", path));

    // The oracle the fuzz target checks the reader against agrees with every case written out here.
    if (c.kind != kFile)
        return;
    const ExpectedLoad oracle = expectedLoad(c.content);
    EXPECT_EQ(oracle.loads, c.result == 1) << "the oracle";
    EXPECT_TRUE(std::equal(oracle.values.begin(), oracle.values.end(), c.loaded.begin(), c.loaded.end(), SameValue))
        << "the oracle's values";
    if (!oracle.restBeyondReach)
        EXPECT_EQ(oracle.report(path), Replace(c.report, "PATH", path)) << "the oracle's report";
}

INSTANTIATE_TEST_SUITE_P(, LoadTest, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase> &p) { return p.param.name; });

// Valid UTF-8 from end to end: no character cut in two.
bool WholeUtf8(const std::string &text)
{
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; k++)
            if (((unsigned char)text[i + k] >> 6) != 2)
                return false;
        i += n;
    }
    return true;
}

struct LongPath {
    const char *name;
    std::string path;
};

void PrintTo(const LongPath &c, std::ostream *os)
{
    *os << c.name;
}

class LongPathTest : public DataFileTest, public testing::WithParamInterface<LongPath>
{
};

// The report keeps the start and the end of a long path, and the reason after it whole.
TEST_P(LongPathTest, LosesTheMiddleOfThePathNeverTheReason)
{
    const std::string &path = GetParam().path;
    EXPECT_EQ(OpenData(path.c_str()), 0);
    const std::string report = dataFileReport;
    const std::string reason = ": " + std::string(strerror(ENOENT));
    const size_t ellipsis = report.find("\u2026");
    ASSERT_NE(ellipsis, std::string::npos) << report;
    EXPECT_LE(report.size(), 260u) << report;
    EXPECT_TRUE(WholeUtf8(report)) << report;
    EXPECT_EQ(report.rfind("Could not load " + path.substr(0, 40), 0), 0u) << report;
    const std::string after = report.substr(ellipsis + 3);
#ifndef _WIN32
    EXPECT_TRUE(after.size() > reason.size() && after.ends_with(reason)) << report;
    EXPECT_TRUE(path.ends_with(after.substr(0, after.size() - reason.size()))) << report;
#endif
}

// A path through a folder whose name is 300 times character.
std::string LongPathThrough(const char *character)
{
    std::string folder;
    for (int i = 0; i < 300; i++)
        folder += character;
    return "/nonexistent/" + folder + "/wave.dat";
}

INSTANTIATE_TEST_SUITE_P(, LongPathTest,
                         testing::Values(LongPath{"ascii", LongPathThrough("a")},
                                         LongPath{"two_byte_characters", LongPathThrough("\u00e9")},
                                         LongPath{"three_byte_characters", LongPathThrough("\u20ac")}),
                         [](const testing::TestParamInfo<LongPath> &p) { return p.param.name; });

// A short path is shown whole.
TEST_F(DataFileTest, ReportsShowAShortPathWhole)
{
    const std::string path = Path(std::string(200 - dir_.size() - 1, 'p'));
    ASSERT_EQ(path.size(), 200u);
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(dataFileReport, "Saved 500 samples to " + path);
}

// A name of 255 bytes, the longest a directory holds: saved new, saved over, loaded.
TEST_F(DataFileTest, ANameOfTheLongestLengthSavesAndLoads)
{
    const std::string path = Path(std::string(251, 'n') + ".dat");
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    T = 125.0;
    Generate_sin_data();
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(readFile(path), ExpectedText());
    EXPECT_EQ(listing(dir_).size(), 1u);

    std::vector<double> expected;
    for (const std::string &line : Lines(readFile(path)))
        expected.push_back(cRead(line));
    FillPattern();
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectBuffer(expected);
}

// What numpy.savetxt writes with a header and a footer, as it wrote it: every value as written.
TEST_F(DataFileTest, LoadsAFileWrittenByNumpyValueForValue)
{
    const std::string path = std::string(SIGNAL_FIXTURES) + "/numpy_savetxt.dat";
    std::vector<double> expected = FillPattern();
    const double written[] = {0.0, 0.0251301, -1.5e-7, 3.25, -0.5, 1e300, kInf, kNaN};
    std::copy(std::begin(written), std::end(written), expected.begin());

    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectBuffer(expected);
    EXPECT_EQ(dataFileReport, "Loaded 8 values from " + path + " into samples 0\u2013" "7; samples 8\u2013" "499 kept");
}

} // namespace
} // namespace data_file_test
