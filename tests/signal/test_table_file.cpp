// Tables: how one is told from a data file, which column is read, and what is refused. The files
// here are written as the tools write them; test_table_tools_posix.cpp has the ones the tools
// themselves make during the test.
#include "data_file_test_support.h"
#include "table_file.h"

namespace data_file_test {
namespace {

// Writes small files and sends each through the two steps of a table load. Find_Table_Layout looks
// at the file first and answers 1 for a table, 0 for a data file and -1 on failure, leaving what
// it found in tableLayout; OpenTableColumn or OpenData then fills the global buffer,
// dataFileValuesLoaded and dataFileReport. The look has to come first, because Find_Table_Column
// and the load take their columns from its layout. Parameterised suites cover the accepted,
// refused and handed-on files, and single tests cover the size limits, the reports and the column
// names.
struct TableCase {
    const char *name;
    std::string bytes;
    char delimiter; // 0: no table, so the file is a data file
    int columns;
    // Compared entry by entry up to this list's own length, so an empty list leaves the names
    // unchecked, as in reading_order with its 3 columns.
    std::vector<std::string> names;
    const char *column; // as --column names it
    // Expected at the start of the buffer; the samples after them must keep the fill pattern.
    std::vector<double> values;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of a dump of the struct's bytes.
void PrintTo(const TableCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableCaseTest : public DataFileTest, public testing::WithParamInterface<TableCase>
{
};

TEST_P(TableCaseTest, IsToldAndItsColumnLoads)
{
    const TableCase &c = GetParam();
    const std::string path = Path("table");
    writeFile(path, c.bytes);
    // A data-file case ends here, so its remaining fields are placeholders.
    if (c.delimiter == 0) {
        EXPECT_EQ(Find_Table_Layout(path.c_str()), 0);
        return;
    }
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(tableLayout.delimiter, c.delimiter);
    ASSERT_EQ(tableLayout.columns, c.columns);
    for (size_t j = 0; j < c.names.size(); j++)
        EXPECT_EQ(tableLayout.names[j], c.names[j]) << "column " << j + 1;
    // Columns count from 1, which leaves 0 free to mean that no column matches.
    const int column = Find_Table_Column(c.column);
    ASSERT_NE(column, 0) << c.column;
    // Lays the case's values over the pattern: with {1, -0.25}, samples 0 and 1 change and sample
    // 2 onwards must be as before, which also catches a load that clears the rest.
    std::vector<double> expected = FillPattern();
    std::copy(c.values.begin(), c.values.end(), expected.begin());
    ASSERT_EQ(OpenTableColumn(path.c_str(), column, 0), 1) << dataFileReport;
    EXPECT_EQ(dataFileValuesLoaded, (int)c.values.size());
    ExpectBuffer(expected);
}

// text as UTF-16 with its byte order mark, as Excel's "Unicode text" (little-endian) and
// LibreOffice's UTF-16 CSV write it (ASCII text only).
std::string Utf16(const std::string &text, bool big)
{
    // The mark gives the byte order: FE FF for big-endian, FF FE for little-endian.
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        // Each character becomes two bytes, the zero one first in big-endian: "t" is 00 74 there
        // and 74 00 in little-endian.
        out += big ? '\0' : c;
        out += big ? c : '\0';
    }
    return out;
}

const std::string kGnuplot =
    "\n# Curve 0 of 1, 3 points\n# Curve title: \"sin(x)\"\n# x y type\n"
    " 0  0  i\n 0.5  0.479426  i\n 1  0.841471  o\n\n";

// A few cases turn on a rule that their bytes do not spell out. In r_write_table the header has
// two names for three fields, so the names move one to the right and the first column has none. In
// error_value_rows #N/A stands in column a, so column b still gives 2, 3, 4 and 6. A gnuplot row
// marked u gives NaN for y but keeps its x. In a semicolon or tab table 1,5 is 1.5, while in a
// comma table it has to be quoted.
INSTANTIATE_TEST_SUITE_P(
    Files, TableCaseTest,
    testing::Values(
        TableCase{"numpy_two_columns",
                  "0.000000000000000000e+00 1.000000000000000000e+00\n"
                  "1.000000000000000000e+00 -2.500000000000000000e-01\n",
                  ' ',
                  2,
                  {"", ""},
                  "2",
                  {1, -0.25}},
        TableCase{"numpy_header_comment", "# x y\n0 5\n1 6\n2 7\n", ' ', 2, {"x", "y"}, "y", {5, 6, 7}},
        TableCase{
            "numpy_comma_header", "# time,value\n0.0,1.5\n1.0,2.5\n", ',', 2, {"time", "value"}, "value", {1.5, 2.5}},
        TableCase{"gnuplot_set_table", kGnuplot, ' ', 3, {"x", "y", "type"}, "y", {0, 0.479426, 0.841471}},
        TableCase{"gnuplot_x_column", kGnuplot, ' ', 3, {"x", "y", "type"}, "1", {0, 0.5, 1}},
        TableCase{"spreadsheet_quoted_header",
                  "\"time\",\"value, in V\"\r\n\"0\",\"1.25\"\r\n1,\"-3\"\r\n",
                  ',',
                  2,
                  {"time", "value, in V"},
                  "value, in V",
                  {1.25, -3}},
        TableCase{
            "quotes_inside_quotes", "name,v\n\"a \"\"b\"\", c\",1\n\"d\ne\",2\n", ',', 2, {"name", "v"}, "v", {1, 2}},
        TableCase{"german_semicolon_csv",
                  "Zeit;Wert\n0;1,5\n1;-2,25\n2;3\n",
                  ';',
                  2,
                  {"Zeit", "Wert"},
                  "Wert",
                  {1.5, -2.25, 3}},
        TableCase{"tab_separated_with_decimal_commas", "a\tb\n1\t0,5\n2\t0,75\n", '\t', 2, {"a", "b"}, "b", {0.5, 0.75}},
        TableCase{"byte_order_mark", "\xEF\xBB\xBFt;v\n1;2\n3;4\n", ';', 2, {"t", "v"}, "1", {1, 3}},
        TableCase{"header_and_one_row", "time,value\n0,7\n", ',', 2, {"time", "value"}, "2", {7}},
        // Once data has begun only "# " starts a comment: spreadsheet error values and IDs are fields.
        TableCase{"error_value_rows", "a,b\n1,2\n#N/A,3\n#DIV/0!,4\n5,6\n", ',', 2, {"a", "b"}, "b", {2, 3, 4, 6}},
        TableCase{"hash_ids", "id v\n#11 1\n#12 2\n", ' ', 2, {"id", "v"}, "v", {1, 2}},
        TableCase{"numpy_footer", "# x y\n0 1\n2 3\n# the end\n", ' ', 2, {"x", "y"}, "y", {1, 3}},
        TableCase{"comment_of_other_width_gives_no_names", "# x y z\n0 5\n1 6\n", ' ', 2, {"", ""}, "2", {5, 6}},
        // R's write.table(df, "f.txt"): row names, the header one short, quoted labels with blanks.
        TableCase{"r_write_table",
                  "\"x\" \"label\"\n\"1\" 0.5 \"x y\"\n\"2\" -1.5 \"p q\"\n",
                  ' ',
                  3,
                  {"", "x", "label"},
                  "x",
                  {0.5, -1.5}},
        // LibreOffice's CSV in German: decimal commas where quotes make them unambiguous.
        TableCase{"libreoffice_german_csv",
                  "Zeit,Wert\n0,\"-0,25\"\n1,\"1,5\"\n2,3\n",
                  ',',
                  2,
                  {"Zeit", "Wert"},
                  "Wert",
                  {-0.25, 1.5, 3}},
        TableCase{"cr_line_ends", "t,v\r1,2\r3,4\r", ',', 2, {"t", "v"}, "v", {2, 4}},
        TableCase{"excel_sep_line", "sep=;\r\nt;v\r\n1;2,5\r\n2;3\r\n", ';', 2, {"t", "v"}, "v", {2.5, 3}},
        TableCase{"one_column_under_a_name", "value\n1\n2.5\n3\n", ',', 1, {"value"}, "value", {1, 2.5, 3}},
        TableCase{"gnuplot_undefined_point",
                  "# x y type\n 0 1 i\n 1 0 u\n 2 3 i\n",
                  ' ',
                  3,
                  {"x", "y", "type"},
                  "y",
                  {1, kNaN, 3}},
        TableCase{"gnuplot_undefined_point_keeps_x", "# x y type\n 0 1 i\n 1 0 u\n", ' ', 3, {}, "x", {0, 1}},
        TableCase{"utf16le_excel_unicode_text",
                  Utf16("t\tv\r\n1\t0,5\r\n2\t1,5\r\n", false),
                  '\t',
                  2,
                  {"t", "v"},
                  "v",
                  {0.5, 1.5}},
        TableCase{"utf16be_csv", Utf16("t,v\n1,2\n3,4\n", true), ',', 2, {"t", "v"}, "t", {1, 3}},
        TableCase{"reading_order", "1 2 3\n4 5 6\n", ' ', 3, {}, "all", {1, 2, 3, 4, 5, 6}},
        TableCase{"reading_order_of_a_csv", "a;b\n1;2,5\n3;4\n", ';', 2, {"a", "b"}, "all", {1, 2.5, 3, 4}},
        // What loads as it always did: one column, a single row, rows of differing length.
        TableCase{"one_column", "1\n2\n3\n", 0, 0, {}, "", {}}, TableCase{"single_row", "1 2 3 4\n", 0, 0, {}, "", {}},
        TableCase{"ragged_rows", "1 2\n3\n4 5 6\n", 0, 0, {}, "", {}},
        TableCase{"one_column_under_comments", "# x\n1\n2\n", 0, 0, {}, "", {}},
        TableCase{"no_numbers_at_all", "a,b\nc,d\n", 0, 0, {}, "", {}}));

TEST_F(DataFileTest, ATableReportsItsColumnAndTheSamplesKept)
{
    const std::string path = Path("sheet.csv");
    writeFile(path, "time,value\n0,1\n1,2\n2,3\n");
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    // The last argument skips data rows: with 1, the value of the first row (1) is passed over and
    // the buffer starts at 2.
    ASSERT_EQ(OpenTableColumn(path.c_str(), 2, 1), 1);
    EXPECT_STREQ(dataFileReport, ("Loaded 2 values from column 2 (value) of " + path
                                  + " into samples 0\u2013"
                                    "1; samples 2\u2013"
                                    "499 kept")
                                     .c_str());
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(data[1], 3);
}

TEST_F(DataFileTest, AThousandRowsGiveTheFirstFiveHundredAndAreCounted)
{
    std::string text;
    // Row i holds i and 2i, so a sample tells both its row and its column: sample 499 of column 2
    // must be 998.
    for (int i = 0; i < 1000; i++)
        text += std::to_string(i) + " " + std::to_string(i * 2) + "\n";
    const std::string path = Path("xy.dat");
    writeFile(path, text);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    char columns[256];
    Describe_Table_Columns(columns, sizeof columns, "xy.dat");
    // Without a header the columns have no names, and the description lists their numbers alone.
    EXPECT_STREQ(columns, "xy.dat has 2 columns (1, 2)");
    ASSERT_EQ(OpenTableColumn(path.c_str(), 2, 0), 1);
    EXPECT_STREQ(dataFileReport, ("Loaded the first 500 of 1000 values from column 2 of " + path).c_str());
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[499], 998);
}

TEST_F(DataFileTest, AColumnThatIsNotNumbersChangesNothing)
{
    const std::vector<double> before = FillPattern();
    const std::string path = Path("g.dat");
    writeFile(path, kGnuplot);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    // Column 3 holds the letters i and o, so its first row already stops the load.
    EXPECT_EQ(OpenTableColumn(path.c_str(), 3, 0), 0);
    EXPECT_STREQ(dataFileReport,
                 ("Could not load column 3 (type) of " + path + ": line 5 is not a number: \"i\"").c_str());
    // The table has 3 columns; a number past the last is refused by the load itself, not just by
    // Find_Table_Column below.
    EXPECT_EQ(OpenTableColumn(path.c_str(), 4, 0), 0);
    ExpectBuffer(before);
    // None of these is a column: 4 is past the last, z is no name in the header, and 0 lies before
    // the first, since columns count from 1.
    EXPECT_EQ(Find_Table_Column("4"), 0);
    EXPECT_EQ(Find_Table_Column("z"), 0);
    EXPECT_EQ(Find_Table_Column("0"), 0);
}

TEST_F(DataFileTest, ARowOfAnotherWidthPastTheLookedAtPartIsRefused)
{
    std::string text;
    for (int i = 0; i < 300; i++)
        text += std::to_string(i) + "," + std::to_string(i) + "\n";
    text += "1,2,3\n";
    const std::vector<double> before = FillPattern();
    const std::string path = Path("t.csv");
    writeFile(path, text);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(OpenTableColumn(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(dataFileReport, ("Could not load column 1 of " + path + ": line 301 has 3 fields, not 2").c_str());
    ExpectBuffer(before);
}

// Fields the reader must refuse, naming the line, rather than read as some other number.
struct RefusedCase {
    const char *name;
    std::string bytes;
    // Counted from 1, as OpenTableColumn takes it.
    int column;
    std::string reason; // after "Could not load column N (name) of PATH: "
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedColumnTest : public DataFileTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedColumnTest, NamesTheLineAndChangesNothing)
{
    const RefusedCase &c = GetParam();
    const std::string path = Path("t.csv");
    writeFile(path, c.bytes);
    const std::vector<double> before = FillPattern();
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(OpenTableColumn(path.c_str(), c.column, 0), 0);
    const std::string report = dataFileReport;
    EXPECT_EQ(report.substr(report.find(path) + path.size()), ": " + c.reason) << report;
    EXPECT_EQ(dataFileValuesLoaded, 0);
    ExpectBuffer(before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedColumnTest,
    testing::Values(
        RefusedCase{"error_value_in_the_column", "a,b\n1,2\n#N/A,3\n", 1, "line 3 is not a number: \"#N/A\""},
        RefusedCase{"both_decimal_marks", "t;v\n1;2,5\n2;1.234\n", 2,
                    "line 3 writes the decimal mark \".\" where line 2 writes \",\""},
        RefusedCase{"both_marks_point_first", "t\tv\n1\t1.5\n2\t2,5\n", 2,
                    "line 3 writes the decimal mark \",\" where line 2 writes \".\""},
        RefusedCase{"text_after_the_closing_quote", "t,v\n1,\"1\"234\n2,3\n", 2, "line 2 is not a number: \"\"1\"234\""},
        RefusedCase{"exponent_after_the_closing_quote", "t,v\n1,2\n2,\"2\"e3\n", 2,
                    "line 3 is not a number: \"\"2\"e3\""},
        RefusedCase{"quoted_line_break_first", "t,v\n1,\"\n2\"\n3,4\n", 2, "line 2 is not a number: \"\\x0A2\""},
        RefusedCase{"unit_in_a_field", "t;v\n1;5\xC2\xB5s\n2;3\n", 2, "line 2 is not a number: \"5\xC2\xB5s\""},
        RefusedCase{"decimal_comma_unquoted_in_a_comma_table", "t,v,w\n1,2,3\n1,\"2,5\",x\n", 3,
                    "line 3 is not a number: \"x\""}));

// The look-ahead that tells a table ends on a whole record: neither a quoted line break nor a line
// cut short at its end makes the table look ragged.
TEST_F(DataFileTest, TheLookAheadEndsOnARecordBoundary)
{
    // Where the row starts, so that the look-ahead's end falls inside it: after the quoted line break,
    // or inside the second field.
    for (auto [row, before] : {std::pair{"\"a\nb\",1,2\n", 3}, std::pair{"10,20,30\n", 5}}) {
        // The row starts this many bytes before the look's end. With 3, the look ends right after
        // the line break inside the quotes; with 5, it ends after 10,20, which taken as a row
        // would have two fields instead of three.
        const size_t at = TABLE_LOOK_MAX - before;
        std::string text = "name,v,w\n";
        // Stops with 10 to 15 bytes left before at. The last padding row takes 6 of them, which
        // leaves 4 to 9 blanks, so the subtraction below cannot go under zero and wrap.
        while (text.size() + 6 <= at - 10)
            text += "x,1,2\n";
        text += std::string(at - text.size() - 6, ' ') + "x,1,2\n"; // blanks before a row are no field
        ASSERT_EQ(text.size(), at);
        text += row;
        text += "y,3,4\n";
        const std::string path = Path("t.csv");
        writeFile(path, text);
        ASSERT_EQ(Find_Table_Layout(path.c_str()), 1) << row;
        EXPECT_EQ(tableLayout.columns, 3) << row;
        ASSERT_EQ(OpenTableColumn(path.c_str(), 2, 0), 1) << dataFileReport;
    }
}

TEST_F(DataFileTest, ANulBytePastTheLookAheadRefusesTheTable)
{
    std::string text = "t,v\n";
    // Twice the look's length puts the NUL byte well out of its reach, so the look still answers 1
    // and the refusal has to come from the load.
    while (text.size() < 2 * TABLE_LOOK_MAX)
        text += "1,2\n";
    // The length is given because the literal begins with a NUL, at which a plain conversion to
    // std::string would stop and add nothing. The NUL is the first of these 4 bytes, hence the
    // offset text.size() - 4 in the report.
    text += std::string("\0,3\n", 4);
    const std::string path = Path("t.csv");
    writeFile(path, text);
    const std::vector<double> before = FillPattern();
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(OpenTableColumn(path.c_str(), 2, 0), 0);
    EXPECT_EQ(std::string(dataFileReport), "Could not load " + path + ": it is not a text file (a NUL byte at offset "
                                               + std::to_string(text.size() - 4) + ")");
    ExpectBuffer(before);
}

TEST_F(DataFileTest, FiveHundredNumbersTenToALineReadInReadingOrder)
{
    std::string text;
    for (int i = 0; i < 500; i++)
        text += std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
    const std::string path = Path("n.txt");
    writeFile(path, text);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(tableLayout.columns, 10);
    // The word "all" stands for the whole table; its value goes to OpenTableColumn in place of a
    // column number.
    ASSERT_EQ(Find_Table_Column("all"), TABLE_READING_ORDER);
    ASSERT_EQ(OpenTableColumn(path.c_str(), TABLE_READING_ORDER, 0), 1) << dataFileReport;
    EXPECT_STREQ(dataFileReport, ("Loaded 500 values from " + path + " into samples 0\u2013499").c_str());
    // Each number equals its place in the file, so this holds only if a row is read from left to
    // right before the next one begins.
    for (int i = 0; i < 500; i++)
        ASSERT_EQ(data[i], i) << "sample " << i;
}

TEST_F(DataFileTest, RowsOfAnotherWidthAfterTheLastSampleAreNotCounted)
{
    std::string text;
    for (int i = 0; i < 600; i++)
        text += std::to_string(i) + "," + std::to_string(-i) + "\n";
    text += "1,2,3\n4,5\n";
    const std::string path = Path("t.csv");
    writeFile(path, text);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    ASSERT_EQ(OpenTableColumn(path.c_str(), 2, 0), 1) << dataFileReport;
    EXPECT_STREQ(dataFileReport, ("Loaded the first 500 values from column 2 of " + path
                                  + "; the rest, from line 601, is not numbers and was ignored")
                                     .c_str());
    EXPECT_EQ(data[499], -499);
}

TEST_F(DataFileTest, TheRestPastTheLastSampleIsCountedUpToOneMebibyte)
{
    for (int rest : {200000, 300000}) { // rows of 4 bytes: 0.8 MiB and 1.1 MiB
        std::string text;
        // The second column differs between the first 500 rows and the rest, but each row is 4
        // bytes long, so the size of the rest is simply 4 times its rows.
        for (int i = 0; i < 500 + rest; i++)
            text += i < 500 ? std::to_string(i % 10) + ",7\n" : "1,2\n";
        const std::string path = Path("t.csv");
        writeFile(path, text);
        ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
        ASSERT_EQ(OpenTableColumn(path.c_str(), 1, 0), 1) << dataFileReport;
        // 262144 rows of 4 bytes are exactly 1 MiB: 200000 rows stay below it and are counted into
        // the total of 200500, while 300000 go past it and give no total.
        EXPECT_STREQ(dataFileReport, (rest < 262144 ? "Loaded the first 500 of " + std::to_string(500 + rest)
                                                          + " values from column 1 of " + path
                                                    : "Loaded the first 500 values from column 1 of " + path
                                                          + "; the rest, more than 1 MiB, was not read")
                                         .c_str());
    }
}

TEST_F(DataFileTest, ATableWithoutFiveHundredRowsInSixteenMebibytesIsRefused)
{
    const std::string wide(34000, 'x'); // 493 rows in 16 MiB
    std::string text = "n,note\n";
    // The file does have more than 500 rows, but at about 34000 bytes each the 500th lies near 17
    // million bytes, past the 16 MiB (16777216 bytes). The load is refused rather than cut to the
    // 493 rows that fit.
    for (int i = 0; i < 600; i++)
        text += std::to_string(i) + "," + wide + "\n";
    const std::string path = Path("t.csv");
    writeFile(path, text);
    const std::vector<double> before = FillPattern();
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(OpenTableColumn(path.c_str(), 1, 0), 0);
    EXPECT_STREQ(dataFileReport,
                 ("Could not load column 1 (n) of " + path + ": it holds fewer than 500 rows in its first 16 MiB")
                     .c_str());
    ExpectBuffer(before);
}

TEST_F(DataFileTest, ATableWiderThanTheLimitSaysSo)
{
    std::string row;
    // One field over the limit, numbered from 0; the comma goes before each field but the first,
    // so the row has no empty field at its start.
    for (int j = 0; j < TABLE_COLUMNS_MAX + 1; j++)
        row += (j ? "," : "") + std::to_string(j);
    const std::string path = Path("wide.csv");
    // The row is written twice because a single row of numbers would not count as a table.
    writeFile(path, row + "\n" + row + "\n");
    // -1 is kept apart from 0, which would send the caller on to read the file as a data file; the
    // look has already written its reason to dataFileReport.
    EXPECT_EQ(Find_Table_Layout(path.c_str()), -1);
    EXPECT_EQ(std::string(dataFileReport),
              "Could not load " + path + ": its rows have 1001 fields, more than the 1000 columns a table may have");
    // With blanks between, the same numbers are a data file still, read in reading order.
    std::replace(row.begin(), row.end(), ',', ' ');
    writeFile(path, row + "\n" + row + "\n");
    EXPECT_EQ(Find_Table_Layout(path.c_str()), 0);
}

TEST_F(DataFileTest, LongNamesAreCutBetweenCharactersAndStillMatchWhole)
{
    const std::string longName = std::string(62, 'a') + "\xC2\xB5" + "s"; // the cut falls inside µ
    const std::string path = Path("t.csv");
    writeFile(path, "t," + longName + "\n1,2\n3,4\n");
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    // Cutting between the two bytes of the µ would leave broken UTF-8, so the stored name gives up
    // the whole character and ends after the 62 letters.
    EXPECT_EQ(std::string(tableLayout.names[1]), std::string(62, 'a'));
    // The full name is found although the layout keeps just its first 62 bytes. The cut name alone
    // and a name that differs in its last letter both give 0, so comparing with the stored part is
    // not enough for a match.
    EXPECT_EQ(Find_Table_Column(longName.c_str()), 2);
    EXPECT_EQ(Find_Table_Column(std::string(62, 'a').c_str()), 0);
    EXPECT_EQ(Find_Table_Column((std::string(62, 'a') + "\xC2\xB5" + "t").c_str()), 0);
}

TEST_F(DataFileTest, NamesAreDescribedWithTheirControlCharactersEscaped)
{
    const std::string path = Path("t.csv");
    // ESC ]0; up to BEL is the sequence that sets a terminal's window title, so a name printed as
    // it stands could act on the terminal that shows it.
    writeFile(path, "\x1B]0;owned\x07,\xC2\xB5V\n1,2\n3,4\n");
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    char columns[256];
    Describe_Table_Columns(columns, sizeof columns, "t.csv");
    // The control bytes appear as \x1B and \x07, while the two bytes of the µ pass through as they
    // are.
    EXPECT_STREQ(columns, "t.csv has 2 columns (1 \\x1B]0;owned\\x07, 2 \xC2\xB5V)");
}

TEST_F(DataFileTest, AUtf16DataFileLoads)
{
    const std::string path = Path("u.dat");
    writeFile(path, Utf16("1\r\n-2.5\r\n3\r\n", false));
    // One column without a name is no table in UTF-16 either, so the file goes to OpenData, which
    // has to decode it as well.
    EXPECT_EQ(Find_Table_Layout(path.c_str()), 0);
    const std::vector<double> before = FillPattern();
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    std::vector<double> expected = before;
    expected[0] = 1, expected[1] = -2.5, expected[2] = 3;
    ExpectBuffer(expected);
}

// The command line's run hands what each look read to the load that follows: the load must find
// what a load of its own would, whether the look read the whole file or only its first part.
struct HandedLook {
    const char *name;
    std::string bytes;
    const char *column; // null: loaded as a data file
};

void PrintTo(const HandedLook &c, std::ostream *os)
{
    *os << c.name;
}

// Numbers the lines from 0 and puts suffix after each number: ".5" gives 0.5, 1.5, 2.5, and ",2.5"
// gives rows of two fields such as 0,2.5.
std::string Lines(int count, const char *suffix)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::to_string(i) + suffix + "\n";
    return text;
}

class HandedLookTest : public DataFileTest, public testing::WithParamInterface<HandedLook>
{
protected:
    // Handing is a setting of the program that outlasts a test, so it is switched off here too, in
    // case a test ends before LookThenLoad has done it.
    void TearDown() override { Hand_Looks_To_Loads(0); }
};

// The buffer and the report after a look and a load of path, with the look handed on or not.
std::pair<std::vector<double>, std::string> LookThenLoad(const std::string &path, const char *column, int handed)
{
    // Both runs have to start from the same buffer: with the first run's samples still in it, a
    // second load that wrote nothing would compare as equal.
    std::copy_n(FillPattern().begin(), SAMPLE_COUNT, data);
    // Set before the look, since it is the look's reading that is to be kept for the load.
    Hand_Looks_To_Loads(handed);
    const int table = Find_Table_Layout(path.c_str());
    int loaded = 0;
    if (column) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(table, 1);
        loaded = OpenTableColumn(path.c_str(), Find_Table_Column(column), 0);
    } else {
        EXPECT_EQ(table, 0);
        loaded = OpenData(path.c_str());
    }
    Hand_Looks_To_Loads(0);
    EXPECT_EQ(loaded, 1) << dataFileReport;
    // Copies of both, as the next run overwrites the buffer and the report.
    return {std::vector<double>(data, data + SAMPLE_COUNT), dataFileReport};
}

TEST_P(HandedLookTest, TheLoadFindsWhatItsOwnReadWould)
{
    const HandedLook &c = GetParam();
    const std::string path = Path("handed");
    writeFile(path, c.bytes);
    // The run without handing is the reference; both read the same file, so a difference can come
    // only from what was handed on.
    const auto own = LookThenLoad(path, c.column, 0);
    const auto handed = LookThenLoad(path, c.column, 1);
    EXPECT_EQ(handed.second, own.second);
    EXPECT_EQ(handed.first, own.first);
}

// The short files test a look that read the whole file, the long ones a load that has to join the
// look's part to the rest without losing or repeating a byte. The function at the end names each
// test after its case instead of its index, which is why the names keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HandedLookTest,
    testing::Values(HandedLook{"a_short_data_file", Lines(20, ".5"), nullptr},
                    // Longer than a look: the load goes on where the look stopped.
                    HandedLook{"a_data_file_past_the_look", Lines(20000, ".25"), nullptr},
                    // UTF-16: the data-file reader hands what it read on.
                    HandedLook{"a_utf16_data_file", Utf16(Lines(20, ".5"), false), nullptr},
                    HandedLook{"a_utf16_data_file_past_the_look", Utf16(Lines(20000, ".25"), true), nullptr},
                    HandedLook{"a_table", "time,value\n" + Lines(30, ",2.5"), "value"},
                    HandedLook{"a_table_past_the_look", "time,value\n" + Lines(12000, ",2.5"), "2"}),
    [](const testing::TestParamInfo<HandedLook> &info) { return std::string(info.param.name); });

TEST_F(DataFileTest, ALookNotHandedOnIsNotLoadedInPlaceOfTheFile)
{
    const std::string path = Path("changed.dat");
    writeFile(path, "1\n2\n");
    EXPECT_EQ(Find_Table_Layout(path.c_str()), 0); // handing off, as a window's run has it
    // The new content differs in its count as well as its values: 3 values starting with 7 can
    // only come from a fresh read, as the earlier look saw 2 starting with 1.
    writeFile(path, "7\n8\n9\n");
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(dataFileValuesLoaded, 3);
    EXPECT_EQ(data[0], 7);
}

TEST_F(DataFileTest, AMissingTableSaysWhy)
{
    const std::string path = Path("none.csv");
    // A file that cannot be read gives -1, not the 0 of a data file.
    EXPECT_EQ(Find_Table_Layout(path.c_str()), -1);
    // rfind from position 0 checks only how the report begins; the reason that follows is left
    // open.
    EXPECT_EQ(std::string(dataFileReport).rfind("Could not load " + path + ": ", 0), 0u) << dataFileReport;
}

} // namespace
} // namespace data_file_test
