// Data files: the exact bytes written, what loads and what is refused, and saves that fail for real
// without losing the file that was there.
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "test_support.h"
#include "waveform.h"

namespace {

const double kInf = INFINITY;
const double kNaN = NAN;

std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Every name in dir and its subdirectories, so that a stray temporary file shows up anywhere.
std::vector<std::string> Listing(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExpectedText()
{
    return dataFileText(buffer());
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A buffer unlike anything the tests load, so that every slot a load did or did not touch shows.
std::vector<double> FillPattern()
{
    for (int i = 0; i < SAMPLE_COUNT; i++)
        data[i] = 1000.0 + 0.25 * i;
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

bool SameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void ExpectBuffer(const std::vector<double> &expected)
{
    int wrong = 0;
    for (int i = 0; i < SAMPLE_COUNT && wrong < 5; i++)
        if (!SameValue(data[i], expected[i])) {
            ADD_FAILURE() << "slot " << i << " holds " << data[i] << ", expected " << expected[i];
            wrong++;
        }
}

// The process locale for the length of a test.
class ScopedLocale {
public:
    explicit ScopedLocale(const char *name) : previous_(setlocale(LC_ALL, nullptr))
    {
        active_ = setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { setlocale(LC_ALL, previous_.c_str()); }
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_;
};

struct ChildOutcome {
    int status;         // as waitpid gives it
    std::string report; // dataFileReport as the child left it
};

// Runs body in a child process, whose limits and signal dispositions the test may change freely;
// the child exits with body's result.
ChildOutcome RunInChild(const std::function<int()> &body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        int result = body();
        ssize_t ignored = write(channel[1], dataFileReport, strlen(dataFileReport));
        (void)ignored;
        _exit(result);
    }
    close(channel[1]);
    ChildOutcome outcome{-1, ""};
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.report.append(buffer, (size_t)n);
    close(channel[0]);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

class DataFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/ondavel-data-file-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        T = 250.0;
        Amp = 1.0;
        chkNoise = 0;
        Generate_sin_data();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const std::string &name) const { return dir_ + "/" + name; }

    // Saves data to path and checks that the file is "%lg\n" of every slot in the C locale; its lines.
    std::vector<std::string> SaveExactly(const std::string &path)
    {
        EXPECT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
        std::string text = Slurp(path);
        EXPECT_EQ(text, ExpectedText());
        std::vector<std::string> lines = Lines(text);
        EXPECT_EQ(lines.size(), 500u);
        lines.resize(SAMPLE_COUNT);
        return lines;
    }

    // Saves the awkward values and loads them back, in whatever locale the process has now.
    void SaveAndLoadAwkwardValues();

    std::string dir_;
};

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

void DataFileTest::SaveAndLoadAwkwardValues()
{
    FillPattern();
    for (int i = 0; i < kAwkwardCount; i++)
        data[i] = kAwkward[i].value;
    std::string path = Path("awkward.dat");
    std::vector<std::string> lines = SaveExactly(path);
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
    SaveAndLoadAwkwardValues();
}

TEST_F(DataFileTest, WritesAndReadsPointsUnderADecimalCommaLocale)
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.active())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale does not write decimal commas";

    SaveAndLoadAwkwardValues();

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
        expected += cFormat("%lg\n", waveform[i]);
    EXPECT_EQ(Slurp(path), expected);
}

// ---------------------------------------------------------------------------------------------------
// Where the text goes

struct ModeCase {
    const char *name;
    bool exists;
    mode_t umask; // in force while saving
    mode_t mode;  // of the existing file before, and expected of the file after
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveModeTest : public DataFileTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(SaveModeTest, KeepsOrGivesThePermissionBits)
{
    const ModeCase &c = GetParam();
    std::string path = Path("wave.dat");
    if (c.exists) {
        Spit(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    mode_t previous = umask(c.umask);
    int result = SaveData(path.c_str());
    umask(previous);

    ASSERT_EQ(result, 1) << dataFileReport;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(Slurp(path), ExpectedText());
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"wave.dat"});
}

INSTANTIATE_TEST_SUITE_P(, SaveModeTest,
                         testing::Values(ModeCase{"existing_0640", true, 022, 0640},
                                         ModeCase{"existing_0604", true, 077, 0604},
                                         ModeCase{"existing_0666", true, 022, 0666},
                                         ModeCase{"new_under_umask_022", false, 022, 0644},
                                         ModeCase{"new_under_umask_077", false, 077, 0600}),
                         [](const testing::TestParamInfo<ModeCase> &p) { return p.param.name; });

struct Link {
    const char *name;
    const char *points_to; // "DIR" stands for the test's directory
};

struct LinkCase {
    const char *name;
    std::vector<Link> links; // made in this order, after sub/ and (when it exists) the target
    const char *save_through;
    const char *target;
    bool target_exists;
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveLinkTest : public DataFileTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(SaveLinkTest, ReplacesTheFileALinkPointsTo)
{
    const LinkCase &c = GetParam();
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    if (c.target_exists)
        Spit(Path(c.target), "old\n");
    for (const Link &link : c.links)
        ASSERT_EQ(symlink(Replace(link.points_to, "DIR", dir_).c_str(), Path(link.name).c_str()), 0);
    std::vector<std::string> expectedListing = Listing(dir_);
    if (!c.target_exists) {
        expectedListing.push_back(c.target);
        std::sort(expectedListing.begin(), expectedListing.end());
    }

    ASSERT_EQ(SaveData(Path(c.save_through).c_str()), 1) << dataFileReport;

    EXPECT_EQ(Slurp(Path(c.target)), ExpectedText());
    for (const Link &link : c.links) {
        char content[4096];
        ssize_t n = readlink(Path(link.name).c_str(), content, sizeof content);
        ASSERT_GT(n, 0) << link.name << " is no longer a link";
        EXPECT_EQ(std::string(content, (size_t)n), Replace(link.points_to, "DIR", dir_));
    }
    EXPECT_EQ(Listing(dir_), expectedListing);
    EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + Path(c.save_through)).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    , SaveLinkTest,
    testing::Values(LinkCase{"same_directory", {{"wave.dat", "real.dat"}}, "wave.dat", "real.dat", true},
                    LinkCase{"into_a_subdirectory", {{"wave.dat", "sub/real.dat"}}, "wave.dat", "sub/real.dat", true},
                    LinkCase{"out_of_a_subdirectory", {{"sub/wave.dat", "../real.dat"}}, "sub/wave.dat", "real.dat", true},
                    LinkCase{"absolute", {{"wave.dat", "DIR/sub/real.dat"}}, "wave.dat", "sub/real.dat", true},
                    LinkCase{"chain", {{"sub/second", "../real.dat"}, {"wave.dat", "sub/second"}}, "wave.dat", "real.dat", true},
                    LinkCase{"dangling", {{"wave.dat", "sub/new.dat"}}, "wave.dat", "sub/new.dat", false}),
    [](const testing::TestParamInfo<LinkCase> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// Saves that fail

struct SaveFailure {
    const char *name;
    const char *path;   // "DIR" stands for the test's directory
    const char *reason; // after "Could not save PATH: "; null for the system's own text of error (any, if 0)
    int error;
    std::function<void(const std::string &dir)> setup;
};

void PrintTo(const SaveFailure &c, std::ostream *os)
{
    *os << c.name;
}

class SaveFailureTest : public DataFileTest, public testing::WithParamInterface<SaveFailure> {};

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
                    [](const std::string &dir) { mkdir((dir + "/folder").c_str(), 0755); }},
        SaveFailure{"link_to_a_directory", "DIR/link", "it is a directory", 0,
                    [](const std::string &dir) { symlink(".", (dir + "/link").c_str()); }},
        SaveFailure{"parent_is_a_regular_file", "DIR/old.dat/wave.dat", nullptr, ENOTDIR, nullptr},
        SaveFailure{"pipe", "DIR/pipe.dat", "it is not a regular file", 0,
                    [](const std::string &dir) { mkfifo((dir + "/pipe.dat").c_str(), 0644); }},
        SaveFailure{"link_loop", "DIR/a", nullptr, ELOOP, [](const std::string &dir) {
                        symlink("b", (dir + "/a").c_str());
                        symlink("a", (dir + "/b").c_str());
                    }},
        // Places not even root can create a file in; the reason differs between systems.
        SaveFailure{"proc", "/proc/self/ondavel.dat", nullptr, 0, nullptr},
        SaveFailure{"sys", "/sys/ondavel.dat", nullptr, 0, nullptr}),
    [](const testing::TestParamInfo<SaveFailure> &p) { return p.param.name; });

TEST_F(DataFileTest, PipeStaysAPipe)
{
    std::string path = Path("pipe.dat");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(SaveData(path.c_str()), 0);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

struct Disposition {
    const char *name;
    void (*handler)(int); // of SIGXFSZ in the saving process
};

void PrintTo(const Disposition &d, std::ostream *os)
{
    *os << d.name;
}

class FullDiskTest : public DataFileTest, public testing::WithParamInterface<Disposition> {};

// A file-size limit is a full disk that root meets too. With SIGXFSZ left at its default the save must
// still just fail, not end the program.
TEST_P(FullDiskTest, FailsWithoutTouchingTheOldFile)
{
    void (*disposition)(int) = GetParam().handler;
    std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    std::vector<std::string> before = Listing(dir_);

    ChildOutcome child = RunInChild([&] {
        struct rlimit limit = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, disposition);
        int result = SaveData(path.c_str());
        struct sigaction after;
        sigaction(SIGXFSZ, nullptr, &after);
        return after.sa_handler == disposition ? result : 3;
    });

    ASSERT_TRUE(WIFEXITED(child.status)) << "the child was killed by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EFBIG));
    EXPECT_EQ(Slurp(path), "old contents\n");
    EXPECT_EQ(Listing(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(, FullDiskTest,
                         testing::Values(Disposition{"SIGXFSZ_ignored", SIG_IGN},
                                         Disposition{"SIGXFSZ_default", SIG_DFL}),
                         [](const testing::TestParamInfo<Disposition> &p) { return p.param.name; });

TEST_F(DataFileTest, LeavesAReadOnlyFileAlone)
{
    // Run as a user that is not root, in a directory that user could otherwise replace files in.
    std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    std::vector<std::string> before = Listing(dir_);

    ChildOutcome child = RunInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 3;
        return SaveData(path.c_str());
    });

    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EACCES));
    EXPECT_EQ(Slurp(path), "old contents\n");
    EXPECT_EQ(Listing(dir_), before);
}

