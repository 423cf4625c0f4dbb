// What the tools themselves write and read: tables made by numpy and gnuplot during the test, each
// with its column, and exports read back bit for bit by numpy and sox.
#include <stdlib.h>

#include <algorithm>
#include <optional>

#include "data_export.h"
#include "data_formats.h"
#include "file_platform.h"
#include "data_file_test_support.h"
#include "needed_tool.h"
#include "table_file.h"

namespace data_file_test {
namespace {

// Runs a shell command; its exit code.
int Shell(const std::string &command)
{
    // std::system returns a wait status, not an exit code, so it has to be unpacked first.
    int status = std::system(command.c_str());
    // A shell killed by a signal has no exit code and gives -1, so comparing with 0 counts it as a
    // failure too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wraps text in single quotes so the shell passes it on unchanged, newlines and backslashes
// included. A single quote can't stand inside such a string, so each one closes it, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'. The Python scripts below are full of
// single quotes and depend on this.
std::string Quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Debian's python3-numpy is for Debian's own python3, which another python3 earlier on the PATH hides.
const std::string kPython = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";

// Tries the import itself, so a missing interpreter and a missing numpy both come out as false.
bool HaveNumpy()
{
    return Shell(kPython + " -c 'import numpy' 2>/dev/null") == 0;
}

#define NEED_NUMPY() NEED(HaveNumpy(), "python3 with numpy is not installed (Debian package python3-numpy)")

struct MadeTable {
    const char *name;
    // Pasted straight after the word table in the script, so a non-empty value has to begin with
    // its own comma.
    const char *numpyCall; // savetxt(PATH, table, ...), table being columns i and y (y = sin(i / 10) * 3)
    char delimiter;
    // A header name, or the column's number as text where the file has no header.
    const char *column;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// MadeTable.
void PrintTo(const MadeTable &c, std::ostream *os)
{
    *os << c.name;
}

class NumpyTableTest : public DataFileTest, public testing::WithParamInterface<MadeTable>
{
};

// The y column as numpy holds it, read from a file numpy writes at full precision.
std::vector<double> ExpectedY(const std::string &dir, int rows)
{
    const std::string raw = dir + "/y.raw";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so only compiles in a
    // void function.
    EXPECT_EQ(Shell(kPython + " -c "
                    + Quoted("import numpy as np; i = np.arange(" + std::to_string(rows)
                             + "); (np.sin(i / 10) * 3).astype('<f8').tofile('" + raw + "')")),
              0);
    std::string bytes = readFile(raw);
    // Rounds down to whole doubles, and the copy below takes its length from y, so a short file
    // can't be read past its end.
    std::vector<double> y(bytes.size() / 8);
    memcpy(y.data(), bytes.data(), y.size() * 8);
    return y;
}

TEST_P(NumpyTableTest, TheChosenColumnIsNumpysOwnNumbers)
{
    NEED_NUMPY();
    const MadeTable &c = GetParam();
    const std::string path = Path("made.txt");
    // Writes 600 rows, more than the buffer's 500, so every case also checks that loading stops at
    // a full buffer.
    const std::string script =
        "import numpy as np\ni = np.arange(600)\ny = np.sin(i / 10) * 3\n"
        "table = np.column_stack((i, y))\nnp.savetxt('"
        + path + "', table" + c.numpyCall + ")\n";
    ASSERT_EQ(Shell(kPython + " -c " + Quoted(script)), 0);
    // The layout must be found first: it fills tableLayout, and Find_Table_Column is given a name
    // but no path.
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1) << readFile(path).substr(0, 200);
    EXPECT_EQ(tableLayout.delimiter, c.delimiter);
    // Columns count from 1, so "2" and "y" both have to give 2, the column after i.
    const int column = Find_Table_Column(c.column);
    ASSERT_EQ(column, 2);
    ASSERT_EQ(OpenTableColumn(path.c_str(), column, 0), 1) << dataFileReport;
    EXPECT_EQ(dataFileValuesLoaded, 500);
    std::vector<double> y = ExpectedY(dir_, 500);
    // With fmt='%.6f' the file holds only six decimals, so the expected values go through the same
    // rounding: row 1 is 0.29950024994... in numpy but 0.299500 in the file. The other cases use
    // savetxt's default format, which has digits enough to give back the exact double.
    if (strstr(c.numpyCall, "fmt"))
        for (double &v : y)
            v = cRead(cFormat("%.6f", v));
    y.resize(500);
    ExpectBuffer(y);
}

// The tables without a header are asked for column "2", the others for "y". savetxt puts "# "
// before a header unless comments='' is given, so both commented and bare header lines are
// covered. The doubled backslash in '\\t' leaves the escape for Python to turn into a tab.
INSTANTIATE_TEST_SUITE_P(Tools, NumpyTableTest,
                         testing::Values(MadeTable{"savetxt_default", "", ' ', "2"},
                                         MadeTable{"savetxt_comma", ", delimiter=','", ',', "2"},
                                         MadeTable{"savetxt_comma_header", ", delimiter=',', header='i,y'", ',', "y"},
                                         MadeTable{"savetxt_header", ", header='i y'", ' ', "y"},
                                         MadeTable{"savetxt_tab_fmt",
                                                   ", delimiter='\\t', fmt='%.6f', header='i\\ty', comments=''", '\t',
                                                   "y"}));

TEST_F(DataFileTest, GnuplotsSetTableLoadsItsYColumn)
{
    NEED_TOOL("gnuplot", "gnuplot-nox");
    const std::string path = Path("table.dat");
    // 50 samples from 0 to 4.9 lie 4.9 / 49 = 0.1 apart, which the expected sine below relies on.
    ASSERT_EQ(Shell("gnuplot -e " + Quoted("set samples 50; set table '" + path + "'; plot [0:4.9] sin(x); unset table")
                    + " 2>/dev/null"),
              0);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1) << readFile(path).substr(0, 300);
    EXPECT_EQ(tableLayout.delimiter, ' ');
    // x, y and the point type that gnuplot adds to each row.
    ASSERT_EQ(tableLayout.columns, 3);
    // The names array counts from 0, unlike the column numbers Find_Table_Column gives.
    EXPECT_STREQ(tableLayout.names[1], "y");
    ASSERT_EQ(OpenTableColumn(path.c_str(), Find_Table_Column("y"), 0), 1) << dataFileReport;
    EXPECT_EQ(dataFileValuesLoaded, 50);
    // Row 10, for example, is x = 4.9 * 10 / 49 = 1, so about 0.841471. The tolerance allows for
    // the digits gnuplot rounds away when it prints the table.
    for (int i = 0; i < 50; i++)
        EXPECT_NEAR(data[i], std::sin(4.9 * i / 49), 1e-5) << "row " << i;
}

// ---------------------------------------------------------------------------------------------------
// Exports read back by the tools

// Samples whose every bit matters: the sine, a noise pattern's kind of values, and awkward ones.
std::vector<double> AwkwardSamples()
{
    // Only data[0] keeps its pattern value, the 1000 seen in the CSV text below; all later samples
    // are overwritten here.
    FillPattern();
    data[1] = 0.1;
    data[2] = -1.0 / 3;
    // The smallest positive double; the next line holds the largest finite one, negated.
    data[3] = 4.9406564584124654e-324;
    data[4] = -1.7976931348623157e308;
    data[5] = 1e-300;
    // Compares equal to 0 with ==, so only a closer comparison notices a lost sign.
    data[6] = -0.0;
    // The factor is the next double above 7, which keeps the products from being round numbers.
    for (int i = 7; i < SAMPLE_COUNT; i++)
        data[i] = std::sin(i * 0.123456789) * 7.000000000000001;
    // A copy to compare with later; the exports themselves read the global data.
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

std::vector<double> Doubles(const std::string &bytes)
{
    std::vector<double> values(bytes.size() / 8);
    memcpy(values.data(), bytes.data(), values.size() * 8);
    return values;
}

void ExpectSameBits(const std::vector<double> &got, const std::vector<double> &expected)
{
    // The loop indexes both vectors by the size of got, so unequal sizes have to stop here.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_TRUE(SameValue(got[i], expected[i])) << "sample " << i << ": " << got[i] << " != " << expected[i];
}

TEST_F(DataFileTest, CsvAndNpyExportsReadBackBitForBitByNumpy)
{
    NEED_NUMPY();
    const std::vector<double> samples = AwkwardSamples();
    for (const char *name : {"out.csv", "out.npy"}) {
        const std::string path = Path(name), raw = Path("back.raw");
        ASSERT_EQ(ExportData(path.c_str(), EXPORT_RATE_DEFAULT), 1) << dataFileReport;
        EXPECT_STREQ(dataFileReport, ("Exported 500 samples to " + path).c_str());
        // A failed Python assert ends the interpreter with a non-zero code, which the Shell check
        // below reports. For CSV, skiprows=1 passes over the "sample,value" line and column 0 must
        // count from 0 to 499.
        const std::string
            read = strstr(name, ".csv")
                       ? "a = np.loadtxt('" + path
                             + "', delimiter=',', skiprows=1); assert (a[:, 0] == np.arange(500)).all(); v = a[:, 1]"
                       : "v = np.load('" + path + "'); assert v.dtype == np.dtype('<f8') and v.shape == (500,)";
        ASSERT_EQ(Shell(kPython + " -c "
                        + Quoted("import numpy as np; " + read + "; v.astype('<f8').tofile('" + raw + "')")),
                  0)
            << name;
        ExpectSameBits(Doubles(readFile(raw)), samples);
    }
    // The shortest digits that read back exactly, as the bytes show them.
    const std::string csv = readFile(Path("out.csv"));
    // The first 100 characters end right after "7,", before the first computed sine. One digit is
    // enough for the smallest double, hence 5e-324.
    EXPECT_EQ(csv.substr(0, 100),
              "sample,value\n0,1000\n1,0.1\n2,-0.3333333333333333\n3,5e-324\n"
              "4,-1.7976931348623157e+308\n5,1e-300\n6,-0\n7,");
}

// sox describes the file; its samples are read by Python from the file's own chunks, since sox holds
// samples as 32-bit integers (clipping those beyond ±1) and Python's wave takes no floats.
TEST_F(DataFileTest, WavExportIsFloatMonoAtTheRateChosenAndItsSamplesReadBack)
{
    NEED_TOOL("soxi", "sox");
    NEED_NUMPY();
    const std::vector<double> samples = AwkwardSamples();
    const std::string path = Path("out.wav"), raw = Path("out.f32"), info = Path("info.txt");
    ASSERT_EQ(ExportData(path.c_str(), 8000), 1) << dataFileReport;
    std::string soxi;
    // Appends one line per question in this order: rate, channels, bits, samples, encoding.
    // Joining with && makes the failure of any one the result of the whole command.
    for (const char *what : {"-r", "-c", "-b", "-s", "-e"})
        soxi += std::string(soxi.empty() ? "" : " && ") + "soxi " + what + " " + Quoted(path) + " >>" + Quoted(info);
    ASSERT_EQ(Shell(soxi), 0);
    EXPECT_EQ(readFile(info), "8000\n1\n32\n500\nFloating Point PCM\n");
    // Read as sox reads it, its header complete: nothing to warn of but the samples it clips.
    const std::string said = Path("sox.txt");
    // sox prints its stat figures on stderr, so they land in the same file as the warnings. The
    // second command must append, or it would wipe what the first one said.
    ASSERT_EQ(Shell("sox --i " + Quoted(path) + " >/dev/null 2>" + Quoted(said) + " && sox " + Quoted(path)
                    + " -n stat 2>>" + Quoted(said)),
              0);
    EXPECT_EQ(readFile(said).find("WARN wav"), std::string::npos) << readFile(said);
    EXPECT_NE(readFile(said).find("Samples read:               500"), std::string::npos) << readFile(said);
    // Walks the chunks from byte 12, after RIFF, the size and WAVE. Each step is the 8-byte chunk
    // header, the size and a pad byte if the size is odd: 2000 bytes of data advance 2008, a
    // 3-byte chunk 12. The format tag may be 3 for float or 0xFFFE for the extensible header.
    const std::string script =
        "import struct, numpy as np\n"
        "b = open('" + path + "', 'rb').read()\n"
        "assert b[:4] == b'RIFF' and b[8:12] == b'WAVE'\n"
        "at, chunks = 12, {}\n"
        "while at + 8 <= len(b):\n"
        "    name, size = b[at:at + 4], struct.unpack('<I', b[at + 4:at + 8])[0]\n"
        "    chunks[name] = b[at + 8:at + 8 + size]; at += 8 + size + (size & 1)\n"
        "tag, channels, rate = struct.unpack('<HHI', chunks[b'fmt '][:8])\n"
        "bits = struct.unpack('<H', chunks[b'fmt '][14:16])[0]\n"
        "assert (tag in (3, 0xFFFE), channels, rate, bits) == (True, 1, 8000, 32), (tag, channels, rate, bits)\n"
        "np.frombuffer(chunks[b'data'], '<f4').tofile('" + raw + "')\n";
    ASSERT_EQ(Shell(kPython + " -c " + Quoted(script)), 0);
    const std::string bytes = readFile(raw);
    // Must hold before the loop, which copies 4 bytes at 4 * i for every sample.
    ASSERT_EQ(bytes.size(), 500u * 4);
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        float value;
        memcpy(&value, bytes.data() + 4 * i, 4);
        // The file holds 32-bit floats, so the expected sample is narrowed the same way; 1e-300,
        // for one, becomes 0.
        EXPECT_TRUE(SameValue(value, (float)samples[i])) << "sample " << i << ": " << value;
    }
}

TEST_F(DataFileTest, AnExportThatCannotBeMadeLeavesTheOldFile)
{
    struct Bad {
        const char *name;
        int rate;
        const char *reason;
    };
    // The two rates sit just outside either end of the allowed range.
    for (const Bad &bad : {Bad{"out.txt", 48000, "its extension is not .csv, .npy or .wav"},
                           Bad{"out.wav", 0, "the sample rate must be 1 to 768000 Hz, not 0"},
                           Bad{"out.wav", 768001, "the sample rate must be 1 to 768000 Hz, not 768001"}}) {
        const std::string path = Path(bad.name);
        // Written anew in each round, so the last check shows that this very export left the file
        // alone.
        writeFile(path, "old");
        EXPECT_EQ(ExportData(path.c_str(), bad.rate), 0);
        EXPECT_STREQ(dataFileReport, ("Could not export " + path + ": " + bad.reason).c_str());
        EXPECT_EQ(readFile(path), "old");
    }
}

TEST_F(DataFileTest, CsvExportIsTheSameInACommaLocale)
{
    ScopedLocale german("de_DE.UTF-8");
    NEED(german.active(), "the de_DE.UTF-8 locale is not generated");
    // Called for what it puts in data; the returned copy isn't needed.
    AwkwardSamples();
    const std::string path = Path("de.csv");
    ASSERT_EQ(ExportData(path.c_str(), EXPORT_RATE_DEFAULT), 1);
    const std::string text = readFile(path);
    // The header line takes 13 characters, "0,1000\n" 7 and "1," 2, so the value of sample 1
    // starts at 22.
    EXPECT_EQ(text.find("0.1\n"), 22u);
    // One comma in the header and one in each of 500 rows; a decimal comma anywhere would raise
    // the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 501);
}

// The user's locale as the shell gives it, in the environment; the process's own stays as it is.
class ScopedEnvironmentLocale
{
public:
    explicit ScopedEnvironmentLocale(const char *name)
    {
        for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char *value = getenv(variable);
            // Copied into a string before unsetenv, which may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, apart from one set to an empty string.
            saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(variable);
        }
        // LC_ALL outranks the other two, so this name alone decides.
        setenv("LC_ALL", name, 1);
    }
    ~ScopedEnvironmentLocale()
    {
        // Runs on an early return from a failed ASSERT as well, so later tests get the environment
        // back, with variables that were unset removed again.
        for (const auto &[variable, value] : saved_)
            value ? (void)setenv(variable.c_str(), value->c_str(), 1) : (void)unsetenv(variable.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct SpreadsheetCase {
    const char *locale;
    const char *begins;      // the file's first lines
    char separator, decimal; // of every line
};

void PrintTo(const SpreadsheetCase &c, std::ostream *os)
{
    *os << c.locale;
}

class SpreadsheetCsvTest : public DataFileTest, public testing::WithParamInterface<SpreadsheetCase>
{
};

// The locale the user's environment names decides, not the process's (a run without a window never
// sets it); every value still reads back exactly once its decimal sign is a point again.
INSTANTIATE_TEST_SUITE_P(
    Locales, SpreadsheetCsvTest,
    testing::Values(
        SpreadsheetCase{"de_DE.UTF-8", "sample;value\n0;0\n1;0,02513009544333748\n2;0,050244318179769556\n", ';', ','},
        SpreadsheetCase{"C", "sample,value\n0,0\n1,0.02513009544333748\n2,0.050244318179769556\n", ',', '.'}));

TEST_P(SpreadsheetCsvTest, IsWrittenInTheConventionsOfTheUsersLanguage)
{
    const SpreadsheetCase &c = GetParam();
    ScopedEnvironmentLocale user(c.locale);
    if (strcmp(c.locale, "C") != 0) {
        // Lives only in this block, to learn whether the locale is installed; it is gone before
        // the export runs.
        ScopedLocale installed(c.locale);
        NEED(installed.active(), "the " + std::string(c.locale) + " locale is not generated");
    }
    const std::vector<double> samples(data, data + SAMPLE_COUNT);
    // Rows 3 and 4 lie past the lines that begins compares, so they can take a long fraction and
    // an exponent without disturbing it.
    data[3] = -1.0 / 3;
    data[4] = 1e-300;
    const std::string path = Path("sheet.csv");
    // The format has to be named, since the .csv extension by itself selects the plain CSV.
    ASSERT_EQ(ExportDataAs(path.c_str(), Data_Format_Chosen(path.c_str(), "spreadsheet"), EXPORT_RATE_DEFAULT), 1)
        << dataFileReport;
    const std::string text = readFile(path);
    EXPECT_EQ(text.substr(0, strlen(c.begins)), c.begins);
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 501u);
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        std::string line = lines[(size_t)i + 1];
        // The separator never doubles as the decimal sign, so the first one found ends the sample
        // number.
        const size_t separator = line.find(c.separator);
        ASSERT_EQ(line.substr(0, separator), std::to_string(i));
        std::string value = line.substr(separator + 1);
        // The other convention's sign must not appear at all, neither as decimal sign nor between
        // groups of digits.
        EXPECT_EQ(value.find(c.decimal == ',' ? '.' : ','), std::string::npos) << line;
        std::replace(value.begin(), value.end(), c.decimal, '.');
        double back;
        ASSERT_TRUE(Platform_Parse_Number(value.c_str(), value.size(), &back)) << line;
        EXPECT_TRUE(SameValue(back, data[i])) << line;
    }
}

TEST_F(DataFileTest, TheSpreadsheetCsvIsAChoiceNeverTheExtensionsOwn)
{
    EXPECT_EQ(Data_Format_Of("out.CSV")->write, Format_Csv);
    EXPECT_EQ(Data_Format_Chosen("out.CSV", "spreadsheet")->write, Format_Spreadsheet_Csv);
    // The spreadsheet choice belongs to .csv, so another extension gives no format rather than
    // falling back to its own.
    EXPECT_EQ(Data_Format_Chosen("out.npy", "spreadsheet"), nullptr);
    char formats[64];
    Describe_Data_Formats(formats, sizeof formats, 0);
    // The spreadsheet variant shares .csv and isn't listed twice here, while the patterns below
    // give it an entry of its own with a label after the equals sign.
    EXPECT_STREQ(formats, ".csv, .npy or .wav");
    char patterns[256];
    Data_Format_Patterns(patterns, sizeof patterns);
    EXPECT_STREQ(patterns, "*.csv;*.csv=CSV for a spreadsheet in your language;*.npy;*.wav");
}

// A sound file's samples beyond ±1 are counted as the file holds them, in 32-bit floats: players clip
// those. Other formats hold every number as it is.
TEST_F(DataFileTest, AWavExportSaysHowManySamplesPlayersWillClip)
{
    for (int i = 0; i < SAMPLE_COUNT; i++)
        data[i] = 0.5;
    data[3] = 1.5;
    data[7] = -1.0;        // full scale, not beyond
    // Floats just beyond 1 are about 1.2e-7 apart, so this rounds to -1.00000012, while the
    // 1.00000001 below falls back to 1.
    data[9] = -1.0000001;  // beyond, as a float too
    data[11] = 1.00000001; // 1 as a float
    data[13] = INFINITY;
    data[15] = NAN; // no number, not beyond
    const std::string wav = Path("loud.wav"), csv = Path("loud.csv");
    ASSERT_EQ(ExportData(wav.c_str(), 8000), 1) << dataFileReport;
    // Samples 3, 9 and 13: 1.5, -1.0000001 and infinity.
    EXPECT_EQ(exportSamplesClipped, 3);
    EXPECT_STREQ(dataFileReport,
                 ("Exported 500 samples to " + wav + "; samples outside ±1, which players will clip: 3").c_str());
    ASSERT_EQ(ExportData(csv.c_str(), 8000), 1) << dataFileReport;
    // The count is set afresh by each export, so the WAV's 3 must not linger.
    EXPECT_EQ(exportSamplesClipped, 0);
    EXPECT_STREQ(dataFileReport, ("Exported 500 samples to " + csv).c_str());
    // Clears just the three counted samples; -1, 1.00000001 and NaN stay, and the report must then
    // drop its clipping clause.
    data[3] = data[9] = data[13] = 0;
    ASSERT_EQ(ExportData(wav.c_str(), 8000), 1) << dataFileReport;
    EXPECT_EQ(exportSamplesClipped, 0);
    EXPECT_STREQ(dataFileReport, ("Exported 500 samples to " + wav).c_str());
}

} // namespace
} // namespace data_file_test
