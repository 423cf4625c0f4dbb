// The program's panel: the numbers of the panel and controls in "Ondavel.uir", the handles the
// program keeps, and the callbacks the panel names.
#pragma once

#include "panel_runtime.h"
#include "waveform.h"

#define PANEL 1
#define PANEL_GRAPH 2
#define PANEL_NUMAMPLITUDE 3
#define PANEL_NUMT 4
#define PANEL_CHKNOISE 8

// The ranges the panel's period and amplitude controls take, which the command line keeps to as well.
#define PERIOD_MIN 1.0
#define PERIOD_MAX 100000.0
#define AMPLITUDE_MIN -1000.0
#define AMPLITUDE_MAX 1000.0

extern int panelHandle; // the main panel, from LoadPanel until DiscardPanel
extern int plotHandle;  // the waveform's plot on the graph; 0 before the first refresh
// The reference the window compares the signal with, beside data; a part of every undo state.
struct Reference {
    double values[SAMPLE_COUNT];
    int count; // 0: none shown
    char name[FILE_PATH_SIZE];
};
extern struct Reference reference;
// The tolerance the window compares by, absolute and relative (numpy.isclose's atol and rtol).
extern double compareAtol, compareRtol;
// The column of the command line's table that --column chose; 0 when the import dialog asks. Taken
// by the first load of a table, which is that file's.
extern int columnWanted;

// Reads and checks the command line: 1 when it is one the program takes, *batch then 1 when it asks
// for the signal to be saved or exported without a window and 0 when the window is wanted; 0 when
// not, said on standard error.
int Check_Command_Line(char **argv, int *batch);
// Makes, loads, saves, exports and compares as the command line asks, with no window: 0, or -1 with
// one line on standard error and nothing written; 1 when a comparison found samples beyond tolerance.
int Run_Batch(void);
// --compare: checks its options and finds the columns of REF and FILE that --column names (in place
// of the check of FILE's column): 1, or 0 said on standard error. Without --compare, 1 unless an
// option of it was given.
int Check_Compare_Options(const char *file);
// Loads REF, before anything is written: 1, or 0 said on standard error.
int Load_Compare_Reference(void);
// Prints the comparison of the signal with REF: 0 when every sample compared is within tolerance, 1 when not.
int Print_Comparison(void);

// Redraws data on the graph, replacing the previous plot.
void Refresh_Graph(void);
// Draws the reference beside the signal's plot (after Refresh_Graph), the legend naming both, marks
// the samples beyond tolerance, and puts the comparison's summary on the status line; without a
// reference, takes its plot and the marks away.
void Refresh_Comparison(void);
// Says on the status line what the graph shows once data holds the generated waveform:
// "Sine: period 125, amplitude 1, noise on", numbers in the user's locale.
void Describe_Signal(void);

int Panel_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2);
int cmdOpen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cmdSave(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cmdExit(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int numT(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int numAmplitude(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int chkAddNoise(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel);
void mnuSave(int menuBar, int menuItem, void *callbackData, int panel);
void mnuExit(int menuBar, int menuItem, void *callbackData, int panel);
void mnuGen_sig(int menuBar, int menuItem, void *callbackData, int panel);
void mnuAdd_noise(int menuBar, int menuItem, void *callbackData, int panel);
void mnuExport_graph(int menuBar, int menuItem, void *callbackData, int panel);
void mnuExport_data(int menuBar, int menuItem, void *callbackData, int panel);
void mnuCompare_with(int menuBar, int menuItem, void *callbackData, int panel);
void mnuClear_reference(int menuBar, int menuItem, void *callbackData, int panel);
void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel);
