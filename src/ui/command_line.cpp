// The program's command line: its options, and making the signal for a script with no window.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "data_export.h"
#include "data_file.h"
#include "data_formats.h"
#include "file_platform.h"
#include "panel_runtime.h"
#include "random15.h"
#include "spectrum.h"
#include "table_file.h"
#include "typed_number.h"
#include "waveform.h"

#include "ondavel_panel.h"

// The lines of --help that name the data formats, made from their table by Check_Command_Line.
static char exportHelp[160], rateHelp[160];

// The values' names are translated with the option texts, as FILE is.
const CommandLineOption commandLineOptions[] = {
    {"period", QT_TRANSLATE_NOOP("CommandLine", "T"),
     QT_TRANSLATE_NOOP("CommandLine", "the sine's period in samples, 1 to 100000 (250 when not given)")},
    {"amplitude", QT_TRANSLATE_NOOP("CommandLine", "AMP"),
     QT_TRANSLATE_NOOP("CommandLine", "the sine's amplitude, -1000 to 1000 (1 when not given)")},
    {"noise", nullptr, QT_TRANSLATE_NOOP("CommandLine", "add noise: a fresh offset in [0, 1] to every sample")},
    {"column", QT_TRANSLATE_NOOP("CommandLine", "N"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "the column of a table FILE to load: its number from 1 or its name; all: every number in "
                       "reading order")},
    {"save", QT_TRANSLATE_NOOP("CommandLine", "OUT"),
     QT_TRANSLATE_NOOP("CommandLine", "save the samples to the data file OUT and exit, showing no window")},
    {"export", QT_TRANSLATE_NOOP("CommandLine", "OUT"), exportHelp, 1},
    {"rate", QT_TRANSLATE_NOOP("CommandLine", "HZ"), rateHelp},
    {"seed", QT_TRANSLATE_NOOP("CommandLine", "N"),
     QT_TRANSLATE_NOOP("CommandLine", "start the noise from N, 0 to 4294967295: the same N, the same noise")},
    {"spreadsheet", nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "a .csv export for a spreadsheet in your language: semicolons and decimal "
                       "commas where it writes numbers so")},
    {"compare", QT_TRANSLATE_NOOP("CommandLine", "REF"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "compare the samples with the data file or table REF, print what differs and exit: "
                       "0 when all are within tolerance, 1 when not")},
    {"tolerance", QT_TRANSLATE_NOOP("CommandLine", "ATOL"),
     QT_TRANSLATE_NOOP("CommandLine", "the absolute tolerance of --compare (1e-08 when not given)")},
    {"rtol", QT_TRANSLATE_NOOP("CommandLine", "RTOL"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "the relative tolerance of --compare, of the reference's value (1e-05 when not given)")},
    {"measure", nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "print the measurements, a 'name value' line each (mean, rms, min, max, peak_to_peak, "
                       "period, frequency; snr_db with --noise), and exit; with --compare those of REF and of "
                       "the difference too, in place of the comparison")},
    {"export-spectrum", QT_TRANSLATE_NOOP("CommandLine", "OUT"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "write the magnitude spectrum (Hann window) to the CSV file OUT, frequency in cycles "
                       "per sample and magnitude in dB per bin, and exit")},
    {nullptr, nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "Numbers are written as in the window's fields: '.' or ',' for the decimal mark, an\n"
                       "optional exponent (2,5 or 1e3). Unlike a field, which takes no more decimals than it\n"
                       "shows, every decimal given is kept: a script asks for exact values. Several --export\n"
                       "write one signal in several formats; if any output cannot be written, none is.")},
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

