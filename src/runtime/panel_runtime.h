// The panel run-time: panels loaded from a panel definition, their controls and menus delivering
// events to the program's callbacks, a graph control, a file dialog and the event loop.
//
// Handles and statuses are int; a negative result is one of the RT_ERR_ statuses below.
// In sections by the room of src/runtime that answers each call (docs/layout.md draws the map).
#pragma once

#include <stddef.h>

// ==== core/: what every room shares: events, statuses, callbacks, the user's language ====

// Event codes delivered to callbacks.
#define EVENT_COMMIT 1
#define EVENT_GOT_FOCUS 8
#define EVENT_LOST_FOCUS 9
#define EVENT_CLOSE 11
// To the panel callback: a file given to the panel, dropped on it, chosen from its File > Open Recent
// menu or named on the command line; GetDroppedFile gives the file's path. Its eventData1 is
// DROPPED_WITH_CTRL when Ctrl was held as the file was dropped, else 0.
#define EVENT_FILES_DROPPED 12
#define DROPPED_WITH_CTRL 1
// To the panel callback after Undo or Redo has put back the buffer, the controls' values, the title
// and the status line of an earlier state: the program reads the controls again and redraws.
#define EVENT_UNDO_REDO 13
// To a graph's callback after the user chose another view of it (zoom, pan, Home, Back, Forward).
#define EVENT_VIEW_CHANGED 14

// Error statuses.
#define RT_ERR_NOT_INITIALISED -1
#define RT_ERR_FILE_NOT_FOUND -2
#define RT_ERR_BAD_PANEL_FILE -3
#define RT_ERR_NO_SUCH_PANEL -4
#define RT_ERR_UNKNOWN_CALLBACK -5
#define RT_ERR_DUPLICATE_CONTROL -6
#define RT_ERR_INVALID_PANEL -7
#define RT_ERR_INVALID_CONTROL -8
#define RT_ERR_TYPE_MISMATCH -9
#define RT_ERR_INVALID_PLOT -10
#define RT_ERR_NOT_A_GRAPH -11
#define RT_ERR_INVALID_ARGUMENT -12
#define RT_ERR_PATH_TOO_LONG -13
#define RT_ERR_WRITE_FAILED -14
#define RT_ERR_NOTHING_DROPPED -15
#define RT_ERR_NO_UNDO_HISTORY -16

// Callback signatures.
typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void *callbackData, int eventData1, int eventData2);
typedef void (*MenuCallbackPtr)(int menuBar, int menuItem, void *callbackData, int panel);

// The program's table of callbacks, the only functions a panel definition can name. One of the three
// pointers is set in each entry; the table ends with an entry whose name is null.
struct CallbackName {
    const char *name;
    CtrlCallbackPtr control;
    PanelCallbackPtr panel;
    MenuCallbackPtr menu;
};
extern const CallbackName callbackNames[]; // defined by the program

// The user's language: `text` as the program's translation catalogue has it for `context` (UTF-8),
// else `text` itself; valid for the whole run. A printf format's translation is used only when it
// keeps the format's conversions. The translation tools find the program's texts in these calls.
const char *TranslatedText(const char *context, const char *text)
#ifdef __GNUC__
    __attribute__((format_arg(2))) // formats' arguments are checked against the English text
#endif
    ;

// ==== window/: controls, undo, progress and the dialogs ====

// Undo and Redo (the panel's Edit menu, Ctrl+Z and Ctrl+Shift+Z). Each step is a state of the panel:
// the samples of the program's buffer, the values of its controls, the file its title names and its
// status line. StartUndoHistory records the first state (undo goes back no further) and the buffer
// that Undo writes back into; RecordUndoStep makes what changed since the last state one step named
// `name` ("Undo Change Period"), or nothing when neither the samples, the controls nor the title's
// file changed. After Undo or Redo the panel callback receives EVENT_UNDO_REDO.
int StartUndoHistory(int panel, double *buffer, int count);
int RecordUndoStep(int panel, const char *name);
// Makes `size` bytes of the program's memory (a struct it keeps beside the buffer) part of each state:
// Undo writes them back as they were. Before StartUndoHistory.
int RegisterUndoMemory(int panel, void *memory, int size);

// The progress of long work on the panel, such as a load, told after each piece of it: after about
// half a second a dialog shows `what` with a bar (done of total; total 0 or less: not known) and
// Cancel. 1 once the user has cancelled, else 0. EndProgress closes it when the work is over.
int ShowProgress(int panel, const char *what, long long done, long long total);
void EndProgress(int panel);

// FileSelectPopup: button codes and results.
#define FILE_BUTTON_SAVE 1
#define FILE_BUTTON_OK 2
#define FILE_BUTTON_LOAD 3
#define FILE_NONE_SELECTED 0
#define FILE_EXISTING_SELECTED 1
#define FILE_NEW_SELECTED 2
#define FILE_PATH_SIZE 260 // the path buffer, terminator included

