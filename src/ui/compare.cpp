// The command line's comparison of the signal with a reference: --compare REF prints one line and
// answers with the exit status, as cmp does. Only the signal's calls and stdio, so it needs no display.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "compare.h"
#include "data_file.h"
#include "file_platform.h"
#include "panel_runtime.h"
#include "table_file.h"
#include "waveform.h"

#include "ondavel_panel.h"

static double referenceValues[SAMPLE_COUNT];
static int referenceCount;
static int referenceColumn; // 0: REF is a data file
static struct Table_Layout referenceLayout;
static double absoluteTolerance = COMPARE_ATOL_DEFAULT, relativeTolerance = COMPARE_RTOL_DEFAULT;

static int Refuse(const char *problem)
{
    ReportCommandLineProblem(problem);
    return 0;
}

// The tolerance the option gives, into *value: a number from 0 on, infinity refused.
static int Tolerance_Option(const char *name, double *value)
{
    const char *text = GetCommandLineOption(name);
    if (!text)
        return 1;
    char problem[DATA_FILE_REPORT_SIZE];
    double number;
    if (!Platform_Parse_Number(text, strlen(text), &number) || !(number >= 0.0 && isfinite(number))) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: a tolerance is a number from 0 on"),
                 name, text);
        return Refuse(problem);
    }
    *value = number;
    return 1;
}

// The column of the table file that --column names, into *number; a table without --column refused.
static int Column_Of(const char *file, const char *column, int *number)
{
    char columns[DATA_FILE_REPORT_SIZE / 2], problem[DATA_FILE_REPORT_SIZE];
    Describe_Table_Columns(columns, sizeof columns, file);
    if (!column) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "%s: choose one with --column"), columns);
        return Refuse(problem);
    }
    *number = Find_Table_Column(column);
    if (*number == 0) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--column %s: no such column; %s"), column,
                 columns);
        return Refuse(problem);
    }
    return 1;
}

int Check_Compare_Options(const char *file)
{
    const char *reference = GetCommandLineOption("compare");
    if (!reference) {
        const char *const compareOnly[] = {"tolerance", "rtol"};
        for (const char *name : compareOnly)
            if (GetCommandLineOption(name)) {
                char problem[64];
                snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s needs --compare"), name);
                return Refuse(problem);
            }
        return 1;
    }
    if (!Tolerance_Option("tolerance", &absoluteTolerance) || !Tolerance_Option("rtol", &relativeTolerance))
        return 0;
    // --column is the column of each table among REF and FILE, the same in both when both are tables.
    const char *column = GetCommandLineOption("column");
    int table = Find_Table_Layout(reference);
    if (table < 0)
        return Refuse(dataFileReport);
    referenceColumn = 0;
    if (table) {
        if (!Column_Of(reference, column, &referenceColumn))
            return 0;
        referenceLayout = tableLayout;
    }
    int fileTable = 0;
    columnWanted = 0;
    if (file) {
        fileTable = Find_Table_Layout(file); // last, so that tableLayout is the FILE's for its load
        if (fileTable < 0)
            return Refuse(dataFileReport);
        if (fileTable && !Column_Of(file, column, &columnWanted))
            return 0;
    }
    if (column && !table && !fileTable)
        return Refuse(TranslatedText("CommandLine", "--column needs a FILE or a --compare REF that is a table"));
    return 1;
}

int Load_Compare_Reference(void)
{
    const char *reference = GetCommandLineOption("compare");
    struct Load_Report report;
    int loaded = referenceColumn ? Load_Table_Column(reference, &referenceLayout, referenceColumn, 0, referenceValues,
                                                     SAMPLE_COUNT, &report)
                                 : Load_Data(reference, referenceValues, SAMPLE_COUNT, &report);
    if (!loaded) {
        ReportCommandLineProblem(report.text);
        return 0;
    }
    referenceCount = report.valuesLoaded;
    return 1;
}

int Compare_Reference(const double **values)
{
    *values = referenceValues;
    return referenceCount;
}

int Print_Comparison(void)
{
    struct Comparison comparison;
    Compare_Buffers(data, SAMPLE_COUNT, referenceValues, referenceCount, absoluteTolerance, relativeTolerance,
                    &comparison);
    char line[512];
    Format_Comparison(line, sizeof line, &comparison);
    printf("%s\n", line);
    return comparison.mismatched == 0 ? 0 : 1;
}
