// Tables: how one is told from a data file, which column is read, and what is refused. The files
// here are written as the tools write them; test_table_tools_posix.cpp has the ones the tools
// themselves make during the test.
#include "data_file_test_support.h"
#include "table_file.h"

namespace data_file_test {
namespace {

struct TableCase {
    const char *name;
    std::string bytes;
    char delimiter; // 0: no table, so the file is a data file
    int columns;
    std::vector<std::string> names;
    const char *column; // as --column names it
    std::vector<double> values;
};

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
    if (c.delimiter == 0) {
        EXPECT_EQ(Find_Table_Layout(path.c_str()), 0);
        return;
    }
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    EXPECT_EQ(tableLayout.delimiter, c.delimiter);
    ASSERT_EQ(tableLayout.columns, c.columns);
    for (size_t j = 0; j < c.names.size(); j++)
        EXPECT_EQ(tableLayout.names[j], c.names[j]) << "column " << j + 1;
    const int column = Find_Table_Column(c.column);
    ASSERT_GT(column, 0) << c.column;
    std::vector<double> expected = FillPattern();
    std::copy(c.values.begin(), c.values.end(), expected.begin());
    ASSERT_EQ(OpenTableColumn(path.c_str(), column, 0), 1) << dataFileReport;
    EXPECT_EQ(dataFileValuesLoaded, (int)c.values.size());
    ExpectBuffer(expected);
}

const std::string kGnuplot =
    "\n# Curve 0 of 1, 3 points\n# Curve title: \"sin(x)\"\n# x y type\n"
    " 0  0  i\n 0.5  0.479426  i\n 1  0.841471  o\n\n";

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
    for (int i = 0; i < 1000; i++)
        text += std::to_string(i) + " " + std::to_string(i * 2) + "\n";
    const std::string path = Path("xy.dat");
    writeFile(path, text);
    ASSERT_EQ(Find_Table_Layout(path.c_str()), 1);
    char columns[256];
    Describe_Table_Columns(columns, sizeof columns, "xy.dat");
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
    EXPECT_EQ(OpenTableColumn(path.c_str(), 3, 0), 0);
    EXPECT_STREQ(dataFileReport,
                 ("Could not load column 3 (type) of " + path + ": line 5 is not a number: \"i\"").c_str());
    EXPECT_EQ(OpenTableColumn(path.c_str(), 4, 0), 0);
    ExpectBuffer(before);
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

TEST_F(DataFileTest, AMissingTableSaysWhy)
{
    const std::string path = Path("none.csv");
    EXPECT_EQ(Find_Table_Layout(path.c_str()), -1);
    EXPECT_EQ(std::string(dataFileReport).rfind("Could not load " + path + ": ", 0), 0u) << dataFileReport;
}

} // namespace
} // namespace data_file_test
