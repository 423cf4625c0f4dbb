// What each user action on the panel does, and the table through which the panel names the callbacks.
#include <stdio.h>
#include <string.h>

#include "data_export.h"
#include "data_file.h"
#include "data_formats.h"
#include "panel_runtime.h"
#include "table_file.h"
#include "waveform.h"

#include "ondavel_panel.h"

const CallbackName callbackNames[] = {
    {"Panel_Proc", nullptr, Panel_Proc, nullptr},
    {"cmdOpen", cmdOpen, nullptr, nullptr},
    {"cmdSave", cmdSave, nullptr, nullptr},
    {"cmdExit", cmdExit, nullptr, nullptr},
    {"numT", numT, nullptr, nullptr},
    {"numAmplitude", numAmplitude, nullptr, nullptr},
    {"chkAddNoise", chkAddNoise, nullptr, nullptr},
    {"mnuOpen", nullptr, nullptr, mnuOpen},
    {"mnuSave", nullptr, nullptr, mnuSave},
    {"mnuExit", nullptr, nullptr, mnuExit},
    {"mnuGen_sig", nullptr, nullptr, mnuGen_sig},
    {"mnuAdd_noise", nullptr, nullptr, mnuAdd_noise},
    {"mnuExport_graph", nullptr, nullptr, mnuExport_graph},
    {"mnuExport_data", nullptr, nullptr, mnuExport_data},
    {"mnuCompare_with", nullptr, nullptr, mnuCompare_with},
    {"mnuClear_reference", nullptr, nullptr, mnuClear_reference},
    {"mnuComparison_tolerance", nullptr, nullptr, mnuComparison_tolerance},
    {"mnuAbout", nullptr, nullptr, mnuAbout},
    {"mnuMeasurements", nullptr, nullptr, mnuMeasurements},
    {"mnuSpectrum", nullptr, nullptr, mnuSpectrum},
    {"chkMeasure_shown", chkMeasure_shown, nullptr, nullptr},
    {"grfWaveform", grfWaveform, nullptr, nullptr},
    {"Spectrum_Proc", nullptr, Spectrum_Proc, nullptr},
    {"chkSpectrum_form", chkSpectrum_form, nullptr, nullptr},
    {"mnuExport_spectrum", nullptr, nullptr, mnuExport_spectrum},
    {"mnuClose_spectrum", nullptr, nullptr, mnuClose_spectrum},
    {nullptr, nullptr, nullptr, nullptr},
};

// What Open and Compare With offer: data files and tables.
static const char loadPatterns[] = "*.dat *.csv *.tsv *.txt";

// How far a long load has got, on the panel; whether the user cancelled it.
static int Load_Progress(long long done, long long size)
{
    return ShowProgress(panelHandle, TranslatedText("Program", "Loading the data file…"), done, size);
}

// The column of the table at path to load, the one the command line chose for it or else the one the
// user picks in the import dialog (tableLayout describes the table): 1 to load it, 0 when the user
// cancelled.
static int Choose_Table_Column(const char *path, int *column, int *skipRows)
{
    *column = columnWanted;
    *skipRows = 0;
    columnWanted = 0;
    if (*column != 0)
        return 1;
    char delimiter[64];
    snprintf(delimiter, sizeof delimiter, "%s%s", Table_Delimiter_Name(tableLayout.delimiter),
             tableLayout.decimal == ',' ? TranslatedText("Program", ", decimal comma or point") : "");
    const ImportTable shown = {path,
                               delimiter,
                               tableLayout.columns,
                               tableLayout.names[0],
                               TABLE_NAME_SIZE,
                               tableLayout.previewRows,
                               tableLayout.previewLines,
                               tableLayout.preview[0][0],
                               TABLE_PREVIEW_COLUMNS,
                               TABLE_CELL_SIZE};
    *column = tableLayout.columns >= 2 ? 2 : 1;
    if (ImportTablePopup(&shown, column, skipRows) != 1)
        return 0;
    if (*column == 0)
        *column = TABLE_READING_ORDER;
    return 1;
}

// What a file chosen in the open dialog, dropped on the panel, chosen from Open Recent or named on the
// command line does: splice it onto the waveform, as one step that Undo takes back.
// A table is never read in reading order unasked: one of its columns is loaded (or all its numbers in
// reading order), as the command line chose for it or else as the user picks in the import dialog.
static void Load_Data_File(const char *path)
{
    int loaded;
    const int table = Find_Table_Layout(path);
    if (table == 1) {
        int column, skipRows;
        if (!Choose_Table_Column(path, &column, &skipRows))
            return;
        dataFileProgress = Load_Progress;
        loaded = OpenTableColumn(path, column, skipRows);
    } else {
        dataFileProgress = Load_Progress;
        loaded = table == 0 && OpenData(path);
    }
    dataFileProgress = NULL;
    EndProgress(panelHandle);
    if (loaded && dataFileValuesLoaded > 0)
        (table == 1 ? SetPanelImportedFileName : SetPanelFileName)(panelHandle, path);
    SetPanelStatusText(panelHandle, dataFileReport);
    Refresh_Graph();
    Refresh_Comparison();
    if (!loaded)
        SetPanelStatusText(panelHandle, dataFileReport); // why, over the unchanged comparison
    RecordUndoStep(panelHandle, TranslatedText("Program", "Load File"));
}