// ---------------------------------------------------------------------------------------------------
// Reading

std::string Numbers(int count, const char *separator, std::vector<double> *values)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        double value = i / 7.0 - 30.0; // long texts, so that numbers straddle the reads
        char number[32];
        snprintf(number, sizeof number, "%.17g%s", value, separator);
        text += number;
        if (values)
            values->push_back(value);
    }
    return text;
}

std::vector<double> FirstNumbers(int count)
{
    std::vector<double> values;
    Numbers(count, "", &values);
    return values;
}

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
    if (c.kind == kDirectory) {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    std::vector<double> expected = FillPattern();
    std::copy(c.loaded.begin(), c.loaded.end(), expected.begin());

    EXPECT_EQ(OpenData(path.c_str()), c.result);

    ExpectBuffer(expected);
    EXPECT_EQ(dataFileReport, Replace(c.report, "PATH", path));
}

INSTANTIATE_TEST_SUITE_P(, LoadTest, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase> &p) { return p.param.name; });

TEST_F(DataFileTest, StopsReadingAtTheLastSample)
{
    // A pipe that holds 500 numbers and whose writer stays open: reading on would wait for ever.
    std::string path = Path("pipe.dat");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    int writer = open(path.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    std::vector<double> values;
    std::string text = Numbers(500, " ", &values);
    ASSERT_EQ(write(writer, text.data(), text.size()), (ssize_t)text.size());

    ChildOutcome child = RunInChild([&] {
        alarm(10);
        FillPattern();
        int result = OpenData(path.c_str());
        return result == 1 && data[0] == values[0] && data[499] == values[499] ? 0 : 1;
    });
    close(writer);

    ASSERT_TRUE(WIFEXITED(child.status)) << "the load was still reading when it was stopped";
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Loaded 500 values from " + path);
}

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