// File dialog: FILE_NONE_SELECTED, FILE_EXISTING_SELECTED, FILE_NEW_SELECTED or a status. pathName
// receives the full path, never more than FILE_PATH_SIZE bytes with its terminator.
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonCode, int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char pathName[FILE_PATH_SIZE]);
// After FileSelectPopup has returned a file: the position, from 0, in its fileTypeList of the kind of
// file chosen in the dialog's list, or -1 for all files. An entry of fileTypeList may name its kind
// itself, "*.csv=CSV for a spreadsheet": two kinds of the same extension are then told apart.
int FileSelectFilterChosen(void);

// The About box: the application's name, version and icon, and the description given. Modal.
int AboutPopup(const char *description);

// The import dialog for a table: a preview of its first rows, the delimiter found, its columns by
// number and name and the rows to skip. The arrays are the program's, laid out as it keeps them.
struct ImportTable {
    const char *fileName;
    const char *delimiter; // in words: "semicolon, with decimal commas"
    int columns;
    const char *names; // column j's name ("" for none) at names + j * nameSize
    int nameSize;
    int rows; // preview rows, row r from line lines[r] of the file
    const long *lines;
    const char *cells; // row r, column j at cells + (r * cellColumns + j) * cellSize
    int cellColumns, cellSize;
};
// Modal. *column (from 1; 0: all numbers in reading order) and *skipRows are offered first and receive
// the user's choice: 1 when the user chose to load, 0 when not.
int ImportTablePopup(const ImportTable *table, int *column, int *skipRows);

// Asks for a whole number from minimum to maximum, *value offered first: 1 with *value set, 0 when
// cancelled.
int PromptNumberPopup(const char *title, const char *label, int *value, int minimum, int maximum);

// Asks for count numbers (a few) from 0 on, each in a field of its own with labels[i] ("&Absolute
// tolerance:") beside it, under a note (null: none): values[i] offered first, and read as the panel's
// numeric fields read what is typed. OK stays unavailable while a field holds anything else, and says
// why. 1 with values set, 0 when cancelled.
int PromptNumbersPopup(const char *title, const char *note, int count, const char *const labels[], double values[]);

// ==== graph/: the graph control ====

// PlotY: data types, plot, point and line styles, colours (0xRRGGBB).
#define DATA_DOUBLE 4
#define PLOT_THIN_LINE 0
#define POINT_EMPTY_SQUARE 0
#define LINE_SOLID 0
#define LINE_DASH 1
#define COLOUR_RED 0xFF0000
#define COLOUR_TEAL 0x0088AA  // apart from red on light and dark grounds alike
#define COLOUR_AMBER 0xB07800 // apart from red, teal and a difference's violet, on both grounds too

// Graph.
int PlotY(int panel, int control, const void *array, int count, int dataType, int plotStyle, int pointStyle,
          int lineStyle, int pointFrequency, int colour); // plot handle >= 1, or a status
int DeleteGraphPlot(int panel, int control, int plot, int redraw);
// The plot's name in the graph's legend ("" for none); the legend is shown while some plot has a name.
int SetPlotName(int panel, int control, int plot, const char *name);
// Marks the plot as the reference of the graph's others: the readout gives the other's value at the
// cursor, then the reference's and the difference: "sample 62: 0.999921, reference 0.99, difference 0.009921".
// While there is one, the graph's View menu can draw the newest other plot's difference from it
// against an axis of its own, linear or logarithmic, drawn anew as the plots change.
int SetReferencePlot(int panel, int control, int plot);
// The x axis of the plots added from now on: sample i of a plot is drawn at x = i * gain, the axis is
// titled `title`, and the readout writes `readout` with %1 the x and %2 the value ("%1 Hz: %2 dB";
// null: "sample 62: 0.999921"). A gain of 1 keeps the ticks on whole samples.
int SetGraphXAxis(int panel, int control, double gain, const char *title, const char *readout);
// A point marked at (x, y) in the axes' units with `label` beside it, as a plot that DeleteGraphPlot
// takes away; never read out itself.
int PlotPointLabel(int panel, int control, double x, double y, const char *label, int colour);
// The samples of the newest plot the graph's view shows: *first to *last (both -1 when none); *zoomed
// 1 when the user chose the view, 0 when it shows all the data.
int GetGraphViewSamples(int panel, int control, int *first, int *last, int *zoomed);
// Marks those samples of the plot with small rings in that colour, named in the legend by `name`
// ("" for no entry); where the plot's value is not a number, at the reference's value. In place of
// the plot's earlier marks; a count of 0 takes them away. Samples from 0 to the plot's count - 1.
int MarkPlotSamples(int panel, int control, int plot, const int *samples, int count, int colour, const char *name);
// Writes what the graph shows to an image file whose format is told by the name's extension: .png
// (at twice the screen's resolution or more), .pdf or .svg. The outcome is told on the panel's status
// line; a failure leaves any earlier file of that name as it was.
int ExportGraph(int panel, int control, const char *fileName);
// The formats ExportGraph writes, each with its name, for FileSelectPopup: "*.png=PNG images;...".
const char *GraphExportPatterns(void);
// The same extensions as a user reads them, in the user's language: ".png, .pdf or .svg".
const char *GraphExportFormats(void);
// What ExportGraph would write to fileName (the format told by its extension, whatever its case), drawn
// as on a graph of width × height logical pixels (0 and 0: the size it has), into memory: 0 with
// *picture, which the caller frees with free(), and *size set; RT_ERR_INVALID_ARGUMENT for a name no
// format has; RT_ERR_WRITE_FAILED when it could not be drawn. Nothing is written nor told.
int DrawGraphPicture(int panel, int control, const char *fileName, int width, int height, char **picture, size_t *size);