// The option's number, read as the window's fields read one, into *value when it is one from low to
// high (and whole, when whole names what it is): 1; or 0, said on standard error.
static int Number_Option(const char *name, const char *what, double low, double high, const char *whole, double *value)
{
    const char *text = GetCommandLineOption(name);
    if (!text)
        return 1;
    char problem[DATA_FILE_REPORT_SIZE];
    double number = 0;
    switch (Read_Typed_Number(text, strlen(text), &number)) {
    case TYPED_NUMBER:
        break;
    case TYPED_NOT_A_NUMBER:
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: not a number"), name, text);
        return Refuse(problem);
    case TYPED_TOO_SMALL:
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: too near 0 to be kept exactly"), name,
                 text);
        return Refuse(problem);
    case TYPED_TOO_LARGE:
        number = high * 2; // said as out of range below
        break;
    }
    if (!(number >= low && number <= high)) {
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--%s %s: %s must be %.15g to %.15g"), name,
                 text, what, low, high);
        return Refuse(problem);
    }
    if (whole && number != (double)(long long)number) {
        snprintf(problem, sizeof problem, "--%s %s: %s", name, text, whole);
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
        if (!column || strcmp(column, "all") == 0)
            return 1;
        snprintf(problem, sizeof problem,
                 TranslatedText("CommandLine", "%s is not a table (it is read as a data file): leave out --column"),
                 file);
        return Refuse(problem);
    }
    char columns[DATA_FILE_REPORT_SIZE / 2];
    Describe_Table_Columns(columns, sizeof columns, file);
    if (!column && tableLayout.columns == 1) {
        columnWanted = 1; // nothing to choose
        return 1;
    }
    // Never spliced in reading order unasked: a numpy column_stack of x, y would mix them silently.
    if (!column) {
        snprintf(problem, sizeof problem,
                 TranslatedText("CommandLine",
                                "%s: choose one with --column, or --column all for every number in "
                                "reading order"),
                 columns);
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
    *batch = GetCommandLineOption("save") || GetCommandLineOption("export") || GetCommandLineOption("compare")
             || GetCommandLineOption("measure") || GetCommandLineOption("export-spectrum");
    if (!*batch) {
        const char *const batchOnly[] = {"period", "amplitude", "noise", "rate", "seed", "spreadsheet"};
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

// One output of a batch run: where, as what, and what was there before the run.
struct Output {
    const char *name;
    const struct Data_Format *format; // null: the data file of --save
    int existed;
    char *old; // the old file's bytes, to put back if a later output cannot be written
    size_t oldLength;
};

// Reads the file name into *output's old bytes, when there is one: 1; or 0 with the reason in *why.
static int Keep_Old_File(struct Output *output, const char **why)
{
    Platform_File file;
    const char *reason = Platform_Open_File(output->name, &file);
    output->existed = 0;
    if (reason && strcmp(reason, strerror(ENOENT)) == 0)
        return 1;
    if (reason) {
        *why = reason;
        return 0;
    }
    output->existed = 1;
    size_t room = 0;
    for (;;) {
        if (output->oldLength == room) {
            room = room ? room * 2 : 65536;
            char *more = (char *)realloc(output->old, room);
            if (!more) {
                *why = strerror(ENOMEM);
                break;
            }
            output->old = more;
        }
        long long n = Platform_Read_File(file, output->old + output->oldLength, room - output->oldLength, why);
        if (n <= 0) {
            Platform_Close_File(file);
            return n == 0;
        }
        output->oldLength += (size_t)n;
    }
    Platform_Close_File(file);
    return 0;
}

// Puts the outputs written so far back as they were before the run, the last first.
static void Put_Back(struct Output *outputs, int written)
{
    Platform_Save_Way how;
    while (written-- > 0) {
        if (outputs[written].existed)
            Platform_Save_File(outputs[written].name, outputs[written].old, outputs[written].oldLength, &how);
        else
            Platform_Remove_File(outputs[written].name);
    }
}

// Why output cannot be written, said in the words a failed save or export of it would use.
static int Output_Refused(const struct Output *output, const char *reason)
{
    char problem[DATA_FILE_REPORT_SIZE];
    if (output->format)
        snprintf(problem, sizeof problem, TranslatedText("DataFile", "Could not export %s: %s"), output->name, reason);
    else
        snprintf(problem, sizeof problem, TranslatedText("DataFile", "Could not %s %s: %s"),
                 TranslatedText("DataFile", "save"), output->name, reason);
    return Fail(problem);
}

// Every output checked (its format, its folder, that it may be written), then each written; a write
// that fails puts back what the run wrote before it, so a run writes all its outputs or none.
static int Write_Outputs(struct Output *outputs, int count, int rate)
{
    char problem[DATA_FILE_REPORT_SIZE];
    for (int i = 0; i < count; i++)
        for (int j = 0; j < i; j++)
            if (strcmp(outputs[i].name, outputs[j].name) == 0) {
                snprintf(problem, sizeof problem, TranslatedText("CommandLine", "%s is named as two outputs"),
                         outputs[i].name);
                return Fail(problem);
            }
    for (int i = 0; i < count; i++) {
        const char *reason = Platform_Check_Save(outputs[i].name);
        if (reason || !Keep_Old_File(&outputs[i], &reason))
            return Output_Refused(&outputs[i], reason);
    }
    for (int i = 0; i < count; i++) {
        int written = outputs[i].format ? ExportDataAs(outputs[i].name, outputs[i].format, rate)
                                        : SaveData(outputs[i].name);
        if (!written) {
            Put_Back(outputs, i);
            return Fail(dataFileReport);
        }
        if (outputs[i].format && exportSamplesClipped)
            ReportCommandLineProblem(dataFileReport); // a warning: the file is made
    }
    return 0;
}

int Run_Batch(void)
{
    const char *file = GetCommandLineFile();
    double rate = EXPORT_RATE_DEFAULT, seed = -1;
    char problem[DATA_FILE_REPORT_SIZE];
    if (!Number_Option("period", TranslatedText("CommandLine", "the period"), PERIOD_MIN, PERIOD_MAX, nullptr, &T)
        || !Number_Option("amplitude", TranslatedText("CommandLine", "the amplitude"), AMPLITUDE_MIN, AMPLITUDE_MAX,
                          nullptr, &Amp)
        || !Number_Option("rate", TranslatedText("CommandLine", "the sample rate"), EXPORT_RATE_MIN, EXPORT_RATE_MAX,
                          TranslatedText("CommandLine", "the sample rate is a whole number of hertz"), &rate)
        || !Number_Option("seed", TranslatedText("CommandLine", "the seed"), 0, 4294967295.0,
                          TranslatedText("CommandLine", "the seed is a whole number"), &seed))
        return -1;
    chkNoise = GetCommandLineOption("noise") != nullptr;
    if (seed >= 0 && !chkNoise)
        return Fail(TranslatedText("CommandLine", "--seed is for --noise"));

    // The outputs: --save's data file first, the spectrum's, then each --export in the order given.
    static struct Output outputs[64];
    int count = 0, needsRate = 0;
    if (GetCommandLineOption("save"))
        outputs[count++] = {GetCommandLineOption("save"), nullptr, 0, nullptr, 0};
    if (GetCommandLineOption("export-spectrum"))
        outputs[count++] = {GetCommandLineOption("export-spectrum"), &spectrumCsvFormat, 0, nullptr, 0};
    const char *choice = GetCommandLineOption("spreadsheet") ? "spreadsheet" : nullptr;
    int chosen = 0;
    for (int i = 0; GetCommandLineOptionAt("export", i); i++) {
        const char *name = GetCommandLineOptionAt("export", i);
        // --spreadsheet picks its own form of the exports it has one for; the others keep theirs.
        const struct Data_Format *format = choice ? Data_Format_Chosen(name, choice) : nullptr;
        chosen |= format != nullptr;
        if (!format)
            format = Data_Format_Of(name);
        char formats[64];
        if (!format) {
            Describe_Data_Formats(formats, sizeof formats, 0);
            snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--export %s: the name must end in %s"),
                     name, formats);
            return Fail(problem);
        }
        if (count == sizeof outputs / sizeof outputs[0]) {
            snprintf(problem, sizeof problem, TranslatedText("CommandLine", "at most %d outputs in one run"), count);
            return Fail(problem);
        }
        needsRate |= format->needsRate;
        outputs[count++] = {name, format, 0, nullptr, 0};
    }
    if (choice && !chosen)
        return Fail(TranslatedText("CommandLine", "--spreadsheet is for a .csv export"));
    if (GetCommandLineOption("rate") && !needsRate) {
        char formats[64];
        Describe_Data_Formats(formats, sizeof formats, 1);
        snprintf(problem, sizeof problem, TranslatedText("CommandLine", "--rate is for a %s export"), formats);
        return Fail(problem);
    }

    if (seed >= 0)
        Seed_Random15((unsigned long)seed);
    Generate_sin_data();
    if (file) {
        int loaded = columnWanted ? OpenTableColumn(file, columnWanted, 0) : OpenData(file);
        if (!loaded)
            return Fail(dataFileReport);
    }
    if (GetCommandLineOption("compare") && !Load_Compare_Reference())
        return -1;
    if (Write_Outputs(outputs, count, (int)rate) != 0)
        return -1;
    if (GetCommandLineOption("measure"))
        return Print_Measurements(!file);
    return GetCommandLineOption("compare") ? Print_Comparison() : 0;
}