// A data file or a table's column as the reference the signal is compared with, as one undo step; a
// load that fails leaves the reference as it was and says why.
static void Load_Reference(const char *path)
{
    static double values[SAMPLE_COUNT];
    struct Load_Report report;
    int loaded;
    const int table = Find_Table_Layout(path);
    if (table == 1) {
        int column, skipRows;
        if (!Choose_Table_Column(path, &column, &skipRows))
            return;
        loaded = Load_Table_Column(path, &tableLayout, column, skipRows, values, SAMPLE_COUNT, &report);
    } else {
        loaded = table == 0 && Load_Data(path, values, SAMPLE_COUNT, &report);
    }
    if (!loaded || report.valuesLoaded == 0) {
        SetPanelStatusText(panelHandle, table < 0 ? dataFileReport : report.text);
        return;
    }
    memcpy(reference.values, values, sizeof values);
    reference.count = report.valuesLoaded;
    const char *slash = strrchr(path, '/');
    snprintf(reference.name, sizeof reference.name, "%s", slash ? slash + 1 : path);
    Refresh_Comparison();
    RecordUndoStep(panelHandle, TranslatedText("Program", "Compare With"));
}

// After a change of the parameters: the whole buffer generated anew, drawn, told on the status line,
// and kept as one step that Undo takes back.
static void Regenerate(const char *step)
{
    Generate_sin_data();
    Refresh_Graph();
    Describe_Signal();
    Refresh_Comparison();
    RecordUndoStep(panelHandle, step);
}

int Panel_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    char path[FILE_PATH_SIZE];
    switch (event) {
    case EVENT_GOT_FOCUS:
        break;
    case EVENT_LOST_FOCUS:
        break;
    case EVENT_CLOSE:
        QuitUserInterface(0);
        break;
    case EVENT_FILES_DROPPED: // with Ctrl held, the file is the reference, as Compare With makes it
        if (GetDroppedFile(panelHandle, path) == 0)
            (eventData1 == DROPPED_WITH_CTRL ? Load_Reference : Load_Data_File)(path);
        break;
    case EVENT_UNDO_REDO: // the buffer and the controls are as they were: the parameters follow them
        GetCtrlVal(panelHandle, PANEL_NUMT, &T);
        GetCtrlVal(panelHandle, PANEL_NUMAMPLITUDE, &Amp);
        GetCtrlVal(panelHandle, PANEL_CHKNOISE, &chkNoise);
        Refresh_Graph();
        Refresh_Comparison();
        break;
    }
    return 0;
}

int cmdOpen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    char path[FILE_PATH_SIZE];
    if (event == EVENT_COMMIT) {
        if (FileSelectPopup("", "*.dat", loadPatterns, TranslatedText("Program", "Load Data File"), FILE_BUTTON_LOAD, 0,
                            0, 1, 0, path)
            == FILE_EXISTING_SELECTED)
            Load_Data_File(path);
    }
    return 0;
}

int cmdSave(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    char path[FILE_PATH_SIZE];
    if (event == EVENT_COMMIT) {
        if (FileSelectPopup("", "*.dat", "*.dat", TranslatedText("Program", "Save Data File"), FILE_BUTTON_SAVE, 0, 0,
                            1, 0, path)
            > 0) {
            if (SaveData(path))
                SetPanelFileName(panelHandle, path);
            SetPanelStatusText(panelHandle, dataFileReport);
        }
    }
    return 0;
}

int cmdExit(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        QuitUserInterface(0);
    return 0;
}

int numT(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panelHandle, PANEL_NUMT, &T);
        Regenerate(TranslatedText("Program", "Change Period"));
    }
    return 0;
}

int numAmplitude(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panelHandle, PANEL_NUMAMPLITUDE, &Amp);
        Regenerate(TranslatedText("Program", "Change Amplitude"));
    }
    return 0;
}

int chkAddNoise(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panelHandle, PANEL_CHKNOISE, &chkNoise);
        Regenerate(TranslatedText("Program", "Noise"));
    }
    return 0;
}

void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel)
{
    cmdOpen(0, 0, EVENT_COMMIT, 0, 0, 0);
}

void mnuSave(int menuBar, int menuItem, void *callbackData, int panel)
{
    cmdSave(0, 0, EVENT_COMMIT, 0, 0, 0);
}

