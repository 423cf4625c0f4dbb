// The program's panel: the numbers of the panel and controls in "Ondavel.uir", the handles the
// program keeps, and the callbacks the panel names.
#pragma once

#include <stddef.h>

#include "data_export.h"
#include "panel_runtime.h"
#include "waveform.h"

#define PANEL 1
#define PANEL_GRAPH 2
#define PANEL_NUMAMPLITUDE 3
#define PANEL_NUMT 4
#define PANEL_CHKNOISE 8

// The Measurements panel (Measurements.uir, docked in the main window): a column of values for the
// signal, the reference and their difference, each value's control the column's number + its row.
#define MEASUREMENTS 2
#define MEASUREMENTS_SAMPLES 3    // which samples are measured
#define MEASUREMENTS_SHOWN_ONLY 4 // only those the graph shows
#define MEASUREMENTS_SNR_LABEL 9
#define MEASUREMENTS_SIGNAL 10
#define MEASUREMENTS_REFERENCE 20 // the column's heading
#define MEASUREMENTS_DIFFERENCE 30
// The Spectrum window (Spectrum.uir).
#define SPECTRUM 3
#define SPECTRUM_GRAPH 2
#define SPECTRUM_CHKHANN 3 // the Hann window, else none
#define SPECTRUM_CHKHZ 4   // frequency in Hz at exportRate, else in cycles per sample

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
// The tolerance the window compares by (numpy.isclose's atol and rtol), for the whole run; from
// COMPARE_ATOL_DEFAULT and COMPARE_RTOL_DEFAULT, changed in File > Comparison Tolerance.
extern double compareAtol, compareRtol;
// The column of the command line's table that --column chose; 0 when the import dialog asks. Taken
// by the first load of a table, which is that file's.
extern int columnWanted;
// The Measurements panel and the Spectrum window, 0 until first shown.
extern int measurementsHandle;
extern int spectrumHandle;
// The sample rate last asked for a WAV export (Hz), which the measurements' and the spectrum's
// frequencies in Hz are at.
extern int exportRate;

// Reads and checks the command line: 1 when it is one the program takes, *batch then 1 when it asks
// for the signal to be saved, exported, drawn or compared without a window and 0 when the window is
// wanted (--compare alone is the window only at a terminal with a display); 0 when not, said on
// standard error.
int Check_Command_Line(char **argv, int *batch);
// The signal's first parameters and the reports' language set, then the command line checked as
// Check_Command_Line does: the start of the program, with a window or without.
int Start_Command_Line(char **argv, int *batch);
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
// REF, once loaded, as the window's reference: its samples and its name as Compare With gives it.
void Copy_Compare_Reference(struct Reference *into);
// --export-graph: the graph as the window would draw it (the signal, and REF's trace and the legend
// when withReference), as the picture out's extension names, width × height logical pixels (0 and 0:
// the window's first size), drawn with no display into *picture (freed with free()) and *length: 1,
// or 0 said on standard error.
int Export_Graph(const char *out, int width, int height, int withReference, char **picture, size_t *length);
// The REF that Load_Compare_Reference loaded: its values into *values, and their count (0: none).
int Compare_Reference(const double **values);
// --measure: prints the signal's measurements, and with --compare the reference's and the
// difference's (signal minus reference, over the samples both hold), "reference_" and "difference_"
// before their names; snr_db when generated (no FILE replaced the signal) and the noise is on. 0, or
// -1 when standard output could not be written.
int Print_Measurements(int generated);

// Redraws data on the graph, replacing the previous plot.
void Refresh_Graph(void);
// Draws the reference beside the signal's plot (after Refresh_Graph), the legend naming both, marks
// the samples beyond tolerance, and puts the comparison's summary on the status line; without a
// reference, takes its plot and the marks away.
void Refresh_Comparison(void);
// Says on the status line what the graph shows once data holds the generated waveform:
// "Sine: period 125, amplitude 1, noise on", numbers in the user's locale.
void Describe_Signal(void);
// A number as the window writes it, in the user's locale, a negative one with the minus sign (U+2212).
void Write_Number(char *text, size_t size, double value);
// The measurements of the signal (and of the reference and the difference) on the Measurements
// panel, and the signal's spectrum in the Spectrum window, each while it is shown.
void Refresh_Measurements(void);
void Refresh_Spectrum(void);
// Export Graph of that panel's graph: the picture's name asked for, its extension picking the format.
void Export_Graph_Of(int panel, int control);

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
void mnuComparison_tolerance(int menuBar, int menuItem, void *callbackData, int panel);
void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel);
void mnuMeasurements(int menuBar, int menuItem, void *callbackData, int panel);
void mnuSpectrum(int menuBar, int menuItem, void *callbackData, int panel);
int chkMeasure_shown(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int grfWaveform(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int Spectrum_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2);
int chkSpectrum_form(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void mnuExport_spectrum(int menuBar, int menuItem, void *callbackData, int panel);
void mnuClose_spectrum(int menuBar, int menuItem, void *callbackData, int panel);
