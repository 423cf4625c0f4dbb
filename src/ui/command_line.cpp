// The program's command line: its options, and making the signal for a script with no window.
#include <stdio.h>
#include <string.h>

#include "data_export.h"
#include "data_file.h"
#include "data_formats.h"
#include "file_platform.h"
#include "panel_runtime.h"
#include "table_file.h"
#include "waveform.h"

#include "ondavel_panel.h"

// The lines of --help that name the data formats, made from their table by Check_Command_Line.
static char exportHelp[160], rateHelp[160];

const CommandLineOption commandLineOptions[] = {
    {"period", "T", QT_TRANSLATE_NOOP("CommandLine", "the sine's period in samples, 1 to 100000 (250 when not given)")},
    {"amplitude", "AMP", QT_TRANSLATE_NOOP("CommandLine", "the sine's amplitude, -1000 to 1000 (1 when not given)")},
    {"noise", nullptr, QT_TRANSLATE_NOOP("CommandLine", "add noise: a fresh offset in [0, 1] to every sample")},
    {"column", "N",
     QT_TRANSLATE_NOOP("CommandLine", "the column of a table FILE to load: its number from 1 or its name")},
    {"save", "OUT",
     QT_TRANSLATE_NOOP("CommandLine", "save the samples to the data file OUT and exit, showing no window")},
    {"export", "OUT", exportHelp},
    {"rate", "HZ", rateHelp},
    {"compare", "REF",
     QT_TRANSLATE_NOOP("CommandLine",
                       "compare the samples with the data file or table REF, print what differs and exit: "
                       "0 when all are within tolerance, 1 when not")},
    {"tolerance", "ATOL",
     QT_TRANSLATE_NOOP("CommandLine", "the absolute tolerance of --compare (1e-08 when not given)")},
    {"rtol", "RTOL",
     QT_TRANSLATE_NOOP("CommandLine",
                       "the relative tolerance of --compare, of the reference's value (1e-05 when not given)")},
    {nullptr, nullptr, nullptr},
};

int columnWanted;

static int Refuse(const char *problem)
{
    ReportCommandLineProblem(problem);
    return 0;
}

static int Fail(const char *problem)
{
    ReportCommandLineProblem(problem);
    return -1;
}

// The option's number into *value when it is one from low to high: 1; or 0, said on standard error.
static int Number_Option(const char *name, const char *what, double low, double high, double *value)
{
    const char *text = GetCommandLineOption(name);
    if (!text)
        return 1;
    char problem[DATA_FILE_REPORT_SIZE];
    double number;
    if (!Platform_Parse_Number(text, strlen(text), &number)) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: not a number"), name, text);
        return Refuse(problem);
    }
    if (!(number >= low && number <= high)) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: %s must be %g to %g"), name, text,
                 what, low, high);
        return Refuse(problem);
    }
    *value = number;
    return 1;
}

// The FILE's column that --column names, into columnWanted: 1; or 0, said on standard error. A table
// without --column is refused when batch is set, since no one is there to choose.
static int Find_Column(const char *file, int batch)
{
    const char *column = GetCommandLineOption("column");
    char problem[DATA_FILE_REPORT_SIZE];
    columnWanted = 0;
    if (!file)
        return column ? Refuse(TranslatedText("CommandLine", "--column needs a FILE that is a table")) : 1;
    if (!column && !batch)
        return 1; // the window's load tells what it finds
    int table = Find_Table_Layout(file);
    if (table < 0)
        return Refuse(dataFileReport);
    if (table == 0) {
        if (!column)
            return 1;
        snprintf(problem, sizeof problem,
                 TranslatedText("CommandLine", "%s is not a table (it is read as a data file): leave out --column"),
                 file);
        return Refuse(problem);
    }
    char columns[DATA_FILE_REPORT_SIZE / 2];
    Describe_Table_Columns(columns, sizeof columns, file);
    if (!column) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "%s: choose one with --column"), columns);
        return Refuse(problem);
    }
    columnWanted = Find_Table_Column(column);
    if (columnWanted == 0) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--column %s: no such column; %s"), column,
                 columns);
        return Refuse(problem);
    }
    return 1;
}

int Check_Command_Line(char **argv, int *batch)
{
    char formats[64];
    Describe_Data_Formats(formats, sizeof formats, 0);
    snprintf(exportHelp, sizeof exportHelp,
             TranslatedText("CommandLine", "export the samples to OUT (%s) and exit, showing no window"), formats);
    Describe_Data_Formats(formats, sizeof formats, 1);
    snprintf(rateHelp, sizeof rateHelp,
             TranslatedText("CommandLine", "the sample rate of a %s export, %d to %d (%d when not given)"), formats,
             EXPORT_RATE_MIN, EXPORT_RATE_MAX, EXPORT_RATE_DEFAULT);
    if (ReadCommandLineOptions(argv, commandLineOptions) == 0)
        return 0;
    *batch = GetCommandLineOption("save") || GetCommandLineOption("export") || GetCommandLineOption("compare");
    if (!*batch) {
        const char *const batchOnly[] = {"period", "amplitude", "noise", "rate"};
        for (const char *name : batchOnly)
            if (GetCommandLineOption(name)) {
                char problem[64];
                snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s needs --save or --export"), name);
                return Refuse(problem);
            }
    }
    if (!Check_Compare_Options(GetCommandLineFile()))
        return 0;
    return GetCommandLineOption("compare") || Find_Column(GetCommandLineFile(), *batch);
}

int Run_Batch(void)
{
    const char *save = GetCommandLineOption("save");
    const char *exportTo = GetCommandLineOption("export");
    const char *file = GetCommandLineFile();
    double rate = EXPORT_RATE_DEFAULT;
    char problem[DATA_FILE_REPORT_SIZE];
    if (!Number_Option("period", TranslatedText("CommandLine", "the period"), PERIOD_MIN, PERIOD_MAX, &T)
        || !Number_Option("amplitude", TranslatedText("CommandLine", "the amplitude"), AMPLITUDE_MIN, AMPLITUDE_MAX,
                          &Amp)
        || !Number_Option("rate", TranslatedText("CommandLine", "the sample rate"), EXPORT_RATE_MIN, EXPORT_RATE_MAX,
                          &rate))
        return -1;
    if (rate != (int)rate) {
        snprintf(problem, sizeof problem,
                 TranslatedText("CommandLine", "--rate %s: the sample rate is a whole number of hertz"),
                 GetCommandLineOption("rate"));
        return Fail(problem);
    }
    const struct Data_Format *format = exportTo ? Data_Format_Of(exportTo) : nullptr;
    char formats[64];
    if (exportTo && !format) {
        Describe_Data_Formats(formats, sizeof formats, 0);
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--export %s: the name must end in %s"),
                 exportTo, formats);
        return Fail(problem);
    }
    if (GetCommandLineOption("rate") && !(format && format->needsRate)) {
        Describe_Data_Formats(formats, sizeof formats, 1);
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--rate is for a %s export"), formats);
        return Fail(problem);
    }
    chkNoise = GetCommandLineOption("noise") != nullptr;
    Generate_sin_data();
    if (file) {
        int loaded = columnWanted ? OpenTableColumn(file, columnWanted, 0) : OpenData(file);
        if (!loaded)
            return Fail(dataFileReport);
    }
    if (GetCommandLineOption("compare") && !Load_Compare_Reference())
        return -1;
    if (save && !SaveData(save))
        return Fail(dataFileReport);
    if (exportTo && !ExportData(exportTo, (int)rate))
        return Fail(dataFileReport);
    return GetCommandLineOption("compare") ? Print_Comparison() : 0;
}