void mnuExit(int menuBar, int menuItem, void *callbackData, int panel)
{
    QuitUserInterface(0);
}

// The sister items each forward to a control or quit; this one regenerates and redraws.
void mnuGen_sig(int menuBar, int menuItem, void *callbackData, int panel)
{
    Regenerate(TranslatedText("Program", "Generate Signal"));
}

void mnuAdd_noise(int menuBar, int menuItem, void *callbackData, int panel)
{
    chkAddNoise(0, 0, EVENT_COMMIT, 0, 0, 0);
}

// The graph as the user sees it, zoom included, to a picture: the name's extension picks the format.
void mnuExport_graph(int menuBar, int menuItem, void *callbackData, int panel)
{
    Export_Graph_Of(panelHandle, PANEL_GRAPH);
}

void Export_Graph_Of(int panel, int control)
{
    char path[FILE_PATH_SIZE];
    const char *patterns = GraphExportPatterns();
    char first[16];
    snprintf(first, sizeof first, "%.*s", (int)strcspn(patterns, ";="), patterns);
    if (FileSelectPopup("", first, patterns, TranslatedText("Program", "Export Graph"), FILE_BUTTON_SAVE, 0, 0, 1, 0,
                        path)
        > 0)
        ExportGraph(panel, control, path);
}

void mnuCompare_with(int menuBar, int menuItem, void *callbackData, int panel)
{
    char path[FILE_PATH_SIZE];
    if (FileSelectPopup("", "*.dat", loadPatterns, TranslatedText("Program", "Compare With Reference"),
                        FILE_BUTTON_LOAD, 0, 0, 1, 0, path)
        == FILE_EXISTING_SELECTED)
        Load_Reference(path);
}

void mnuClear_reference(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (reference.count == 0)
        return;
    reference.count = 0;
    reference.name[0] = '\0';
    Refresh_Comparison();
    Describe_Signal();
    RecordUndoStep(panelHandle, TranslatedText("Program", "Clear Reference"));
}

// How near a sample must be to the reference's to count as within tolerance, for the rest of the run.
// A setting of how to compare rather than a change of what is compared, so no undo step: the
// summary follows it at once, and after any Undo.
void mnuComparison_tolerance(int menuBar, int menuItem, void *callbackData, int panel)
{
    const char *const labels[] = {TranslatedText("Program", "&Absolute tolerance:"),
                                  TranslatedText("Program", "&Relative tolerance:")};
    double values[] = {compareAtol, compareRtol};
    if (PromptNumbersPopup(TranslatedText("Program", "Comparison Tolerance"),
                           TranslatedText("Program",
                                          "Within tolerance: |signal − reference| ≤ absolute + relative · |reference|"),
                           2, labels, values)
        != 1)
        return;
    compareAtol = values[0];
    compareRtol = values[1];
    if (reference.count > 0) {
        Refresh_Comparison();
        return;
    }
    char text[160];
    snprintf(text, sizeof text, TranslatedText("Program", "Tolerance: absolute %g, relative %g"), compareAtol,
             compareRtol);
    SetPanelStatusText(panelHandle, text);
}

void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel)
{
    // The build's one description, as --help gives it.
    AboutPopup(TranslatedText("Application", APPLICATION_DESCRIPTION));
}

// The samples at full precision for other tools; the name's extension picks the format, or the kind
// chosen in the dialog where it is one of that extension's, and a WAV file's sample rate is asked for.
void mnuExport_data(int menuBar, int menuItem, void *callbackData, int panel)
{
    char path[FILE_PATH_SIZE];
    char first[16], patterns[256], question[128];
    snprintf(first, sizeof first, "*.%s", dataFormats[0].extension);
    Data_Format_Patterns(patterns, sizeof patterns);
    if (FileSelectPopup("", first, patterns, TranslatedText("Program", "Export Data"), FILE_BUTTON_SAVE, 0, 0, 1, 0,
                        path)
        <= 0)
        return;
    const int kind = FileSelectFilterChosen();
    const struct Data_Format *format = kind >= 0 ? Data_Format_Chosen(path, dataFormats[kind].choice) : nullptr;
    if (!format)
        format = Data_Format_Of(path);
    if (format && format->needsRate) {
        snprintf(question, sizeof question, TranslatedText("Program", "Sample rate of the %s file (Hz):"), format->name);
        if (PromptNumberPopup(TranslatedText("Program", "Export Data"), question, &exportRate, EXPORT_RATE_MIN,
                              EXPORT_RATE_MAX)
            != 1)
            return;
    }
    // The CSV carries the reference shown beside the signal, and the difference.
    exportReference = reference.values;
    exportReferenceCount = reference.count;
    ExportDataAs(path, format, exportRate);
    SetPanelStatusText(panelHandle, dataFileReport);
}