// ==== app/ over panel_file/: panels loaded from a panel file, and their controls ====

// Panels.
// parent 0: a window of its own; else the handle of a panel with a status line, whose window the new
// panel is docked in, beside its other controls, with the panel's title and a close button.
int LoadPanel(int parent, const char *fileName, int panelNumber); // panel handle >= 1, or a status
int DisplayPanel(int panel);
int HidePanel(int panel); // until DisplayPanel; a docked panel's close button hides it too
#define ATTR_VISIBLE 1    // shown: 1, hidden: 0
int GetPanelAttribute(int panel, int attribute, int *value);
int DiscardPanel(int panel);
int SetPanelStatusText(int panel, const char *text); // the panel's status line
// The title names that file and the application, without the modified mark, and File > Open Recent
// lists it first: the buffer is what that file holds. With an undo history, the mark comes back with
// the next step that changes something.
int SetPanelFileName(int panel, const char *path);
// The same for a file the buffer holds a part of (a table's column): Save offers a data file beside
// it, never the file itself.
int SetPanelImportedFileName(int panel, const char *path);
// While EVENT_FILES_DROPPED is delivered: the dropped file's full path, never more than FILE_PATH_SIZE
// bytes with its terminator (a longer one is RT_ERR_PATH_TOO_LONG, told on the status line).
int GetDroppedFile(int panel, char pathName[FILE_PATH_SIZE]);

// Controls.
int GetCtrlVal(int panel, int control, double *value);
int GetCtrlVal(int panel, int control, int *value);
// A label's text, shown as plain text; an empty one hides the label, so a column of them takes no
// room. A label the panel file names for assistive tools is read as "name: text".
int SetCtrlVal(int panel, int control, const char *text);

// ==== app/: the command line, the application and its event loop ====

// The command line: `ondavel [OPTION]... [FILE]`. The program's options are one table, ending with an
// entry whose name is null, from which --help is printed beside the run-time's own.
// Marks a text for the translation tools where it is written (a table's), to be translated where it is
// shown; Qt's own marker, for programs that include no Qt header.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
struct CommandLineOption {
    const char *name;      // "period": given as --period VALUE or --period=VALUE
    const char *valueName; // "T" for an option that takes a value; null for a switch
    const char *help;      // what it does, in a line of --help; in the table's last row (name null), a
                           // note printed after the options, or null
    int repeatable = 0;    // nonzero: may be given more than once, each value kept
};
// Reads the command line, reaching no display: 1 when it is one the program takes; 0 when not (an
// unknown option, a value missing, two files), the problem then in one line on standard error.
// --help and --version print what they say to standard output and end the process with 0.
int ReadCommandLineOptions(char **argv, const CommandLineOption *options);
// After ReadCommandLineOptions: the value of the option named ("" for a switch), or null when it was
// not given (a repeatable option's first, and its index-th from 0 by GetCommandLineOptionAt); and
// the FILE named, as given, or null. A value is never empty nor taken from the next option.
const char *GetCommandLineOption(const char *name);
const char *GetCommandLineOptionAt(const char *name, int index);
const char *GetCommandLineFile(void);
// One line on standard error, after the program's name: what is wrong with what the command line asked.
// Control characters in it (a name's terminal escapes) are written as \xNN, letters as they are.
void ReportCommandLineProblem(const char *problem);
// The folder the running program's executable is in, without a closing '/'; "" when unknown.
const char *ProgramDirectory(void);

// Application and event loop.
// Nonzero when ready; 0 when no display or the command line is not one the program takes (read again
// with the options ReadCommandLineOptions was given). FILE goes to the first panel shown as a dropped
// file once the event loop runs.
int InitRunTime(void *module, char **argv, int reserved);
// As InitRunTime, after ReadCommandLineOptions, for a run that only draws into memory: on Qt's
// offscreen platform whatever the environment names, so it needs no display. Nonzero when ready.
int InitRunTimeWithoutDisplay(void);
int RunUserInterface(void);      // dispatches events until QuitUserInterface; returns its code
int QuitUserInterface(int code); // the running RunUserInterface returns after this callback
