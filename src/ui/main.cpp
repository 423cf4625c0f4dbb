// The program's entry, the graph refresh and the status line's account of the signal.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "compare.h"
#include "data_file.h"
#include "panel_runtime.h"
#include "waveform.h"

#include "ondavel_panel.h"

int panelHandle;
int plotHandle;
struct Reference reference;
double compareAtol = COMPARE_ATOL_DEFAULT, compareRtol = COMPARE_RTOL_DEFAULT;
static int referencePlotHandle;  // the reference's plot; 0 while none is drawn
static struct Reference plotted; // what that plot shows
static int plottedPanel;         // and the panel it is on: a handle of another panel is no plot

int main(int argc, char *argv[])
{
    (void)argc;
    int batch;
    if (!Start_Command_Line(argv, &batch))
        return -1;
    if (batch)
        return Run_Batch();
    if (GetCommandLineOption("compare") && !Load_Compare_Reference())
        return -1;
    if (InitRunTime(0, argv, 0) == 0)
        return -1;
    panelHandle = LoadPanel(0, "Ondavel.uir", PANEL);
    if (panelHandle < 0)
        return -1;
    DisplayPanel(panelHandle);
    reference.count = 0;
    referencePlotHandle = 0;
    compareAtol = COMPARE_ATOL_DEFAULT;
    compareRtol = COMPARE_RTOL_DEFAULT;
    measurementsHandle = spectrumHandle = 0; // loaded when first asked for

    Generate_sin_data();
    Refresh_Graph();
    Describe_Signal();
    if (GetCommandLineOption("compare")) { // shown as Compare With shows it, in the first undo state
        Copy_Compare_Reference(&reference);
        Refresh_Comparison();
    }
    RegisterUndoMemory(panelHandle, &reference, sizeof reference);
    StartUndoHistory(panelHandle, data, SAMPLE_COUNT);

    RunUserInterface();
    if (spectrumHandle > 0)
        DiscardPanel(spectrumHandle);
    if (measurementsHandle > 0)
        DiscardPanel(measurementsHandle);
    DiscardPanel(panelHandle);
    return 0;
}

void Refresh_Graph(void)
{
    if (plotHandle != 0)
        DeleteGraphPlot(panelHandle, PANEL_GRAPH, plotHandle, 1);
    plotHandle = PlotY(panelHandle, PANEL_GRAPH, data, SAMPLE_COUNT, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE,
                       LINE_SOLID, 1, COLOUR_RED);
}

// An exponent as the graph's readout writes one too: "1.5E−17", with the minus sign.
void Write_Number(char *text, size_t size, double value)
{
    char digits[40];
    snprintf(digits, sizeof digits, "%g", fabs(value));
    char *e = strchr(digits, 'e');
    if (e)
        *e = '\0';
    snprintf(text, size, "%s%s%s%s%s", value < 0 ? "\xE2\x88\x92" : "", digits, e ? "E" : "",
             e && e[1] == '-' ? "\xE2\x88\x92"
             : e              ? "+"
                              : "",
             e ? e + 2 : "");
}

// Whether the reference's plot shows the reference as it is now.
static int Reference_Plotted(void)
{
    return referencePlotHandle != 0 && plottedPanel == panelHandle && reference.count == plotted.count
           && memcmp(reference.values, plotted.values, sizeof(double) * (size_t)reference.count) == 0
           && strcmp(reference.name, plotted.name) == 0;
}

void Refresh_Comparison(void)
{
    // Kept while the reference is the same: a commit draws the signal anew, not the reference.
    if (referencePlotHandle != 0 && !Reference_Plotted()) {
        if (plottedPanel == panelHandle)
            DeleteGraphPlot(panelHandle, PANEL_GRAPH, referencePlotHandle, 1);
        referencePlotHandle = 0;
    }
    Refresh_Measurements();
    Refresh_Spectrum();
    if (reference.count == 0) {
        SetPlotName(panelHandle, PANEL_GRAPH, plotHandle, "");
        MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, NULL, 0, COLOUR_AMBER, "");
        return;
    }
    if (referencePlotHandle == 0) {
        referencePlotHandle = PlotY(panelHandle, PANEL_GRAPH, reference.values, reference.count, DATA_DOUBLE,
                                    PLOT_THIN_LINE, POINT_EMPTY_SQUARE, LINE_DASH, 1, COLOUR_TEAL);
        SetReferencePlot(panelHandle, PANEL_GRAPH, referencePlotHandle);
        char name[FILE_PATH_SIZE + 64];
        snprintf(name, sizeof name, TranslatedText("Program", "Reference: %s"), reference.name);
        SetPlotName(panelHandle, PANEL_GRAPH, referencePlotHandle, name);
        plotted = reference;
        plottedPanel = panelHandle;
    }
    SetPlotName(panelHandle, PANEL_GRAPH, plotHandle, TranslatedText("Program", "Signal"));

    static int beyond[SAMPLE_COUNT];
    int marked = Samples_Beyond_Tolerance(data, SAMPLE_COUNT, reference.values, reference.count, compareAtol,
                                          compareRtol, beyond);
    MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, beyond, marked, COLOUR_AMBER,
                    TranslatedText("Program", "Beyond tolerance"));

    struct Comparison comparison;
    Compare_Buffers(data, SAMPLE_COUNT, reference.values, reference.count, compareAtol, compareRtol, &comparison);
    char summary[512];
    Format_Comparison(summary, sizeof summary, &comparison);
    SetPanelStatusText(panelHandle, summary);
}

void Describe_Signal(void)
{
    char text[160], period[40], amplitude[40];
    Write_Number(period, sizeof period, T);
    Write_Number(amplitude, sizeof amplitude, Amp);
    snprintf(text, sizeof text, TranslatedText("Program", "Sine: period %s, amplitude %s, noise %s"), period, amplitude,
             chkNoise ? TranslatedText("Program", "on") : TranslatedText("Program", "off"));
    SetPanelStatusText(panelHandle, text);
}
